#pragma once

#include <memory>

#include "stages/installers/ExplorationWorldSystemSettings.h"
#include "world/BaseSystemInstaller.h"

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
    static void BindInventoryState(Kestrel::Di::Container& subContainer);
    static void BindMovementSystems(Kestrel::Di::Container& subContainer);
    static void BindCollisionSystem(Kestrel::Di::Container& subContainer);
    static void BindBattleSystem(Kestrel::Di::Container& subContainer);
    static void BindTurretSystems(Kestrel::Di::Container& subContainer);
    static void BindPickupSystems(Kestrel::Di::Container& subContainer);
    static void BindConditionTrackSystems(Kestrel::Di::Container& subContainer);
    static void BindHomeBasedSystems(Kestrel::Di::Container& subContainer);
    static void BindPickupLateSystems(Kestrel::Di::Container& subContainer);
    static void BindFeedback(Kestrel::Di::Container& subContainer);
    static void BindSerialization(Kestrel::Di::Container& subContainer);
    static void BindTransformerSpawnSystem(Kestrel::Di::Container& subContainer);
};

}  // namespace Cobbleton::Stages
