#include "stages/installers/ExplorationWorldSystemsInstaller.h"

#include "platform/di/Container.h"

namespace Cobbleton::Stages {

void ExplorationWorldSystemsInstaller::InstallBindings(Kestrel::Di::Container& c) {
    BaseSystemInstaller::InstallBindings(c);
}

void ExplorationWorldSystemsInstaller::BindMainSystemGroup(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindInventoryState(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindMovementSystems(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindCollisionSystem(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindBattleSystem(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindTurretSystems(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindPickupSystems(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindConditionTrackSystems(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindHomeBasedSystems(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindPickupLateSystems(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindFeedback(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindSerialization(Kestrel::Di::Container&) {}
void ExplorationWorldSystemsInstaller::BindTransformerSpawnSystem(Kestrel::Di::Container&) {}

}  // namespace Cobbleton::Stages
