/*
 * Declares the saved record of a resource container, a world object state that adds a stage and a
 * respawn time.
 */
#pragma once

#include <string>

#include "platform/json/UtcDateTime.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Items {

// Saved state of a harvestable resource container.
class ResourceContainerState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "resourceContainer";

    ResourceContainerState();
    ResourceContainerState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int stage = 0;
    // Starts at the minimum date, so a new state never has a respawn time lying ahead.
    Kestrel::Json::UtcDateTime respawnTimeDate = Kestrel::Json::MinUtcDateTime;
};

}  // namespace Cobbleton::Items
