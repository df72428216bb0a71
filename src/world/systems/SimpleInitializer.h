#pragma once

#include "platform/ecs/Systems.h"

namespace Cobbleton::Ecs::Systems {

// The root of the game's systems: holds the world the group gives it and disposes quietly.
// Pure initializers (no per-phase work) derive from it directly and are bound among a group's
// initializers. The world is set before OnAwake; constructors never see it.
class SimpleInitializer : public virtual Kestrel::Ecs::IInitializer {
public:
    Kestrel::Ecs::World* World() const override { return world_; }
    void SetWorld(Kestrel::Ecs::World* world) override { world_ = world; }
    void OnAwake() override = 0;
    // Systems that subscribe to services or own pooled data undo it here.
    void Dispose() override {}

private:
    Kestrel::Ecs::World* world_ = nullptr;
};

}  // namespace Cobbleton::Ecs::Systems
