/*
 * Declares the progress a spawn point adds to the base world-object state: a cycle number and a
 * completion flag.
 */
#pragma once

#include <string>

#include "world/records/WorldObjectWithHandlerState.h"

namespace Cobbleton::Combat {

// Saved state of an enemy spawn point.
class SpawnPointState : public World::WorldObjectWithHandlerState {
public:
    static constexpr std::string_view TypeName = "spawnPoint";

    SpawnPointState();
    SpawnPointState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // A new state starts at cycle 0 and not completed.
    int cycle = 0;
    bool isCompleted = false;
};

}  // namespace Cobbleton::Combat
