#pragma once

#include <memory>

#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel {
class IDataStorage;
}

namespace Cobbleton::Units {

class PlayerStateChunk;

// Counts the game time spent on the stage into the "player-state" chunk. The world's update time
// is scaled, so a paused game adds nothing.
class StageDurationSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    explicit StageDurationSystem(std::shared_ptr<Kestrel::IDataStorage> storage);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Kestrel::IDataStorage> storage_;
    std::shared_ptr<PlayerStateChunk> chunk_;
};

}  // namespace Cobbleton::Units
