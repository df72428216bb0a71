/*
 * Reads the treasure, mark and settings assets from JSON and registers the three types with the
 * asset registry. The nested readers for ticks and item particles are reached through the mark's
 * reader, so one call fills a whole mark.
 */
#include "content/treasure/TreasureModels.h"

#include "core/assets/DataAssetRegistry.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Content {

namespace {

// Holds the two flight values read from "chestDropBehaviour" until they are copied into the
// component.
struct FlightRecord {
    float duration = 0;
    float splineAngleDispersion = 0;
    void ReadJson(const Kestrel::Json::Reader& reader) {
        reader("duration", duration);
        reader("splineAngleDispersion", splineAngleDispersion);
    }
};

}  // namespace

void TreasureModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("marks", marks);
    reader("chestRewardVisual", chestRewardVisual.key);
}

void TreasureMarkModel::ItemParticles::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("item", item);
    reader("particleCount", particleCount);
    reader("itemPerParticle", itemPerParticle);
}

void TreasureMarkModel::Tick::ReadJson(const Kestrel::Json::Reader& reader) { reader("rewards", rewards); }

void TreasureMarkModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("treasureModel", treasureModel);
    reader("requiredTool", requiredTool);
    reader("ticks", ticks);
    // The added tick has no rewards, so its dig counts but drops nothing.
    if (ticks.empty()) {
        ticks.emplace_back();
    }
}

void TreasureSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    reader("navigatorModel", navigatorModel.key);
    std::optional<FlightRecord> flight;
    reader("chestDropBehaviour", flight);
    // Without a flight record chestDropBehaviour keeps the values it had; with one, both fields
    // are overwritten together and the rest of the component is untouched.
    if (flight) {
        chestDropBehaviour.duration = flight->duration;
        chestDropBehaviour.splineAngleDispersion = flight->splineAngleDispersion;
    }
    reader("chestDropRadius", chestDropRadius);
}

void RegisterTreasureDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<TreasureModel>();
    registry.Register<TreasureMarkModel>();
    registry.Register<TreasureSettings>();
}

}  // namespace Cobbleton::Content
