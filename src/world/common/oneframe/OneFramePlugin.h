#pragma once

#include "platform/ecs/World.h"

namespace Cobbleton::Ecs::Common::OneFrame {

// The world plugin that ends every phase with the removal of that phase's one-frame component
// types: it gives each new world a plugin group of four systems (update, fixed, late, cleanup).
// Plugin groups run after all system groups, so every game system of the phase has seen the
// components before they go.
class OneFramePlugin final : public Kestrel::Ecs::IWorldPlugin {
public:
    // Adds the plugin to the worlds created from now on; once per process. Must run before the
    // game's world is created (the world installer's CreateWorld does it first).
    static void InitAfter();

    void Initialize(Kestrel::Ecs::World& world) override;
    void Deinitialize(Kestrel::Ecs::World& world) override;
};

}  // namespace Cobbleton::Ecs::Common::OneFrame
