/*
 * Adds itself once to the plugin list and, for each world it is initialized with, builds a group
 * of four systems that differ in phase, giving each its world before handing the group over.
 */
#include "world/common/oneframe/OneFramePlugin.h"

#include <memory>

#include "world/common/oneframe/OneFrameSystem.h"

namespace Cobbleton::Ecs::Common::OneFrame {

void OneFramePlugin::InitAfter() {
    static bool added = false;
    if (added) {
        return;
    }
    added = true;
    Kestrel::Ecs::World::AddPlugin(std::make_shared<OneFramePlugin>());
}

void OneFramePlugin::Initialize(Kestrel::Ecs::World& world) {
    auto group = world.CreateSystemsGroup();
    std::shared_ptr<OneFrameSystem> systems[] = {
        std::make_shared<OneFrameSystem>(),
        std::make_shared<FixedOneFrameSystem>(),
        std::make_shared<LateOneFrameSystem>(),
        std::make_shared<CleanupOneFrameSystem>(),
    };
    for (auto& system : systems) {
        // Known from the start, so that a group disposed before it joins still finds its register.
        system->SetWorld(&world);
        group->AddSystem(system, true);
    }
    world.AddPluginSystemsGroup(std::move(group));
}

// Nothing to undo here: each system releases its own register when it is disposed.
void OneFramePlugin::Deinitialize(Kestrel::Ecs::World&) {}

}  // namespace Cobbleton::Ecs::Common::OneFrame
