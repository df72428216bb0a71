#pragma once

#include <memory>

#include "stages/installers/ExplorationWorldSystemSettings.h"
#include "world/BaseSystemInstaller.h"
#include "world/SystemBinding.h"

namespace Cobbleton::Stages {

// Builds an exploration stage's Stage system group: which systems it holds, in which phase and in
// which order each runs (the order within a phase is the binding order below), with the settings
// and services beside them. Installed into the stage's container by ExplorationStageInstaller.
class ExplorationWorldSystemsInstaller final
    : public Ecs::BaseSystemInstaller<ExplorationWorldSystemSettings, ExplorationWorldSystemsInstaller> {
public:
    using BaseSystemInstaller::BaseSystemInstaller;

    void InstallBindings(Kestrel::Di::Container& c) override;

    // Fills the group's private container.
    void BindMainSystemGroup(Kestrel::Di::Container& subContainer);

private:
    static void BindInventoryState(Ecs::SystemBinding::SystemList& list);
    static void BindMovementSystems(Ecs::SystemBinding::SystemList& list);
    static void BindCollisionSystem(Ecs::SystemBinding::SystemList& list);
    static void BindBattleSystem(Ecs::SystemBinding::SystemList& list);
    static void BindTurretSystems(Ecs::SystemBinding::SystemList& list);
    static void BindPickupSystems(Ecs::SystemBinding::SystemList& list);
    static void BindConditionTrackSystems(Ecs::SystemBinding::SystemList& list);
    static void BindHomeBasedSystems(Ecs::SystemBinding::SystemList& list);
    static void BindPickupLateSystems(Ecs::SystemBinding::SystemList& list);
    static void BindFeedback(Ecs::SystemBinding::SystemList& list);
    static void BindSerialization(Ecs::SystemBinding::SystemList& list);
    static void BindTransformerSpawnSystem(Ecs::SystemBinding::SystemList& list);
};

}  // namespace Cobbleton::Stages
