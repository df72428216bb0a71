/*
 * Gives carriage entries, their places and their build details value equality and hashing, and
 * turns a place number into a line and slot. An entry's equality and hash both rest on the model
 * pointer and the place, so they have to change together.
 */
#include "home/locomotive/CarriageInfo.h"

#include "stages/train/TrainDataModels.h"

namespace Cobbleton::Home {

namespace {

std::size_t Combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

bool operator==(const CarriageBuildInfo& a, const CarriageBuildInfo& b) {
    if (a.icon != b.icon || a.contextIcon != b.contextIcon || a.price.size() != b.price.size()) {
        return false;
    }
    // The size check above keeps this index in range for both lists.
    for (std::size_t i = 0; i < a.price.size(); ++i) {
        if (a.price[i].item != b.price[i].item || a.price[i].count != b.price[i].count) {
            return false;
        }
    }
    return true;
}

SlotInfo SlotInfo::FromPlace(int locomotiveSlot, bool prebuilt, std::string uniqueId) {
    const int running = locomotiveSlot - 1;
    // Floor of half (a place below 1 lies before line 0); the remainder keeps the dividend's sign.
    const int line = running >= 0 ? running / 2 : -((-running + 1) / 2);
    return SlotInfo{prebuilt, std::move(uniqueId), line, running % 2};
}

std::size_t SlotInfo::Hash() const {
    return Combine(std::hash<int>()(lineIndex), std::hash<int>()(carriageIndex));
}

CarriageDataModelInfo::CarriageDataModelInfo(std::shared_ptr<Stages::CarriageDataModel> model,
                                             std::shared_ptr<CarriageBuildInfo> buildInfo)
    : model_(std::move(model)), buildInfo_(std::move(buildInfo)) {}

CarriageDataModelInfo::CarriageDataModelInfo(std::shared_ptr<Stages::CarriageDataModel> model,
                                             std::shared_ptr<CarriageBuildInfo> buildInfo, SlotInfo slot)
    : model_(std::move(model)), buildInfo_(std::move(buildInfo)), slot_(std::move(slot)), isReserved_(true) {}

bool operator==(const CarriageDataModelInfo& a, const CarriageDataModelInfo& b) {
    if (a.model_ != b.model_ || a.isReserved_ != b.isReserved_) {
        return false;
    }
    // Slots are compared only for reserved entries.
    return !a.isReserved_ ||
           (a.slot_.lineIndex == b.slot_.lineIndex && a.slot_.carriageIndex == b.slot_.carriageIndex);
}

std::size_t CarriageDataModelInfo::Hash() const {
    return Combine(std::hash<const void*>()(model_.get()), slot_.Hash());
}

}  // namespace Cobbleton::Home
