#include "stages/installers/ExplorationWorldSystemsInstaller.h"

#include "analytics/api/IAnalyticsService.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "app/interfaces/ISnapshotService.h"
#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/IFocusService.h"
#include "core/storage/IDataStorage.h"
#include "platform/di/Container.h"
#include "quests/IQuestService.h"
#include "quests/hints/IHintService.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageInitializeSystem.h"
#include "stages/teleports/TeleportArrivalSystem.h"
#include "stages/teleports/TeleportDepartureSystem.h"
#include "stages/teleports/TeleportSerializationSystem.h"
#include "stages/teleports/TeleportSpawnSystem.h"
#include "stages/teleports/TeleportUnlockSystem.h"
#include "stages/worldobjects/DestroyWorldObjectEntityCleanupSystem.h"
#include "stages/worldobjects/DisposedWorldObjectSerializationSystem.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "ui/lockers/Lockers.h"
#include "units/canvas/UnitHealthBarStateSystem.h"
#include "units/player/StageDurationSystem.h"
#include "units/stats/UnitStatsSystem.h"
#include "world/actions/ShowMe.h"
#include "world/actions/UnlockSystem.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/GameObjectActivationSystem.h"
#include "world/common/GameObjectDestroyCleanupSystem.h"
#include "world/common/LoadingCompleteTrackSystem.h"
#include "world/common/RemoveOverrideEffectSystem.h"
#include "world/common/activation/WorldObjectActivateSystem.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/database/SaveSystem.h"
#include "world/handlers/HandlerPerformSystem.h"
#include "world/handlers/HandlerSerializationSystem.h"
#include "world/installers/WorldCommonSystemsInstaller.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/TimerFocusSyncSystem.h"
#include "world/timers/TimerSystem.h"
#include "world/transition/TransitionAnimationSystem.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Di::Container;
using Kestrel::Di::InjectContext;
using Kestrel::Ecs::ICleanupSystem;
using Kestrel::Ecs::IFixedSystem;
using Kestrel::Ecs::IInitializer;
using Kestrel::Ecs::ILateSystem;
using Kestrel::Ecs::ISystem;

// One system of the group, in the phase list of TPhase (its place in that list is the binding's).
template <class TPhase, class TSystem>
void Bind(Container& s) {
    s.Bind<TPhase>().template To<TSystem>().AsCached();
}

// The same for a system class whose constructor's dependencies are not declared: built from them here.
template <class TPhase, class TSystem, class... TDependencies>
void BindWith(Container& s) {
    s.Bind<TPhase>()
        .FromMethod([](InjectContext& context) {
            return std::static_pointer_cast<TPhase>(
                std::make_shared<TSystem>(context.Resolve<TDependencies>()...));
        })
        .AsCached();
}

}  // namespace

void ExplorationWorldSystemsInstaller::InstallBindings(Container& c) {
    BaseSystemInstaller::InstallBindings(c);
    c.Install<Ecs::WorldCommonSystemsInstaller>();
    c.Bind<Ecs::Systems::WorldSystemGroup>()
        .WithId(Ecs::SystemGroupIds::Stage)
        .FromSubContainerResolve()
        .ByMethod([this](Container& sub) { BindMainSystemGroup(sub); })
        .AsCached();
}

void ExplorationWorldSystemsInstaller::BindMainSystemGroup(Container& s) {
    s.Bind<Ecs::Systems::WorldSystemGroup>().AsSingle().WithArguments(Ecs::SystemGroupIds::Stage);
    WorldSystemSettings().BindSubContainer(s);
    BindInventoryState(s);

    // Initializers.
    Bind<IInitializer, StageInitializeSystem>(s);
    Bind<IInitializer, Ecs::Common::EntityRegistryDisposeSystem>(s);
    Bind<IInitializer, Ecs::Common::Destroy::DestroyOnDisposeSystem>(s);
    BindMovementSystems(s);

    // Update.
    Bind<ISystem, TeleportSpawnSystem>(s);
    Bind<ISystem, Ecs::Handlers::HandlerPerformSystem>(s);
    Bind<ISystem, Units::UnitStatsSystem>(s);
    BindBattleSystem(s);
    BindTurretSystems(s);
    BindWith<ISystem, Ecs::Timers::TimerFocusSyncSystem, Kestrel::IFocusService>(s);
    Bind<ISystem, Ecs::Timers::TimerSystem>(s);
    BindPickupSystems(s);
    BindConditionTrackSystems(s);
    Bind<ISystem, Ecs::Conditions::ConditionsMetSystem>(s);
    Bind<ISystem, Ecs::Actions::UnlockSystem>(s);
    Bind<ISystem, TeleportUnlockSystem>(s);
    BindWith<ISystem, Units::StageDurationSystem, Kestrel::IDataStorage>(s);
    BindHomeBasedSystems(s);

    // Fixed update.
    BindCollisionSystem(s);

    // Late update.
    Bind<ILateSystem, Ecs::Transition::TransitionAnimationSystem>(s);
    BindPickupLateSystems(s);
    Bind<ILateSystem, Ecs::Initialization::LoadingCompleteTrackSystem>(s);
    Bind<ILateSystem, Units::UnitHealthBarStateSystem>(s);
    Bind<ILateSystem, Ecs::Actions::ShowMeRequestSystem>(s);
    Bind<ILateSystem, Ecs::Common::Activation::WorldObjectActivateSystem>(s);
    Bind<ILateSystem, Ecs::Common::RemoveOverrideEffectSystem>(s);
    BindFeedback(s);
    BindSerialization(s);
    BindWith<ILateSystem, Ecs::Database::SaveSystem, Kestrel::IDataStorage,
             Kestrel::Analytics::IAnalyticsService, Quest::IQuestService, App::ILogger,
             App::ISnapshotService>(s);
    Bind<ILateSystem, TeleportArrivalSystem>(s);
    Bind<ILateSystem, TeleportDepartureSystem>(s);

    // Cleanup.
    Bind<ICleanupSystem, Ecs::Common::GameObjectDestroyCleanupSystem>(s);
    Bind<ICleanupSystem, DestroyWorldObjectEntityCleanupSystem>(s);
    Bind<ICleanupSystem, Ecs::Common::GameObjectActivationSystem>(s);
}

// The inventory's initializer and state repository come with the inventory.
void ExplorationWorldSystemsInstaller::BindInventoryState(Container&) {}

// The movement initializers come with the units' movement.
void ExplorationWorldSystemsInstaller::BindMovementSystems(Container&) {}

// The collision systems of the fixed phase come with the units' collisions.
void ExplorationWorldSystemsInstaller::BindCollisionSystem(Container&) {}

// The battle systems come with combat.
void ExplorationWorldSystemsInstaller::BindBattleSystem(Container&) {}

// The turret systems come with combat.
void ExplorationWorldSystemsInstaller::BindTurretSystems(Container&) {}

// The pickup systems come with the pickups.
void ExplorationWorldSystemsInstaller::BindPickupSystems(Container&) {}

// The condition trackers (ending with ConditionsMetSystem) come with their conditions.
void ExplorationWorldSystemsInstaller::BindConditionTrackSystems(Container&) {}

// The home mirror systems come with the train home.
void ExplorationWorldSystemsInstaller::BindHomeBasedSystems(Container&) {}

// The pickups' late systems come with the pickups.
void ExplorationWorldSystemsInstaller::BindPickupLateSystems(Container&) {}

// The feedback systems come with the HUD and effects.
void ExplorationWorldSystemsInstaller::BindFeedback(Container&) {}

void ExplorationWorldSystemsInstaller::BindSerialization(Container& s) {
    Bind<ILateSystem, Ecs::Handlers::HandlerSerializationSystem>(s);
    Bind<ILateSystem, TeleportSerializationSystem>(s);
    Bind<ILateSystem, DisposedWorldObjectSerializationSystem>(s);
}

// The transformer spawn system comes with the transformers.
void ExplorationWorldSystemsInstaller::BindTransformerSpawnSystem(Container&) {}

}  // namespace Cobbleton::Stages
