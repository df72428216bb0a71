/*
 * Assembles the exploration stage's systems into one WorldSystemGroup that lives in a container of
 * its own. InstallBindings puts common systems and default settings into the outer container, then
 * registers BindMainSystemGroup as the callback that fills the inner one. There a SystemList goes
 * from helper to helper, and the systems are bound into five phases: initialize, update, fixed,
 * late and cleanup. Within a phase they run in the order in which they are bound, so a helper that
 * binds into two phases shapes both orders. A count of the systems in each phase closes the list.
 */
#include "stages/installers/ExplorationWorldSystemsInstaller.h"

#include "analytics/api/IAnalyticsService.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "analytics/systems/AnalyticsWorldSystems.h"
#include "app/errors/IErrorHandler.h"
#include "app/errors/IReloadingLocker.h"
#include "app/interfaces/ILogger.h"
#include "app/interfaces/ISnapshotService.h"
#include "buildings/conditions/BuildObjectCondition.h"
#include "buildings/repair/RepairSystem.h"
#include "buildings/conditions/TransformObjectAction.h"
#include "buildings/construction/TileBuildingZoneViewSystem.h"
#include "buildings/showme/ShowMeObject.h"
#include "buildings/workshop/Workshop.h"
#include "buildings/workshop/WorkshopSystems.h"
#include "camera/CameraInterfaces.h"
#include "app/models/IModelsRepository.h"
#include "camera/IGameCameraController.h"
#include "combat/attack/AttackSystems.h"
#include "combat/battle/DamageSystems.h"
#include "combat/battle/HitSystems.h"
#include "combat/battlestate/BattleStateSystems.h"
#include "combat/death/LethalDamageSystems.h"
#include "combat/effects/StatusEffectSystems.h"
#include "combat/enemies/EnemyChaseSystems.h"
#include "combat/enemies/EnemyDeathSystems.h"
#include "combat/enemies/KillEnemyCondition.h"
#include "combat/enemies/SpawnPointSystems.h"
#include "combat/health/HealthAnimationSystem.h"
#include "combat/health/HealthSystems.h"
#include "combat/lucky/LuckySystems.h"
#include "combat/targeting/TargetingSystems.h"
#include "combat/turrets/TurretSpawnSystem.h"
#include "combat/turrets/TurretSystems.h"
#include "combat/turrets/seat/TurretCameraSystems.h"
#include "combat/turrets/seat/TurretSeatSystems.h"
#include "combat/turrets/seat/TurretUsageCondition.h"
#include "combat/turrets/seat/UnitTurretSystems.h"
#include "combat/weapons/AmmoRegistrySystems.h"
#include "combat/weapons/BoomerangSystems.h"
#include "combat/weapons/GunSystems.h"
#include "combat/weapons/ShotEffects.h"
#include "content/comics/playback/ComicsLoadingSystems.h"
#include "content/comics/playback/ComicsSystems.h"
#include "content/comics/ComicsSceneController.h"
#include "app/errors/GameSubSystems.h"
#include "quests/hints/service/HintService.h"
#include "ui/fade/IScreenFade.h"
#include "combat/modifications/ModificationSystem.h"
#include "combat/skills/SkillSystems.h"
#include "combat/telegraphs/TelegraphSystems.h"
#include "buildings/craft/CraftBuilding.h"
#include "buildings/craft/CraftBuildingView.h"
#include "buildings/craft/CraftStartedCondition.h"
#include "buildings/getters/ResourceGetter.h"
#include "buildings/storage/StorageSystems.h"
#include "buildings/transformers/Transformer.h"
#include "buildings/transformers/TransformerConditions.h"
#include "buildings/upgrade/Upgrade.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "buildings/exchange/ExchangeSystems.h"
#include "content/chest/ChestSpawnSystem.h"
#include "content/choice/ChoiceDoneCondition.h"
#include "content/choice/ChoiceObject.h"
#include "content/chest/ChestSystems.h"
#include "content/treasure/NavigatorSystems.h"
#include "content/treasure/TreasureMarkSpawnSystem.h"
#include "content/treasure/TreasureModels.h"
#include "content/treasure/TreasureSystems.h"
#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/IFocusService.h"
#include "core/storage/IDataStorage.h"
#include "fx/IVFXPlayer.h"
#include "home/carriages/CarriageTemplateLoader.h"
#include "home/exploration/CarriageAvailabilitySystems.h"
#include "home/exploration/CarriageMirrorSystems.h"
#include "home/exploration/FactoryMirrorSystems.h"
#include "home/exploration/HomeTransitionLockSystems.h"
#include "home/exploration/InhabitantMirrorSystems.h"
#include "home/exploration/WorkshopMirrorSystems.h"
#include "home/settings/HomeSettings.h"
#include "home/inhabitants/InhabitantHomeSystems.h"
#include "input/controls/ControlsMap.h"
#include "items/backport/InventoryModelBackportSystem.h"
#include "items/carry/CarryItemSystems.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/conditions/ResourceGatherCondition.h"
#include "items/containers/ResourceContainerPerformSystem.h"
#include "items/containers/ResourceContainerSpawnSystem.h"
#include "items/containers/ResourceContainerSystems.h"
#include "items/containers/ResourceContainerViewSystems.h"
#include "items/equipment/EquipmentSystems.h"
#include "app/models/IModelsRepository.h"
#include "quests/events/QuestEventHandler.h"
#include "world/randomizer/PositionRandomizer.h"
#include "items/components/InventoryModel.h"
#include "items/inventory/InventorySettings.h"
#include "items/inventory/InventoryStateRepository.h"
#include "items/inventory/InventorySystem.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "items/locationitems/LocationItemSystems.h"
#include "items/pickups/PickupFactory.h"
#include "items/pickups/PickupSystemSettings.h"
#include "items/pickups/PickupSystems.h"
#include "items/tools/ToolHUDView.h"
#include "items/tools/ToolSystems.h"
#include "items/transactions/ResourceSkinPoolManager.h"
#include "stages/spawn/CountedItemLoader.h"
#include "ui/common/IMessageDisplay.h"
#include "world/randomizer/PositionRandomizer.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ItemTransactionSystems.h"
#include "platform/di/Container.h"
#include "quests/IQuestService.h"
#include "quests/QuestEventHandler.h"
#include "quests/hints/IHintService.h"
#include "quests/hints/service/HintSystem.h"
#include "quests/state/QuestDurationSystem.h"
#include "quests/systems/CurrentQuestTrackSystem.h"
#include "quests/systems/ObjectBuiltQuestTrackSystem.h"
#include "quests/systems/QuestCompleteCondition.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageInitializeSystem.h"
#include "fx/pools/VFXPools.h"
#include "fx/haptic/HapticFeedback.h"
#include "fx/prewarm/VfxPrewarmSystem.h"
#include "stages/StageTokenSource.h"
#include "stages/components/TileViewFinder.h"
#include "stages/dynamic/DynamicObjects.h"
#include "stages/hints/ContextHints.h"
#include "stages/entries/StagePointFinder.h"
#include "stages/exploration/SkinRestoreSystem.h"
#include "stages/teleports/TeleportArrivalSystem.h"
#include "stages/teleports/TeleportDepartureSystem.h"
#include "stages/teleports/TeleportSerializationSystem.h"
#include "stages/teleports/TeleportSpawnSystem.h"
#include "stages/teleports/TeleportUnlockSystem.h"
#include "stages/tiles/TileConditions.h"
#include "stages/tiles/TileSystems.h"
#include "stages/worldobjects/DestroyWorldObjectEntityCleanupSystem.h"
#include "stages/worldobjects/DisposedWorldObjectSerializationSystem.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "ui/WindowManager.h"
#include "ui/lockers/Lockers.h"
#include "ui/hud/controllers/HudSystems.h"
#include "ui/hud/controllers/ResourcesSystems.h"
#include "units/animation/UnitAnimationSystems.h"
#include "units/canvas/UnitCanvasSystems.h"
#include "units/inhabitants/InhabitantMessageSystems.h"
#include "units/inhabitants/InhabitantRescueSystems.h"
#include "units/inhabitants/InhabitantSystems.h"
#include "units/canvas/UnitHealthBarStateSystem.h"
#include "units/collision/CollisionSystems.h"
#include "units/death/UnitDeathSystems.h"
#include "units/fsm/FiniteStateMachineSystems.h"
#include "units/fsm/UnitSleep.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/InteractionSystems.h"
#include "units/interaction/PerformSystems.h"
#include "units/movement/MovementSystems.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerDeathSystems.h"
#include "units/player/PlayerPreview.h"
#include "units/player/PlayerFactory.h"
#include "units/player/PlayerMenu.h"
#include "units/player/PlayerRespawn.h"
#include "units/player/PlayerSerializationSystems.h"
#include "units/player/PlayerSpawnSystems.h"
#include "units/player/PlayerTeleportSystems.h"
#include "units/player/StageDurationSystem.h"
#include "units/stats/UnitStatsSystem.h"
#include "units/equipment/UnitEquipmentSystems.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/wearables/UnitWearableSystem.h"
#include "world/actions/ActionsFactory.h"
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
#include "ui/canvas/EntityCanvas.h"
#include "world/conditions/ConditionsMetSystem.h"
#include "world/conditions/kinds/ConditionBalloonSystems.h"
#include "world/conditions/kinds/InteractionDurationCondition.h"
#include "world/conditions/kinds/RescueCondition.h"
#include "world/conditions/kinds/SignalCondition.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/database/SaveSystem.h"
#include "world/handlers/HandlerPerformSystem.h"
#include "world/handlers/HandlerSerializationSystem.h"
#include "world/installers/WorldCommonSystemsInstaller.h"
#include "world/SystemBinding.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/TimerFocusSyncSystem.h"
#include "world/timers/TimerSystem.h"
#include "world/transition/TransitionAnimationSystem.h"
#include "world/utilities/PathCalculateUtility.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Di::Container;
using Kestrel::Di::InjectContext;
using Kestrel::Ecs::ICleanupSystem;
using Kestrel::Ecs::IFixedSystem;
using Kestrel::Ecs::IInitializer;
using Kestrel::Ecs::ILateSystem;
using Kestrel::Ecs::ISystem;

using Ecs::SystemBinding::Bind;
using Ecs::SystemBinding::BindWith;
using Ecs::SystemBinding::SystemList;

// Binds T through a callback that takes the models repository's settings when HasSettings<T>
// reports them and otherwise makes a default T. For example, a repository without
// CarryItemSettings yields make_shared<CarryItemSettings>(), whose member defaults then apply. T
// therefore needs a default constructor, and the repository must be resolvable from the context
// even when the default is what comes out.
template <class T>
void BindModelsSettingsOrDefault(Container& c) {
    c.Bind<T>()
        .FromMethod([](InjectContext& context) {
            const auto models = context.Resolve<App::IModelsRepository>();
            return models->HasSettings<T>() ? models->GetSettings<T>() : std::make_shared<T>();
        })
        .AsSingle();
}

}  // namespace

// The base call comes first, then the common systems and the carriage loader, which go into this
// outer container and not into the group's. The three fallbacks test the same pointers as
// BindGlobal: a set one is left to BindGlobal, an empty one is bound here, so neither case gives a
// contract two sources.
void ExplorationWorldSystemsInstaller::InstallBindings(Container& c) {
    BaseSystemInstaller::InstallBindings(c);
    c.Install<Ecs::WorldCommonSystemsInstaller>();
    c.Install<Home::CarriageLoaderInstaller>();
    // Settings the stage leaves unset come from the models repository, or keep their defaults when
    // the pack has none: no navigator object (its treasures fail to load, logged), a carried
    // item's drop radius of 2, no travel locks configured (the first lock fails naming its type).
    if (!WorldSystemSettings().treasureSettings) {
        BindModelsSettingsOrDefault<Content::TreasureSettings>(c);
    }
    if (!WorldSystemSettings().carryItemSettings) {
        BindModelsSettingsOrDefault<Items::CarryItemSettings>(c);
    }
    if (!WorldSystemSettings().homeSettings) {
        BindModelsSettingsOrDefault<Home::HomeSettings>(c);
    }
    // The id keeps this group apart from other WorldSystemGroup bindings, so a consumer has to ask
    // for SystemGroupIds::Stage. The group itself comes out of a sub-container that
    // BindMainSystemGroup fills. The lambda holds this, so the installer must still exist when the
    // container calls it. AsCached keeps the result, so a second request does not build the
    // systems again.
    c.Bind<Ecs::Systems::WorldSystemGroup>()
        .WithId(Ecs::SystemGroupIds::Stage)
        .FromSubContainerResolve()
        .ByMethod([this](Container& sub) { BindMainSystemGroup(sub); })
        .AsCached();
}

// Fills the group's container: first the group, its settings and helper services, then the
// systems. The phase headings are a guide and not a boundary, since BindMovementSystems and
// BindTurretSystems also bind late systems, which take their late places at the point of the call.
// For a new system, choose the line by what must have run before it and by what reads its result
// in the same frame, then raise the matching number in ExpectCounts.
void ExplorationWorldSystemsInstaller::BindMainSystemGroup(Container& container) {
    SystemList s(container);
    // This inner binding has no id; the id goes to the group's constructor as an argument. The
    // outer binding in InstallBindings resolves this one, so the group is built in the same
    // container as its systems and can be given them.
    container.Bind<Ecs::Systems::WorldSystemGroup>().AsSingle().WithArguments(Ecs::SystemGroupIds::Stage);
    // An empty pointer leaves its contract unbound. UpgradeToolHintSystem and
    // UpgradeToolHintCollisionSystem allow for that by injecting PerformSystemSettings as
    // optional.
    WorldSystemSettings().BindSubContainer(container);
    // Read straight from the repository, with no HasSettings check and no default, unlike the
    // settings that go through BindModelsSettingsOrDefault. The models therefore have to include
    // them.
    container.Bind<Items::PickupSystemSettings>()
        .FromMethod([](InjectContext& context) {
            return context.Resolve<App::IModelsRepository>()->GetSettings<Items::PickupSystemSettings>();
        })
        .AsSingle();
    container.Bind<Home::InhabitantHomeTemplateLoader>().AsSingle();
    container.Bind<Home::WorkshopLoaderDelegate>().AsSingle();
    container.Bind<TileViewFinder>().AsSingle();
    container.Bind<Items::PickupFactory>().AsSingle();
    // Stands before the initializer block, which makes InventorySystem the first of the nine
    // initializers, ahead of StageInitializeSystem. Below the block, the others would initialize
    // before it.
    BindInventoryState(s);

    // Initializers.
    Bind<IInitializer, StageInitializeSystem>(s);
    Bind<IInitializer, Ecs::Common::EntityRegistryDisposeSystem>(s);
    Bind<IInitializer, Units::FiniteStateMachineInitializer>(s);
    Bind<IInitializer, Fx::VfxPrewarmSystem>(s);
    Bind<IInitializer, Ecs::Common::Destroy::DestroyOnDisposeSystem>(s);
    Bind<IInitializer, Items::ItemStorageDisposeSystem>(s);
    // Adds the last two initializers and also the first late system: MovementAnimationSystem is
    // bound before any other ILateSystem and so leads the late phase. Below the turret call, ten
    // turret systems would run ahead of it.
    BindMovementSystems(s);

    // Update.
    Bind<ISystem, Buildings::RepairSystem>(s);
    Bind<ISystem, TileLoadingSystem>(s);
    Bind<ISystem, TileParentSystem>(s);
    Bind<ISystem, DynamicObjectsLoadingSystem>(s);
    Bind<ISystem, Home::HomeLocationConditionLoadingSystem>(s);
    Bind<ISystem, SkinRestoreSystem>(s);
    Bind<ISystem, Content::ComicsLoadingSystem>(s);
    Bind<ISystem, Items::ItemTransactionLoadingSystem>(s);
    Bind<ISystem, Items::ItemTransactionRestoreSystem>(s);
    Bind<ISystem, Items::ItemTemplateRequestSystem>(s);
    Bind<ISystem, Quest::QuestCompleteConditionTrackSystem>(s);
    Bind<ISystem, Ui::StaticItemSlotSystem>(s);
    // Sixteen spawn systems stand in a row from here to InhabitantSpawnSystem, the transformers'
    // among them. They come after the tile loading and the restoring of transactions, and before
    // the targeting, movement and perform systems, so those can meet a new object in the frame it
    // is spawned instead of one frame later.
    Bind<ISystem, Buildings::ShowMeObjectSpawnSystem>(s);
    Bind<ISystem, Buildings::WorkshopSpawnSystem>(s);
    Bind<ISystem, Buildings::CraftBuildingSpawnSystem>(s);
    Bind<ISystem, Items::ResourceContainerSpawnSystem>(s);
    Bind<ISystem, Combat::TurretSpawnSystem>(s);
    Bind<ISystem, Buildings::ResourceGetterSpawnSystem>(s);
    Bind<ISystem, Content::ChestSpawnSystem>(s);
    Bind<ISystem, TeleportSpawnSystem>(s);
    Bind<ISystem, Buildings::ExchangeBuildingSpawnSystem>(s);
    Bind<ISystem, Content::TreasureMarkSpawnSystem>(s);
    Bind<ISystem, Combat::EnemySpawnPointSpawnSystem>(s);
    Bind<ISystem, Items::CarryItemSpawnSystem>(s);
    Bind<ISystem, Items::LocationItemSpawnSystem>(s);
    Bind<ISystem, Content::ChoiceObjectSpawnSystem>(s);
    BindTransformerSpawnSystem(s);
    Bind<ISystem, Units::InhabitantSpawnSystem>(s);
    Bind<ISystem, Combat::EnemySpawnPointSystem>(s);
    Bind<ISystem, Combat::AggressionEffectSystem>(s);
    Bind<ISystem, Units::PlayerLoadingSystem>(s);
    Bind<ISystem, Units::PlayerRespawnSystem>(s);
    Bind<ISystem, Units::PlayerSpawnSystem>(s);
    Bind<ISystem, Combat::PlayerTemporaryInvincibilitySystem>(s);
    Bind<ISystem, Units::PlayerLevelingSystem>(s);
    Bind<ISystem, Units::PlayerPreviewCreationSystem>(s);
    Bind<ISystem, Units::PlayerChangeLevelSystem>(s);
    Bind<ISystem, Units::PlayerPreviewChangeLevelSystem>(s);
    Bind<ISystem, Ecs::Handlers::HandlerPerformSystem>(s);
    // Targets are handled before movement, and movement before FiniteStateMachineSystem, so the
    // state machine is updated after this frame's input and movement systems have had their turn.
    Bind<ISystem, Combat::TargetAssignSystem>(s);
    Bind<ISystem, Combat::TargetingSystem>(s);
    Bind<ISystem, Units::PlayerJoystickMovementSystem>(s);
    Bind<ISystem, Units::InteractionInterruptSystem>(s);
    Bind<ISystem, Units::InteractionMovementSystem>(s);
    Bind<ISystem, Combat::EnemyMovementProcessSystem>(s);
    Bind<ISystem, Units::PlayerMovementProcessSystem>(s);
    Bind<ISystem, Combat::EnemyMovementDestinationSystem>(s);
    Bind<ISystem, Units::FiniteStateMachineSystem>(s);
    Bind<ISystem, Units::InteractionProcessSystem>(s);
    Bind<ISystem, Units::CurrentTileSystem>(s);
    Bind<ISystem, UpdateTileParentSystem>(s);
    Bind<ISystem, Buildings::ResourceStorageInputSystem>(s);
    Bind<ISystem, Buildings::ResourceStorageOutputSystem>(s);
    Bind<ISystem, Units::PerformPreparationSystem>(s);
    Bind<ISystem, Units::PerformSystem>(s);
    Bind<ISystem, Items::ResourceContainerPerformSystem>(s);
    Bind<ISystem, Items::ResourceContainerRespawnSystem>(s);
    Bind<ISystem, Items::ResourceContainerPushSystem>(s);
    Bind<ISystem, Buildings::WorkshopBuyRequestSystem>(s);
    Bind<ISystem, Items::ToolUpgradeSystem>(s);
    Bind<ISystem, Items::EquipmentUpgradeSystem>(s);
    Bind<ISystem, Buildings::ExchangeBuyRequestSystem>(s);
    Bind<ISystem, Combat::TurretStartPriceReloadSystem>(s);
    Bind<ISystem, Combat::TurretRepairingSystem>(s);
    Bind<ISystem, Combat::TurretCompletePriceReloadSystem>(s);
    Bind<ISystem, Combat::TurretTimeReloadSystem>(s);
    Bind<ISystem, Combat::BattleStateTrackSystem>(s);
    Bind<ISystem, Combat::TurretOperatorBattleStateSystem>(s);
    Bind<ISystem, Combat::BattleStateSystem>(s);
    // The five equipment and wearable systems come before UnitStatsSystem, so a change they make
    // can enter the stats in the same frame. The stats in turn come before the battle block, which
    // then works with this frame's values.
    Bind<ISystem, Units::PlayerPreviewEquipmentSystem>(s);
    Bind<ISystem, Units::UnitEquipmentWearableSystem>(s);
    Bind<ISystem, Units::PlayerEquipmentChangeSystem>(s);
    Bind<ISystem, Units::UnitEquipmentSystem>(s);
    Bind<ISystem, Units::UnitWearableSystem>(s);
    Bind<ISystem, Units::UnitStatsSystem>(s);
    Bind<ISystem, Combat::ModificationSystem>(s);
    Bind<ISystem, Units::UnitSleepSystem>(s);
    Bind<ISystem, Combat::SkillAssignmentSystem>(s);
    Bind<ISystem, Combat::SkillSystem>(s);
    Bind<ISystem, Combat::SkillProcessSystem>(s);
    // Adds 62 update systems at this place. LethalDamageSystem is bound further down, so damage
    // dealt in the block can still lead to a death in the same frame.
    BindBattleSystem(s);
    Bind<ISystem, Items::ItemReceiverTrackSystem>(s);
    Bind<ISystem, Items::ItemTransactionRegisterSystem>(s);
    BindWith<ISystem, Ecs::Timers::TimerFocusSyncSystem, Kestrel::IFocusService>(s);
    Bind<ISystem, Ecs::Timers::TimerSystem>(s);
    Bind<ISystem, Items::ItemTransactionSystem>(s);
    // Marks touched hint objects in the update phase, while ConditionHintSystem reads the marks in
    // the late phase. The condition trackers of BindConditionTrackSystems and ConditionsMetSystem
    // run between the two, so the hint is picked from the conditions as this frame's update leaves
    // them.
    Bind<ISystem, ConditionHintCollisionSystem>(s);
    Bind<ISystem, Combat::BoomerangReturnSystem>(s);
    Bind<ISystem, Combat::PlayerBattleStateTrackSystem>(s);
    Bind<ISystem, Buildings::UpgradeBuildingViewSystem>(s);
    Bind<ISystem, Units::PlayerTeleportTrackSystem>(s);
    Bind<ISystem, Buildings::ResourceStorageCollisionSystem>(s);
    Bind<ISystem, Buildings::WorkshopTrackSystem>(s);
    Bind<ISystem, Buildings::ExchangeBuildingTrackSystem>(s);
    Bind<ISystem, Content::ChoiceObjectTrackSystem>(s);
    Bind<ISystem, Content::ChoiceObjectActionSystem>(s);
    Bind<ISystem, Buildings::CraftBuildingUpgradeSystem>(s);
    Bind<ISystem, Buildings::CraftBuildingProduceSystem>(s);
    Bind<ISystem, Buildings::CraftStartedConditionTrackSystem>(s);
    Bind<ISystem, Buildings::CraftBuildingViewSystem>(s);
    Bind<ISystem, Buildings::ResourceGetterUpgradeSystem>(s);
    Bind<ISystem, Buildings::ResourceGetterViewSystem>(s);
    Bind<ISystem, Buildings::ResourceGetterProduceSystem>(s);
    Bind<ISystem, Buildings::TransformerViewSystem>(s);
    Bind<ISystem, Buildings::TransformerUpgradeSystem>(s);
    Bind<ISystem, Buildings::TransformerLevelConditionTrackSystem>(s);
    Bind<ISystem, Content::TreasureDiscoverSystem>(s);
    Bind<ISystem, Content::TreasureDigSystem>(s);
    Bind<ISystem, Content::TreasureMarkAnimateSystem>(s);
    Bind<ISystem, Content::ChestTrackSystem>(s);
    Bind<ISystem, Content::ChestRewardSystem>(s);
    Bind<ISystem, Items::CarryItemPickupSystem>(s);
    Bind<ISystem, Content::NavigatorInitializationSystem>(s);
    // Adds thirteen update systems here and ten late ones. The late ones follow
    // MovementAnimationSystem and take places 2 to 11 of their phase, so
    // CarriageFetchUpgradeAvailabilitySystem, the first under the late heading, is the twelfth to
    // run.
    BindTurretSystems(s);
    // Lethal damage is settled before UnitDeathSystem, and the systems that react to a death
    // follow it. KillEnemyConditionTrackSystem stands after UnitDeathSystem and before
    // ConditionsMetSystem, so a kill can count towards a condition in the frame it happens.
    Bind<ISystem, Combat::LethalDamageSystem>(s);
    Bind<ISystem, Combat::ExplosiveDeathHitSystem>(s);
    Bind<ISystem, Combat::TurretOperatorDeathSystem>(s);
    Bind<ISystem, Units::UnitDeathSystem>(s);
    Bind<ISystem, Combat::ExplosiveDeathSystem>(s);
    Bind<ISystem, Ecs::Enemies::Conditions::KillEnemyConditionTrackSystem>(s);
    Bind<ISystem, Combat::EnemyRespawnSystem>(s);
    Bind<ISystem, Combat::EnemyExplosionSystem>(s);
    Bind<ISystem, Combat::EnemyDeathAnimationSystem>(s);
    Bind<ISystem, Combat::EnemyDeathSystem>(s);
    Bind<ISystem, Units::PlayerDeathSystem>(s);
    Bind<ISystem, Units::PlayerPreviewDestroySystem>(s);
    Bind<ISystem, Combat::HealthRegenerationSystem>(s);
    BindPickupSystems(s);
    Bind<ISystem, Items::CarryItemMarkerTargetRestoreSystem>(s);
    Bind<ISystem, Items::CarryItemDropSystem>(s);
    Bind<ISystem, Items::CarryItemRequestSystem>(s);
    Bind<ISystem, Items::CarryItemSystem>(s);
    Bind<ISystem, Items::InventoryModelBackportSystem>(s);
    Bind<ISystem, Items::CarryItemPlacementSystem>(s);
    // Trackers have to run ahead of ConditionsMetSystem, or progress would count one frame late.
    // The helper does not hold them all: those for completed quests, started crafting, transformer
    // levels, turret use and kills are bound earlier, among the systems of their own feature.
    BindConditionTrackSystems(s);
    // The balloons, TilePerformSystem and the unlock systems are bound below this line, so they
    // can respond to a condition in the frame it is met.
    Bind<ISystem, Ecs::Conditions::ConditionsMetSystem>(s);
    Bind<ISystem, Units::InhabitantMessageSystem>(s);
    Bind<ISystem, Units::InhabitantHintUpdateSystem>(s);
    Bind<ISystem, Ecs::Conditions::PriceBalloonConditionSystem>(s);
    Bind<ISystem, Ecs::Conditions::HintBalloonConditionSystem>(s);
    Bind<ISystem, Units::GameCameraInitialTargetSystem>(s);
    Bind<ISystem, Units::PlayerLevelingTrackSystem>(s);
    Bind<ISystem, TilePerformSystem>(s);
    Bind<ISystem, Buildings::TransformerHandlerActivationSystem>(s);
    Bind<ISystem, AddObjectSystem>(s);
    Bind<ISystem, Content::ChestUnlockSystem>(s);
    Bind<ISystem, Buildings::WorkshopUnlockSystem>(s);
    Bind<ISystem, Ecs::Actions::UnlockSystem>(s);
    Bind<ISystem, Buildings::CraftBuildingUnlockSystem>(s);
    Bind<ISystem, TeleportUnlockSystem>(s);
    Bind<ISystem, Content::ComicActionLoadingSystem>(s);
    Bind<ISystem, Quest::CurrentQuestTrackSystem>(s);
    BindWith<ISystem, Units::StageDurationSystem, Kestrel::IDataStorage>(s);
    Bind<ISystem, Quest::QuestDurationSystem>(s);
    Bind<ISystem, Items::CarryItemMarkerQueueSystem>(s);
    Bind<ISystem, Ui::MarkerHintTargetSystem>(s);
    Bind<ISystem, Ui::MarkerTargetingSystem>(s);
    Bind<ISystem, Quest::ObjectBuiltQuestTrackSystem>(s);
    // Closes the update phase, so the home's twelve systems run after the stage's other update
    // systems.
    BindHomeBasedSystems(s);

    // Fixed update.
    BindCollisionSystem(s);

    // Late update.
    Bind<ILateSystem, Home::CarriageFetchUpgradeAvailabilitySystem>(s);
    Bind<ILateSystem, Home::CarriageMirrorConditionsAggregatorSystem>(s);
    Bind<ILateSystem, Home::WorkshopExplorationViewSystem>(s);
    Bind<ILateSystem, Ui::HomeButtonViewSystem>(s);
    Bind<ILateSystem, Items::ResourceContainerAnimationSystem>(s);
    Bind<ILateSystem, Items::ResourceContainerLockSystem>(s);
    Bind<ILateSystem, Items::ResourceContainerViewSystem>(s);
    Bind<ILateSystem, Units::UnitAnimationsSyncSystem>(s);
    Bind<ILateSystem, Items::CarryItemViewSystem>(s);
    Bind<ILateSystem, Items::CarryItemAnimationSystem>(s);
    Bind<ILateSystem, Units::InteractionAnimationSystem>(s);
    Bind<ILateSystem, Content::ComicsFadeSystem>(s);
    Bind<ILateSystem, Content::ComicsSystem>(s);
    Bind<ILateSystem, Units::PerformAnimationSystem>(s);
    Bind<ILateSystem, Units::InhabitantAnimationSystem>(s);
    Bind<ILateSystem, Units::FlyToAnimationSystem>(s);
    Bind<ILateSystem, Items::ItemTransactionViewSystem>(s);
    Bind<ILateSystem, Ecs::Transition::TransitionAnimationSystem>(s);
    BindPickupLateSystems(s);
    Bind<ILateSystem, Content::NavigatorPickupSystem>(s);
    Bind<ILateSystem, Content::ChestRemoveSystem>(s);
    Bind<ILateSystem, Combat::ShootingAnimationSystem>(s);
    Bind<ILateSystem, Units::UnitAttackAnimationSystem>(s);
    Bind<ILateSystem, Combat::HealthAnimationSystem>(s);
    Bind<ILateSystem, Buildings::StorageInputCompleteSystem>(s);
    Bind<ILateSystem, Ecs::Initialization::LoadingCompleteTrackSystem>(s);
    Bind<ILateSystem, Units::UnitHealthBarStateSystem>(s);
    Bind<ILateSystem, Units::UnitLevelStateSystem>(s);
    Bind<ILateSystem, Units::UnitCanvasSystem>(s);
    Bind<ILateSystem, UI::EntityCanvasPositioningSystem>(s);
    Bind<ILateSystem, Units::PlayerLevelingViewSystem>(s);
    Bind<ILateSystem, Combat::AmmoOverrideEffectsSystem>(s);
    Bind<ILateSystem, Combat::AmmoDestroyEffectSystem>(s);
    Bind<ILateSystem, Units::UnitDecaySystem>(s);
    Bind<ILateSystem, Content::TreasureMarkDestroySystem>(s);
    Bind<ILateSystem, Buildings::UpgradeBuildingAnimationSystem>(s);
    Bind<ILateSystem, Ecs::Actions::ShowMeRequestSystem>(s);
    Bind<ILateSystem, Content::ChestAnimationSystem>(s);
    Bind<ILateSystem, Combat::SpawnPointViewSystem>(s);
    Bind<ILateSystem, Combat::SpawnPointDestroySystem>(s);
    Bind<ILateSystem, Ecs::Common::Activation::WorldObjectActivateSystem>(s);
    Bind<ILateSystem, Buildings::TileBuildingZoneViewSystem>(s);
    Bind<ILateSystem, Quest::HintSystem>(s);
    // The next four have to keep their order. ConditionHintSystem raises the requests of touched
    // objects, UpgradeToolHintCollisionSystem marks locked containers, and UpgradeToolHintSystem
    // raises a request for a mark whose delay is over. ContextBalloonSystem comes last because it
    // picks the nearest request for each balloon and hides the balloon in a frame without one; a
    // source bound after it would be missed in that frame.
    Bind<ILateSystem, ConditionHintSystem>(s);
    Bind<ILateSystem, UpgradeToolHintCollisionSystem>(s);
    Bind<ILateSystem, UpgradeToolHintSystem>(s);
    Bind<ILateSystem, ContextBalloonSystem>(s);
    Bind<ILateSystem, Combat::AttackVisualSystem>(s);
    Bind<ILateSystem, Ui::HudNotificationSystem>(s);
    Bind<ILateSystem, Buildings::WorkshopRepairingViewSystem>(s);
    Bind<ILateSystem, Items::ItemReceiverViewSystem>(s);
    Bind<ILateSystem, Buildings::WorkshopWindowSystem>(s);
    Bind<ILateSystem, Buildings::ExchangeWindowSystem>(s);
    Bind<ILateSystem, Units::PlayerMenuWindowSystem>(s);
    Bind<ILateSystem, Items::ToolHUDViewSystem>(s);
    Bind<ILateSystem, Ui::ZoomButtonSystem>(s);
    Bind<ILateSystem, Combat::SkillVfxSystem>(s);
    Bind<ILateSystem, Ecs::Common::RemoveOverrideEffectSystem>(s);
    Bind<ILateSystem, Ui::ResourcesViewSystem>(s);
    BindFeedback(s);
    // The serializers run before SaveSystem, so a save can include the state they write in this
    // frame; the other way round it would hold the previous frame's. The player teleport, arrival
    // and departure systems come after the save, so what is saved dates from before they act.
    BindSerialization(s);
    BindWith<ILateSystem, Ecs::Database::SaveSystem, Kestrel::IDataStorage,
             Kestrel::Analytics::IAnalyticsService, Quest::IQuestService, App::ILogger,
             App::ISnapshotService>(s);
    Bind<ILateSystem, Units::PlayerTeleportSystem>(s);
    Bind<ILateSystem, TeleportArrivalSystem>(s);
    Bind<ILateSystem, TeleportDepartureSystem>(s);
    Bind<ILateSystem, Units::PlayerStagePositionSystem>(s);
    // The four analytics systems end the late phase. TurretAnalyticsSystem is not with them: it
    // closes the turret helper's late group and so runs near the start of the phase.
    Bind<ILateSystem, Units::PlayerEquipmentAnalyticsSystem>(s);
    Bind<ILateSystem, Analytics::WorkshopUpgradeAnalyticsSystem>(s);
    Bind<ILateSystem, Analytics::RespawnAnalyticsSystem>(s);
    Bind<ILateSystem, Analytics::BattleAnalyticsSystem>(s);

    // Cleanup.
    Bind<ICleanupSystem, Combat::LuckyShotCleanupSystem>(s);
    // The registries and hits are cleared before UnitDestroySystem and
    // GameObjectDestroyCleanupSystem run, so the clearing is done while the units they may refer
    // to are still there.
    Bind<ICleanupSystem, Combat::HitDamageRegistryCleanupSystem>(s);
    Bind<ICleanupSystem, Combat::GunRegistryCleanupSystem>(s);
    Bind<ICleanupSystem, Combat::AmmoRegistryCleanupSystem>(s);
    Bind<ICleanupSystem, Combat::HitCleanupSystem>(s);
    Bind<ICleanupSystem, Items::PickupDespawnSystem>(s);
    Bind<ICleanupSystem, Units::PlayerDeathCleanupSystem>(s);
    Bind<ICleanupSystem, DynamicObjectsCleanupSystem>(s);
    Bind<ICleanupSystem, Units::UnitDestroySystem>(s);
    Bind<ICleanupSystem, Ecs::Common::GameObjectDestroyCleanupSystem>(s);
    Bind<ICleanupSystem, Content::ChestCleanupSystem>(s);
    Bind<ICleanupSystem, Combat::TurretTimeReloadCleanupSystem>(s);
    Bind<ICleanupSystem, Combat::TurretPriceReloadCleanupSystem>(s);
    Bind<ICleanupSystem, Units::InhabitantCleanupSystem>(s);
    Bind<ICleanupSystem, Units::InhabitantMessageCleanupSystem>(s);
    Bind<ICleanupSystem, UI::ProgressBarCleanupSystem>(s);
    Bind<ICleanupSystem, Buildings::TransformDestroySystem>(s);
    Bind<ICleanupSystem, DestroyWorldObjectEntityCleanupSystem>(s);
    Bind<ICleanupSystem, Units::InteractionCleanupSystem>(s);
    Bind<ICleanupSystem, Ecs::Common::GameObjectActivationSystem>(s);
    // The numbers stand for initializers, update, fixed, late and cleanup systems. The 265 update
    // systems are 153 bound directly in this method, 62 for battle, 14 for pickups, 13 for
    // turrets, 12 for the home, 10 for conditions and the transformer spawner. The 114 late ones
    // are 67 bound directly, 27 serializers, 10 for turrets, 5 for feedback, 4 for pickups and 1
    // for movement. A system added to or removed from a helper changes these numbers too.
    s.ExpectCounts(9, 265, 4, 114, 20);
}

// Binds one initializer through the list and the state repository straight through the container.
// The repository is not a system, so it adds nothing to the counts, and it is bound in the group's
// container, out of reach of the stage's outer services.
void ExplorationWorldSystemsInstaller::BindInventoryState(SystemList& s) {
    Bind<IInitializer, Items::InventorySystem>(s);
    s.container.BindInterfacesAndSelfTo<Items::InventoryStateRepository, Items::IInventoryStateRepository>().AsSingle();
}

// Serves two phases with one call: two initializers and a late system. The collision initializer
// is here and not in BindCollisionSystem, so a change to collisions has to look at both helpers.
void ExplorationWorldSystemsInstaller::BindMovementSystems(SystemList& s) {
    Bind<IInitializer, Units::MovementInitializeSystem>(s);
    Bind<IInitializer, Units::CollisionDisposeInitializer>(s);
    Bind<ILateSystem, Units::MovementAnimationSystem>(s);
}

// These four make up the whole fixed phase. Detection comes after the ammo's flight, so it works
// on the positions of this step. The activation zone filter stands between detection and
// notification; behind the notification it would come too late to hold a contact back.
void ExplorationWorldSystemsInstaller::BindCollisionSystem(SystemList& s) {
    Bind<IFixedSystem, Combat::AmmoFlightSystem>(s);
    Bind<IFixedSystem, Units::FrameCollisionDetectionSystem>(s);
    Bind<IFixedSystem, Units::ActivationZoneCollisionFilterSystem>(s);
    Bind<IFixedSystem, Units::CollisionNotificationSystem>(s);
}

// The attack cycle, the modifications' attack hooks and the battle block: hits, their registries
// and damage (the members of later combat features join at their places).
void ExplorationWorldSystemsInstaller::BindBattleSystem(SystemList& s) {
    // The slow effect comes first, so it can bear on the attacks of this frame.
    // LuckyAttackPreparationSystem stands between the general preparation and the two process
    // systems, which lets it change an attack before it is carried out. AttackModificationSystem
    // follows both process systems.
    Bind<ISystem, Combat::ActionSlowEffectSystem>(s);
    Bind<ISystem, Combat::AttackPreparationSystem>(s);
    Bind<ISystem, Combat::LuckyAttackPreparationSystem>(s);
    Bind<ISystem, Combat::RangedAttackProcessSystem>(s);
    Bind<ISystem, Combat::AttackProcessSystem>(s);
    Bind<ISystem, Combat::AttackModificationSystem>(s);
    Bind<ISystem, Combat::AttackAreaDrawerSystem>(s);
    Bind<ISystem, Combat::TurretClipSystem>(s);
    Bind<ISystem, Combat::TurretOutOfAmmoGetOutSystem>(s);
    // The single, rapid and delayed shots and the clip systems all stand before ShootingSystem, so
    // it can use what they prepared in this frame. Moved above them, it would work with the
    // previous frame's preparation.
    Bind<ISystem, Combat::OneShotSystem>(s);
    Bind<ISystem, Combat::RapidFireSystem>(s);
    Bind<ISystem, Combat::DelayedShotSystem>(s);
    Bind<ISystem, Combat::ShotsLoadingSystem>(s);
    Bind<ISystem, Combat::BoomerangSystem>(s);
    Bind<ISystem, Combat::StraightShotClipSystem>(s);
    Bind<ISystem, Combat::UniformSpreadShotClipSystem>(s);
    Bind<ISystem, Combat::LuckyGunClipSystem>(s);
    Bind<ISystem, Combat::ShootingSystem>(s);
    // Fifteen registry systems for ammo follow directly on ShootingSystem, so ammo from this
    // frame's shots can get its effects before HitDetectionSystem looks for hits. A new ammo
    // effect belongs in this block: behind the detection, its registry would miss a hit found in
    // the same frame.
    Bind<ISystem, Combat::PiercingAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::BoomerangAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::OneHitAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::HitVisualsAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::SplashHitAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::AreaHitAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::LuckyAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::InjuryAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::HitSourceAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::ExplosiveDeathAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::HomingAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::AmmoDestroyEffectRegistrySystem>(s);
    Bind<ISystem, Combat::SingleTargetHitAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::OverrideDamageAmmoGunRegistrySystem>(s);
    Bind<ISystem, Combat::ActionSlowAmmoGunRegistrySystem>(s);
    Bind<ISystem, Units::InhabitantPerformSystem>(s);
    Bind<ISystem, Combat::HitCreationSystem>(s);
    Bind<ISystem, Combat::AttackerPositionInfoUpdateSystem>(s);
    Bind<ISystem, Combat::HitDetectionSystem>(s);
    // The sixteen registries from here to ActionSlowHitRegistrySystem stand between detection and
    // damage, so a hit found in this frame can pick up its effects before LuckyHitDamageSystem and
    // DamageSystem deal with it. A hit effect registered below them would come too late for that
    // hit.
    Bind<ISystem, Combat::EnemyHitRegistrySystem>(s);
    Bind<ISystem, Combat::AttackerPositionInfoRegistrySystem>(s);
    Bind<ISystem, Combat::AttackerHitEffectRegistrySystem>(s);
    Bind<ISystem, Combat::LuckyHitRegistrySystem>(s);
    Bind<ISystem, Combat::InjuryHitRegistrySystem>(s);
    Bind<ISystem, Combat::AreaHitRegistrySystem>(s);
    Bind<ISystem, Combat::AreaHitEffectRegistrySystem>(s);
    Bind<ISystem, Combat::ExplosiveDeathHitRegistrySystem>(s);
    Bind<ISystem, Combat::OneHitAmmoRegistrySystem>(s);
    Bind<ISystem, Combat::AmmoOverrideEffectsRegistrySystem>(s);
    Bind<ISystem, Combat::SingleTargetHitRegistrySystem>(s);
    Bind<ISystem, Combat::SplashHitRegistrySystem>(s);
    Bind<ISystem, Combat::BoomerangHitRegistrySystem>(s);
    Bind<ISystem, Combat::HomingAmmoRegistrySystem>(s);
    Bind<ISystem, Combat::CriticalHitRegistrySystem>(s);
    Bind<ISystem, Combat::ActionSlowHitRegistrySystem>(s);
    Bind<ISystem, Combat::AmmoHomingSystem>(s);
    Bind<ISystem, Combat::AreaEffectSystem>(s);
    // The order settles what a hit costs: the lucky hit comes first, then evasion, then defense,
    // and only then DamageSystem. With DefenseSystem below DamageSystem, the reduction would come
    // after the damage had been dealt. The injury and slow effects follow the damage.
    Bind<ISystem, Combat::LuckyHitDamageSystem>(s);
    Bind<ISystem, Combat::EvasionSystem>(s);
    Bind<ISystem, Combat::DefenseSystem>(s);
    Bind<ISystem, Combat::DamageSystem>(s);
    Bind<ISystem, Combat::EnemyDamageSystem>(s);
    Bind<ISystem, Combat::InjuryEffectSystem>(s);
    Bind<ISystem, Combat::ActionSlowHitEffectSystem>(s);
}

// The turret block after the carried items' pickup: the seat's jumps, the payment zone, the exit
// button pulse, the unit's side of a stay, the entry zone and the damage log; then the turret
// views, led by the attack animation. The exit button's view is a late system bound here, so it runs first of the late phase.
void ExplorationWorldSystemsInstaller::BindTurretSystems(SystemList& s) {
    // The timer and the input come before the seat's tracking and TurretSeatSystem, so a request
    // to enter or leave can be acted on in the same frame. The caller binds LethalDamageSystem
    // directly after this helper, so TurretDamageSystem, the last update system here, still runs
    // ahead of the deaths.
    Bind<ISystem, Combat::TurretSeatTimerSystem>(s);
    Bind<ISystem, Combat::TurretInputSystem>(s);
    Bind<ISystem, Combat::TurretSeatTrackSystem>(s);
    Bind<ISystem, Combat::TurretSeatPreparationSystem>(s);
    Bind<ISystem, Combat::TurretExitButtonViewSystem>(s);
    Bind<ISystem, Combat::TurretSeatSystem>(s);
    Bind<ISystem, Combat::TurretJoystickLockSystem>(s);
    Bind<ISystem, Combat::TurretOperatorSystem>(s);
    Bind<ISystem, Combat::UnitTurretOperatorSystem>(s);
    Bind<ISystem, Combat::UnitTurretHealthSystem>(s);
    Bind<ISystem, Combat::TurretSeatZoneSystem>(s);
    Bind<ISystem, Combat::TurretUsageConditionTrackSystem>(s);
    Bind<ISystem, Combat::TurretDamageSystem>(s);
    Bind<ILateSystem, Combat::TurretAttackAnimationSystem>(s);
    Bind<ILateSystem, Combat::TurretOperatorAnimationSystem>(s);
    Bind<ILateSystem, Combat::TurretTimeReloadViewSystem>(s);
    Bind<ILateSystem, Combat::TurretRepairingViewSystem>(s);
    Bind<ILateSystem, Combat::TurretInputZoneViewSystem>(s);
    Bind<ILateSystem, Combat::TurretTransitionAnimationSystem>(s);
    Bind<ILateSystem, Combat::TurretOperatorViewSystem>(s);
    Bind<ILateSystem, Combat::TurretCameraTrackingSystem>(s);
    Bind<ILateSystem, Combat::TurretCameraTransitionSystem>(s);
    Bind<ILateSystem, Analytics::TurretAnalyticsSystem>(s);
}

// The pickup systems; the equipment pickup stands first of the stored item's consumers (before the
// tool pickup), the new-mark systems after the unit pickups.
void ExplorationWorldSystemsInstaller::BindPickupSystems(SystemList& s) {
    // Loading, spawning and instantiating come before the lifetime and the collection, so a pickup
    // can have its object before it expires or is collected. PickupCollectTrackSystem precedes
    // PickupCollectSystem, so the collection can act on what was tracked in this frame.
    Bind<ISystem, Items::PickupLoadingSystem>(s);
    Bind<ISystem, Items::PickupSpawnSystem>(s);
    Bind<ISystem, Items::PickupInstantiateSystem>(s);
    Bind<ISystem, Items::PickupLifetimeSystem>(s);
    Bind<ISystem, Items::PickupCollectTrackSystem>(s);
    Bind<ISystem, Items::PickupCollectSystem>(s);
    Bind<ISystem, Items::LocationItemCollectSystem>(s);
    Bind<ISystem, Items::EquipmentPickupSystem>(s);
    Bind<ISystem, Items::ToolPickupSystem>(s);
    Bind<ISystem, Items::UnitPerformPickupSystem>(s);
    Bind<ISystem, Units::UnitEquipmentPickupSystem>(s);
    Bind<ISystem, Units::PlayerPreviewEquipmentPickupSystem>(s);
    Bind<ISystem, Items::RemoveIsNewEquipmentSystem>(s);
    Bind<ISystem, Items::RemoveIsNewEquipmentInWorkshopSystem>(s);
}

// The condition trackers (the rest come with their conditions).
void ExplorationWorldSystemsInstaller::BindConditionTrackSystems(SystemList& s) {
    Bind<ISystem, GetToTileConditionTrackSystem>(s);
    Bind<ISystem, Items::ResourceGatherConditionTrackSystem>(s);
    Bind<ISystem, Ecs::Conditions::RescueTrackerSystem>(s);
    // Bound directly before InteractionDurationProgressBarSystem, so the bar can show this frame's
    // progress and not that of the frame before.
    Bind<ISystem, Buildings::TransformerInteractionDurationConditionTrackSystem>(s);
    Bind<ISystem, Ecs::Conditions::InteractionDurationProgressBarSystem>(s);
    Bind<ISystem, Buildings::TransformerItemPriceConditionTrackSystem>(s);
    Bind<ISystem, Buildings::BuildObjectConditionTrackSystem>(s);
    Bind<ISystem, TilesBuildingConditionTrackSystem>(s);
    Bind<ISystem, Ecs::Conditions::SignalConditionTrackSystem>(s);
    Bind<ISystem, Content::ChoiceDoneConditionTrackSystem>(s);
}

// The home mirror systems come with the train home.
void ExplorationWorldSystemsInstaller::BindHomeBasedSystems(SystemList& s) {
    // The transition locks are handled first. The mirror's carriages and inhabitants are spawned
    // and its factories and workshops loaded before MirrorWorldReadySystem runs. The assignment of
    // inhabitants and CarriageFactoryProcessSystem come after it, so they can act in the very
    // frame the mirror becomes ready.
    Bind<ISystem, Home::HomeLocationTransitionLockSystem>(s);
    Bind<ISystem, Home::HomeLocationTransitionLockManagementSystem>(s);
    Bind<ISystem, Home::CarriageMirrorSpawnSystem>(s);
    Bind<ISystem, Home::InhabitantLoadingMirrorSystem>(s);
    Bind<ISystem, Home::InhabitantSpawnMirrorSystem>(s);
    Bind<ISystem, Home::CarriageFetchBuildAvailabilitySystem>(s);
    Bind<ISystem, Home::CarriageFactoryLoadingSystem>(s);
    Bind<ISystem, Home::WorkshopMirrorLoadingSystem>(s);
    Bind<ISystem, Home::CarriageFactoryProgressSystem>(s);
    Bind<ISystem, Home::MirrorWorldReadySystem>(s);
    Bind<ISystem, Home::InhabitantAssignmentMirrorSystem>(s);
    Bind<ISystem, Home::CarriageFactoryProcessSystem>(s);
}

// The pickups' late systems.
void ExplorationWorldSystemsInstaller::BindPickupLateSystems(SystemList& s) {
    // The finalizing systems come before PickupVFXSystem, so the effects follow a finished drop or
    // collection. PickupDespawnSystem is in the cleanup phase, so a collected pickup can still be
    // there when the effects run.
    Bind<ILateSystem, Items::PickupDropFinalizeSystem>(s);
    Bind<ILateSystem, Items::PickupCollectFinalizeSystem>(s);
    Bind<ILateSystem, Items::LocationItemCollectFinalizeSystem>(s);
    Bind<ILateSystem, Items::PickupVFXSystem>(s);
}

// The player's marks first, so that the haptic and sound systems see them in the same frame.
void ExplorationWorldSystemsInstaller::BindFeedback(SystemList& s) {
    Bind<ILateSystem, Audio::PlayerAttackFeedbackSystem>(s);
    Bind<ILateSystem, Audio::PlayerDamageFeedbackSystem>(s);
    Bind<ILateSystem, Items::CarryItemFeedbackSystem>(s);
    Bind<ILateSystem, Fx::HapticFeedbackSystem>(s);
    Bind<ILateSystem, Audio::AudioFeedbackSystem>(s);
}

// Binds the 27 late systems that stand ahead of SaveSystem. The serializer of a new kind of
// persistent object belongs in this list; bound behind the save, its state would be one frame old
// when written. DisposedWorldObjectSerializationSystem is last, so it runs once the serializers of
// the various objects have had their turn.
void ExplorationWorldSystemsInstaller::BindSerialization(SystemList& s) {
    Bind<ILateSystem, Ecs::Handlers::HandlerSerializationSystem>(s);
    Bind<ILateSystem, Home::WorkshopCarriageMasterSaveSystem>(s);
    Bind<ILateSystem, Items::PlayerCarryItemSerializationSystem>(s);
    Bind<ILateSystem, Units::PlayerSerializationSystem>(s);
    Bind<ILateSystem, Home::CarriageHandlerSerializationSystem>(s);
    Bind<ILateSystem, Home::HomeLocationConditionSerializationSystem>(s);
    Bind<ILateSystem, Units::InhabitantSerializationSystem>(s);
    Bind<ILateSystem, Items::CarryItemSerializationSystem>(s);
    Bind<ILateSystem, Buildings::ShowMeObjectSerializationSystem>(s);
    Bind<ILateSystem, Buildings::CraftBuildingSerializationSystem>(s);
    Bind<ILateSystem, Content::TreasureMarkSerializationSystem>(s);
    Bind<ILateSystem, Buildings::TransformerBuildingSerializationSystem>(s);
    Bind<ILateSystem, TeleportSerializationSystem>(s);
    Bind<ILateSystem, Buildings::ResourceGetterSerializationSystem>(s);
    Bind<ILateSystem, Combat::TurretSerializationSystem>(s);
    Bind<ILateSystem, Combat::SpawnPointSerializationSystem>(s);
    Bind<ILateSystem, Content::NavigatorSerializationSystem>(s);
    Bind<ILateSystem, Items::PickupSerializationSystem>(s);
    Bind<ILateSystem, TileSerializationSystem>(s);
    Bind<ILateSystem, Buildings::WorkshopSerializationSystem>(s);
    Bind<ILateSystem, Content::ChestSerializationSystem>(s);
    Bind<ILateSystem, Items::ResourceContainerSerializationSystem>(s);
    Bind<ILateSystem, Content::ChoiceObjectSerializationSystem>(s);
    Bind<ILateSystem, Home::AddInhabitantHomeSystem>(s);
    Bind<ILateSystem, Items::ItemTransactionSerializationSystem>(s);
    Bind<ILateSystem, DynamicObjectSerializationSystem>(s);
    Bind<ILateSystem, DisposedWorldObjectSerializationSystem>(s);
}

// Takes two steps for one system: Record enters it in the list, and the container binding offers
// it as an ISystem. Without the first, the update phase would count 264 systems instead of the 265
// that ExpectCounts names; without the second, the container would have no such system to give to
// the group. Both have to stay here to keep its turn between the choice objects and the
// inhabitants.
void ExplorationWorldSystemsInstaller::BindTransformerSpawnSystem(SystemList& s) {
    // Its own actions factory: the handlers it builds for a transformer's levels act apart from the
    // stage's.
    s.Record<ISystem, Buildings::TransformerSpawnSystem>();
    // The lambda captures nothing, since the container it fills is passed in, so this binding does
    // not depend on the installer's lifetime.
    s.container.Bind<ISystem>()
        .FromSubContainerResolve()
        .ByMethod([](Container& sub) {
            // ISystem has to be listed here, not just the class itself, because the outer binding
            // asks the sub-container for an ISystem.
            sub.BindInterfacesAndSelfTo<Buildings::TransformerSpawnSystem, ISystem>().AsSingle();
            sub.Bind<Ecs::Actions::ActionsFactory>().AsSingle();
        })
        .AsCached();
}

}  // namespace Cobbleton::Stages
