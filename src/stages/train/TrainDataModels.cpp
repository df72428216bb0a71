/*
 * Fills the train's carriage and locomotive data from JSON and offers passes that renumber levels
 * and separate clashing slots. Each carriage kind reads the shared fields through
 * CarriageDataModel first, then its own typed level list. Levels() presents that list as base
 * pointers, which lets one UpdateLevels serve all the carriage kinds here. The Update methods are
 * not called by the readers, so loading alone keeps the ids and slots as read.
 */
#include "stages/train/TrainDataModels.h"

#include <optional>

#include <fmt/format.h>

#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Engine::ReadReference;
using Kestrel::Engine::ReadLocalized;
using Kestrel::Engine::ReadColor;

}  // namespace

void CarriageDataModel::UpgradeDescription::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadLocalized(reader, "description", description);
    reader("value", value);
    reader("nextValue", nextValue);
}

void CarriageDataModel::Level::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("upgradePrice", upgradePrice);
    reader("constructionTime", constructionTime);
    reader("locomotiveLevel", locomotiveLevel);
    ReadReference(reader, "skin", skin);
    reader("upgradeDescription", upgradeDescription);
}

// Levels are not read here, because their element type differs by carriage; each derived reader
// adds its own list.
void CarriageDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadReference(reader, "icon", icon);
    ReadLocalized(reader, "title", title);
    ReadLocalized(reader, "description", description);
    ReadColor(reader, "backgroundColor", backgroundColor);
    ReadReference(reader, "contextIcon", contextIcon);
    ReadReference(reader, "welcomeSound", welcomeSound);
    ReadReference(reader, "windowModule", windowModule);
    ReadReference(reader, "tabView", tabView);
    ReadReference(reader, "stateView", stateView);
}

// Writes through the pointers from Levels(), so the ids change in the carriage's own list.
// Numbering follows list order from 1, and an empty list changes nothing.
void CarriageDataModel::UpdateLevels() {
    int number = 1;
    for (Level* level : Levels()) {
        level->id = fmt::format("Level {}", number++);
    }
}

void WarehouseDataModel::WarehouseLevel::ReadJson(const Kestrel::Json::Reader& reader) {
    // The base part is read from the same JSON object, so shared and warehouse keys sit side by
    // side in a level.
    Level::ReadJson(reader);
    reader("capacity", capacity);
}

void WarehouseDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    CarriageDataModel::ReadJson(reader);
    reader("levels", levels);
}

// Rebuilds the pointer list on every call, so it follows changes to levels. The pointers refer to
// elements of that vector: adding or removing levels can leave them dangling, and Levels() must
// then be called again. The returned reference is to a member that the next call overwrites.
const std::vector<CarriageDataModel::Level*>& WarehouseDataModel::Levels() {
    view.clear();
    for (WarehouseLevel& level : levels) {
        view.push_back(&level);
    }
    return view;
}

void ReceptionDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    CarriageDataModel::ReadJson(reader);
    reader("levels", levels);
}

const std::vector<CarriageDataModel::Level*>& ReceptionDataModel::Levels() {
    view.clear();
    for (Level& level : levels) {
        view.push_back(&level);
    }
    return view;
}

void FactoryDataModel::FactoryLevel::ReadJson(const Kestrel::Json::Reader& reader) {
    Level::ReadJson(reader);
    reader("resource", resource);
    reader("duration", duration);
    reader("capacity", capacity);
    reader("crew", crew);
}

void FactoryDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    CarriageDataModel::ReadJson(reader);
    reader("levels", levels);
    reader("inhabitantRole", inhabitantRole);
    ReadLocalized(reader, "failedToStoreMessage", failedToStoreMessage);
}

const std::vector<CarriageDataModel::Level*>& FactoryDataModel::Levels() {
    view.clear();
    for (FactoryLevel& level : levels) {
        view.push_back(&level);
    }
    return view;
}

void ReservedCarriageSlotData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("locomotiveSlot", locomotiveSlot);
    reader("prebuilt", prebuilt);
    reader("carriage", carriage);
    reader("uniqueId", uniqueId);
}

void LocomotiveDataModel::Level::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    ReadReference(reader, "skin", skin);
    reader("price", price);
    reader("upgradeTime", upgradeTime);
    reader("upgradeDescription", upgradeDescription);
}

void LocomotiveDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    ReadLocalized(reader, "title", title);
    ReadLocalized(reader, "description", description);
    reader("levels", levels);
    ReadReference(reader, "carriageStub", carriageStub);
    ReadReference(reader, "comingSoonCarriage", comingSoonCarriage);
    ReadLocalized(reader, "comingSoonHint", comingSoonHint);
    reader("reservedCarriageSlots", reservedCarriageSlots);
    reader("carriages", carriages);
    ReadReference(reader, "windowModule", windowModule);
    ReadReference(reader, "tabView", tabView);
    ReadReference(reader, "stateView", stateView);
    ReadReference(reader, "playerView", playerView);
    ReadReference(reader, "contextIcon", contextIcon);
    ReadReference(reader, "welcomeSound", welcomeSound);
}

// The locomotive's levels are of its own type and are walked directly, without a pointer list. Any
// id that was read is overwritten.
void LocomotiveDataModel::UpdateLevels() {
    int number = 1;
    for (Level& level : levels) {
        level.id = fmt::format("Уровень {}", number++);
    }
}

// Moves a slot that repeats its predecessor's number to the next one. Going front to back carries
// the shift along: 0, 0, 1 becomes 0, 1, 1 and then 0, 1, 2. Only neighbours are compared, so 3,
// 1, 3 stays as it is. Lists with fewer than two slots are untouched.
void LocomotiveDataModel::UpdateSlots() {
    for (std::size_t i = 1; i < reservedCarriageSlots.size(); ++i) {
        ReservedCarriageSlotData& slot = reservedCarriageSlots[i];
        const int previous = reservedCarriageSlots[i - 1].locomotiveSlot;
        if (slot.locomotiveSlot == previous) {
            // The id is cleared together with the move, so a moved slot does not keep the one it
            // had under the repeated number.
            slot.uniqueId.clear();
            slot.locomotiveSlot = previous + 1;
        }
    }
}

}  // namespace Cobbleton::Stages
