/*
 * Boots the pack's content, builds the main container with doubles for the outer services and
 * loads the stage LOC_1 through the same commands the game uses, then checks what came out of it.
 * The fixture runs in a fixed order: a test sets its options, Boot fills and starts the container,
 * the load command opens the scene through PackSceneLoader, and the ready command finishes the
 * stage. Two tests skip the scene and resolve a system group from a sub container instead. The
 * name lists near the top are the expected contents of the exploration group and are shared by the
 * tests that compare it.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentBoot.h"
#include "app/ISceneLoader.h"
#include "app/errors/IReloadingLocker.h"
#include "app/helpers/IVersionCodeProvider.h"
#include "app/interfaces/ISnapshotService.h"
#include "app/models/ModelsRepository.h"
#include "buildings/upgrade/Upgrade.h"
#include "camera/CameraInterfaces.h"
#include "camera/GameCameraController.h"
#include "camera/IUiCamera.h"
#include "content/chest/ChestComponents.h"
#include "content/comics/ComicsSceneController.h"
#include "content/treasure/TreasureComponents.h"
#include "content/treasure/TreasureModels.h"
#include "core/DoorKeeper.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/lifecycle/IFocusService.h"
#include "home/carriages/CarriageTemplateLoader.h"
#include "home/settings/HomeSettings.h"
#include "input/controls/ControlsMap.h"
#include "items/carry/CarryItem.h"
#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/containers/ResourceContainerDataModel.h"
#include "items/inventory/InventorySettings.h"
#include "items/pickups/PickupSystemSettings.h"
#include "items/receivers/ItemReceiver.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ResourceSkinPoolManager.h"
#include "main/Player.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/async/FrameWaits.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/nav/engine/NavigationComponents.h"
#include "platform/vcam/CameraBrain.h"
#include "quests/InertQuests.h"
#include "quests/hints/IHintService.h"
#include "stages/Registration.h"
#include "stages/StageDataModel.h"
#include "stages/StageFakes.h"
#include "stages/StageTestSupport.h"
#include "stages/commands/StageCommands.h"
#include "stages/installers/ExplorationStageInstaller.h"
#include "stages/installers/ExplorationWorldSystemsInstaller.h"
#include "stages/installers/GameplayInstaller.h"
#include "stages/installers/HomeWorldSystemsInstaller.h"
#include "stages/installers/MapInstaller.h"
#include "stages/installers/Registration.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapCreators.h"
#include "stages/teleports/TeleportComponents.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "support/RecordingServices.h"
#include "ui/UIInstallers.h"
#include "ui/fade/IScreenFade.h"
#include "units/Unit.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/PerformSystems.h"
#include "units/player/PlayerUnitData.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"
#include "world/Registration.h"
#include "world/actions/ActionsFactory.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/CommonTags.h"
#include "world/common/TransformComponent.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/randomizer/EngineRandom.h"
#include "world/randomizer/PositionRandomizer.h"
#include "world/systems/WorldSystemGroup.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::CancellationToken;
using Kestrel::CancellationTokenIds;

// Hands out its two events by reference, so subscribers can attach and detach as usual, but no
// code here raises them. The focus loss in the first stage test travels as an engine event through
// the harness, not through this object.
class StillFocus final : public Kestrel::IFocusService {
public:
    Kestrel::Event<float>& OnFocusRegained() override { return regained; }
    Kestrel::Event<>& OnFocusLost() override { return lost; }
    void AllowApplicationReload() override {}
    Kestrel::Event<float> regained;
    Kestrel::Event<> lost;
};

// Reports a camera of zero size at the origin with an empty culling mask. Code that scales by the
// pixel width or height gets zero from it, so a test that needs real UI coordinates needs another
// double.
class NoUiCamera final : public Kestrel::IUiCamera {
public:
    void Bind(Kestrel::Engine::Canvas&) override {}
    float PixelWidth() const override { return 0; }
    float PixelHeight() const override { return 0; }
    Kestrel::Engine::Vector3 Position() const override { return {}; }
    Kestrel::Engine::Vector3 Velocity() const override { return {}; }
    std::int32_t CullingMask() const override { return 0; }
};

// World points are screen points, and screen points the rectangle's own.
class FlatCameraUtility final : public Kestrel::ICameraUtility, public Kestrel::ICameraRectTransformUtility {
public:
    // The four point conversions return their argument, so a round trip changes nothing: {3, 4, 5}
    // to the screen and back is still {3, 4, 5}. Viewport coordinates are therefore not limited to
    // the range 0 to 1 here.
    Kestrel::Engine::Vector3 ViewportToWorldPoint(Kestrel::Engine::Vector3 p) const override { return p; }
    Kestrel::Engine::Vector3 WorldToScreenPoint(Kestrel::Engine::Vector3 p) const override { return p; }
    Kestrel::Engine::Vector3 WorldToViewportPoint(Kestrel::Engine::Vector3 p) const override { return p; }
    Kestrel::Engine::Vector3 ScreenToWorldPoint(Kestrel::Engine::Vector3 p) const override { return p; }
    Kestrel::Engine::Ray ScreenPointToRay(Kestrel::Engine::Vector3) const override { return {}; }
    // Everything counts as visible, wherever it stands. Behaviour that waits for an object to come
    // on screen is not held back by this camera, and behaviour for things off screen cannot be
    // tested with it.
    bool IsBoundsVisible(const Kestrel::Engine::Bounds&, Kestrel::Engine::Vector3) const override {
        return true;
    }
    bool IsWorldPointOnScreenBounds(Kestrel::Engine::Vector3, float) const override { return true; }
    bool IsScreenPointOnScreenBounds(Kestrel::Engine::Vector2, float) const override { return true; }
    // The rectangle is ignored and z is dropped, so {3, 4, 5} becomes {3, 4}. The two conversions
    // below do the same, which keeps all three in agreement for one point.
    Kestrel::Engine::Vector2 MainWorldToLocalInRectangle(const Kestrel::Engine::RectTransform&,
                                                         Kestrel::Engine::Vector3 p) const override {
        return {p.x, p.y};
    }
    Kestrel::Engine::Vector2 WorldToLocalInRectangle(const Kestrel::Engine::RectTransform&,
                                                     Kestrel::Engine::Vector3 p) const override {
        return {p.x, p.y};
    }
    Kestrel::Engine::Vector2 ScreenToLocalInRectangle(const Kestrel::Engine::RectTransform&,
                                                      Kestrel::Engine::Vector3 p) const override {
        return {p.x, p.y};
    }
    bool RectangleContainsScreenPoint(const Kestrel::Engine::RectTransform&, Kestrel::Engine::Vector2) const override {
        return true;
    }
};

// The interface returns a reference, so the text lives in a member: a reference to a local string
// would dangle. It stays valid as long as this object does.
class FixedVersionCode final : public Helpers::IVersionCodeProvider {
public:
    const std::string& VersionCode() const override { return code; }
    std::string code = "1";
};

// Both fades finish without awaiting anything, so code that waits for a fade goes on without
// spending frames on it. The duration and the token are not looked at.
class NoFade final : public Ui::IScreenFade {
public:
    Kestrel::Task<> FadeOut(float, Kestrel::CancellationToken) override { co_return; }
    Kestrel::Task<> FadeIn(float, Kestrel::CancellationToken) override { co_return; }
    void Disable() override {}
    void BlackenScreen() override {}
};

class NoSnapshots final : public App::ISnapshotService {
public:
    void Load() override {}
    void Save() override {}
};

// The tiles' openings hold the reloading lock; nothing waits for it here.
class FreeReloadingLock final : public App::IReloadingLocker {
public:
    // Each call makes a new handle whose disposal runs an empty function. Several holders can
    // therefore lock and release in whatever order they like without affecting one another.
    std::shared_ptr<Kestrel::IDisposable> Lock() override { return Kestrel::MakeDisposable([] {}); }
};

// Completes at once with an empty std::any, whatever the name, the type or the token. An empty any
// holds no value, so a std::any_cast to an asset type throws std::bad_any_cast; a test that
// depends on a loaded asset has to see that as a failed load.
class NoAssets final : public Kestrel::IAssetLoader {
protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        co_return std::any();
    }
};

// The exploration stage group's lists, every system in its phase and place.
const std::vector<std::string> Initializers = {
    "InventorySystem",
    "StageInitializeSystem",
    "EntityRegistryDisposeSystem",
    "FiniteStateMachineInitializer",
    "VfxPrewarmSystem",
    "DestroyOnDisposeSystem",
    "ItemStorageDisposeSystem",
    "MovementInitializeSystem",
    "CollisionDisposeInitializer",
};

// Two tests compare this list with the bound systems as a whole, so a system that is added,
// removed or moved in the group must change here at the same place. Some checks also count
// positions: GetToTileConditionTrackSystem stands ten places before ConditionsMetSystem, and
// CarriageMirrorSpawnSystem opens the last ten entries. A system inserted into either block breaks
// those counts too, even when this list is updated.
const std::vector<std::string> UpdateSystems = {
    "RepairSystem",
    "TileLoadingSystem",
    "TileParentSystem",
    "DynamicObjectsLoadingSystem",
    "HomeLocationConditionLoadingSystem",
    "SkinRestoreSystem",
    "ComicsLoadingSystem",
    "ItemTransactionLoadingSystem",
    "ItemTransactionRestoreSystem",
    "ItemTemplateRequestSystem",
    "QuestCompleteConditionTrackSystem",
    "StaticItemSlotSystem",
    "ShowMeObjectSpawnSystem",
    "WorkshopSpawnSystem",
    "CraftBuildingSpawnSystem",
    "ResourceContainerSpawnSystem",
    "TurretSpawnSystem",
    "ResourceGetterSpawnSystem",
    "ChestSpawnSystem",
    "TeleportSpawnSystem",
    "ExchangeBuildingSpawnSystem",
    "TreasureMarkSpawnSystem",
    "EnemySpawnPointSpawnSystem",
    "CarryItemSpawnSystem",
    "LocationItemSpawnSystem",
    "ChoiceObjectSpawnSystem",
    "TransformerSpawnSystem",
    "InhabitantSpawnSystem",
    "EnemySpawnPointSystem",
    "AggressionEffectSystem",
    "PlayerLoadingSystem",
    "PlayerRespawnSystem",
    "PlayerSpawnSystem",
    "PlayerTemporaryInvincibilitySystem",
    "PlayerLevelingSystem",
    "PlayerPreviewCreationSystem",
    "PlayerChangeLevelSystem",
    "PlayerPreviewChangeLevelSystem",
    "HandlerPerformSystem",
    "TargetAssignSystem",
    "TargetingSystem",
    "PlayerJoystickMovementSystem",
    "InteractionInterruptSystem",
    "InteractionMovementSystem",
    "EnemyMovementProcessSystem",
    "PlayerMovementProcessSystem",
    "EnemyMovementDestinationSystem",
    "FiniteStateMachineSystem",
    "InteractionProcessSystem",
    "CurrentTileSystem",
    "UpdateTileParentSystem",
    "ResourceStorageInputSystem",
    "ResourceStorageOutputSystem",
    "PerformPreparationSystem",
    "PerformSystem",
    "ResourceContainerPerformSystem",
    "ResourceContainerRespawnSystem",
    "ResourceContainerPushSystem",
    "WorkshopBuyRequestSystem",
    "ToolUpgradeSystem",
    "EquipmentUpgradeSystem",
    "ExchangeBuyRequestSystem",
    "TurretStartPriceReloadSystem",
    "TurretRepairingSystem",
    "TurretCompletePriceReloadSystem",
    "TurretTimeReloadSystem",
    "BattleStateTrackSystem",
    "TurretOperatorBattleStateSystem",
    "BattleStateSystem",
    "PlayerPreviewEquipmentSystem",
    "UnitEquipmentWearableSystem",
    "PlayerEquipmentChangeSystem",
    "UnitEquipmentSystem",
    "UnitWearableSystem",
    "UnitStatsSystem",
    "ModificationSystem",
    "UnitSleepSystem",
    "SkillAssignmentSystem",
    "SkillSystem",
    "SkillProcessSystem",
    "ActionSlowEffectSystem",
    "AttackPreparationSystem",
    "LuckyAttackPreparationSystem",
    "RangedAttackProcessSystem",
    "AttackProcessSystem",
    "AttackModificationSystem",
    "AttackAreaDrawerSystem",
    "TurretClipSystem",
    "TurretOutOfAmmoGetOutSystem",
    "OneShotSystem",
    "RapidFireSystem",
    "DelayedShotSystem",
    "ShotsLoadingSystem",
    "BoomerangSystem",
    "StraightShotClipSystem",
    "UniformSpreadShotClipSystem",
    "LuckyGunClipSystem",
    "ShootingSystem",
    "PiercingAmmoGunRegistrySystem",
    "BoomerangAmmoGunRegistrySystem",
    "OneHitAmmoGunRegistrySystem",
    "HitVisualsAmmoGunRegistrySystem",
    "SplashHitAmmoGunRegistrySystem",
    "AreaHitAmmoGunRegistrySystem",
    "LuckyAmmoGunRegistrySystem",
    "InjuryAmmoGunRegistrySystem",
    "HitSourceAmmoGunRegistrySystem",
    "ExplosiveDeathAmmoGunRegistrySystem",
    "HomingAmmoGunRegistrySystem",
    "AmmoDestroyEffectRegistrySystem",
    "SingleTargetHitAmmoGunRegistrySystem",
    "OverrideDamageAmmoGunRegistrySystem",
    "ActionSlowAmmoGunRegistrySystem",
    "InhabitantPerformSystem",
    "HitCreationSystem",
    "AttackerPositionInfoUpdateSystem",
    "HitDetectionSystem",
    "EnemyHitRegistrySystem",
    "AttackerPositionInfoRegistrySystem",
    "AttackerHitEffectRegistrySystem",
    "LuckyHitRegistrySystem",
    "InjuryHitRegistrySystem",
    "AreaHitRegistrySystem",
    "AreaHitEffectRegistrySystem",
    "ExplosiveDeathHitRegistrySystem",
    "OneHitAmmoRegistrySystem",
    "AmmoOverrideEffectsRegistrySystem",
    "SingleTargetHitRegistrySystem",
    "SplashHitRegistrySystem",
    "BoomerangHitRegistrySystem",
    "HomingAmmoRegistrySystem",
    "CriticalHitRegistrySystem",
    "ActionSlowHitRegistrySystem",
    "AmmoHomingSystem",
    "AreaEffectSystem",
    "LuckyHitDamageSystem",
    "EvasionSystem",
    "DefenseSystem",
    "DamageSystem",
    "EnemyDamageSystem",
    "InjuryEffectSystem",
    "ActionSlowHitEffectSystem",
    "ItemReceiverTrackSystem",
    "ItemTransactionRegisterSystem",
    "TimerFocusSyncSystem",
    "TimerSystem",
    "ItemTransactionSystem",
    "ConditionHintCollisionSystem",
    "BoomerangReturnSystem",
    "PlayerBattleStateTrackSystem",
    "UpgradeBuildingViewSystem",
    "PlayerTeleportTrackSystem",
    "ResourceStorageCollisionSystem",
    "WorkshopTrackSystem",
    "ExchangeBuildingTrackSystem",
    "ChoiceObjectTrackSystem",
    "ChoiceObjectActionSystem",
    "CraftBuildingUpgradeSystem",
    "CraftBuildingProduceSystem",
    "CraftStartedConditionTrackSystem",
    "CraftBuildingViewSystem",
    "ResourceGetterUpgradeSystem",
    "ResourceGetterViewSystem",
    "ResourceGetterProduceSystem",
    "TransformerViewSystem",
    "TransformerUpgradeSystem",
    "TransformerLevelConditionTrackSystem",
    "TreasureDiscoverSystem",
    "TreasureDigSystem",
    "TreasureMarkAnimateSystem",
    "ChestTrackSystem",
    "ChestRewardSystem",
    "CarryItemPickupSystem",
    "NavigatorInitializationSystem",
    "TurretSeatTimerSystem",
    "TurretInputSystem",
    "TurretSeatTrackSystem",
    "TurretSeatPreparationSystem",
    "TurretExitButtonViewSystem",
    "TurretSeatSystem",
    "TurretJoystickLockSystem",
    "TurretOperatorSystem",
    "UnitTurretOperatorSystem",
    "UnitTurretHealthSystem",
    "TurretSeatZoneSystem",
    "TurretUsageConditionTrackSystem",
    "TurretDamageSystem",
    "LethalDamageSystem",
    "ExplosiveDeathHitSystem",
    "TurretOperatorDeathSystem",
    "UnitDeathSystem",
    "ExplosiveDeathSystem",
    "KillEnemyConditionTrackSystem",
    "EnemyRespawnSystem",
    "EnemyExplosionSystem",
    "EnemyDeathAnimationSystem",
    "EnemyDeathSystem",
    "PlayerDeathSystem",
    "PlayerPreviewDestroySystem",
    "HealthRegenerationSystem",
    "PickupLoadingSystem",
    "PickupSpawnSystem",
    "PickupInstantiateSystem",
    "PickupLifetimeSystem",
    "PickupCollectTrackSystem",
    "PickupCollectSystem",
    "LocationItemCollectSystem",
    "EquipmentPickupSystem",
    "ToolPickupSystem",
    "UnitPerformPickupSystem",
    "UnitEquipmentPickupSystem",
    "PlayerPreviewEquipmentPickupSystem",
    "RemoveIsNewEquipmentSystem",
    "RemoveIsNewEquipmentInWorkshopSystem",
    "CarryItemMarkerTargetRestoreSystem",
    "CarryItemDropSystem",
    "CarryItemRequestSystem",
    "CarryItemSystem",
    "InventoryModelBackportSystem",
    "CarryItemPlacementSystem",
    "GetToTileConditionTrackSystem",
    "ResourceGatherConditionTrackSystem",
    "RescueTrackerSystem",
    "TransformerInteractionDurationConditionTrackSystem",
    "InteractionDurationProgressBarSystem",
    "TransformerItemPriceConditionTrackSystem",
    "BuildObjectConditionTrackSystem",
    "TilesBuildingConditionTrackSystem",
    "SignalConditionTrackSystem",
    "ChoiceDoneConditionTrackSystem",
    "ConditionsMetSystem",
    "InhabitantMessageSystem",
    "InhabitantHintUpdateSystem",
    "PriceBalloonConditionSystem",
    "HintBalloonConditionSystem",
    "GameCameraInitialTargetSystem",
    "PlayerLevelingTrackSystem",
    "TilePerformSystem",
    "TransformerHandlerActivationSystem",
    "AddObjectSystem",
    "ChestUnlockSystem",
    "WorkshopUnlockSystem",
    "UnlockSystem",
    "CraftBuildingUnlockSystem",
    "TeleportUnlockSystem",
    "ComicActionLoadingSystem",
    "CurrentQuestTrackSystem",
    "StageDurationSystem",
    "QuestDurationSystem",
    "CarryItemMarkerQueueSystem",
    "MarkerHintTargetSystem",
    "MarkerTargetingSystem",
    "ObjectBuiltQuestTrackSystem",
    "HomeLocationTransitionLockSystem",
    "HomeLocationTransitionLockManagementSystem",
    "CarriageMirrorSpawnSystem",
    "InhabitantLoadingMirrorSystem",
    "InhabitantSpawnMirrorSystem",
    "CarriageFetchBuildAvailabilitySystem",
    "CarriageFactoryLoadingSystem",
    "WorkshopMirrorLoadingSystem",
    "CarriageFactoryProgressSystem",
    "MirrorWorldReadySystem",
    "InhabitantAssignmentMirrorSystem",
    "CarriageFactoryProcessSystem",
};

// The flight of the ammo comes before the collision detection of the same step, and the filter for
// activation zones stands between detection and notification, so notification works on what the
// filter has already handled.
const std::vector<std::string> FixedSystems = {
    "AmmoFlightSystem",
    "FrameCollisionDetectionSystem",
    "ActivationZoneCollisionFilterSystem",
    "CollisionNotificationSystem",
};

// SaveSystem divides this list. The names containing "Serialization" and those ending in
// "SaveSystem" must not come after it, because a record written later would miss that frame's
// save. The teleport, stage position and last analytics systems follow it. A new serialization
// system therefore belongs above SaveSystem, and above DynamicObjectSerializationSystem, which has
// to stay two places before it.
const std::vector<std::string> LateSystems = {
    "MovementAnimationSystem",
    "TurretAttackAnimationSystem",
    "TurretOperatorAnimationSystem",
    "TurretTimeReloadViewSystem",
    "TurretRepairingViewSystem",
    "TurretInputZoneViewSystem",
    "TurretTransitionAnimationSystem",
    "TurretOperatorViewSystem",
    "TurretCameraTrackingSystem",
    "TurretCameraTransitionSystem",
    "TurretAnalyticsSystem",
    "CarriageFetchUpgradeAvailabilitySystem",
    "CarriageMirrorConditionsAggregatorSystem",
    "WorkshopExplorationViewSystem",
    "HomeButtonViewSystem",
    "ResourceContainerAnimationSystem",
    "ResourceContainerLockSystem",
    "ResourceContainerViewSystem",
    "UnitAnimationsSyncSystem",
    "CarryItemViewSystem",
    "CarryItemAnimationSystem",
    "InteractionAnimationSystem",
    "ComicsFadeSystem",
    "ComicsSystem",
    "PerformAnimationSystem",
    "InhabitantAnimationSystem",
    "FlyToAnimationSystem",
    "ItemTransactionViewSystem",
    "TransitionAnimationSystem",
    "PickupDropFinalizeSystem",
    "PickupCollectFinalizeSystem",
    "LocationItemCollectFinalizeSystem",
    "PickupVFXSystem",
    "NavigatorPickupSystem",
    "ChestRemoveSystem",
    "ShootingAnimationSystem",
    "UnitAttackAnimationSystem",
    "HealthAnimationSystem",
    "StorageInputCompleteSystem",
    "LoadingCompleteTrackSystem",
    "UnitHealthBarStateSystem",
    "UnitLevelStateSystem",
    "UnitCanvasSystem",
    "EntityCanvasPositioningSystem",
    "PlayerLevelingViewSystem",
    "AmmoOverrideEffectsSystem",
    "AmmoDestroyEffectSystem",
    "UnitDecaySystem",
    "TreasureMarkDestroySystem",
    "UpgradeBuildingAnimationSystem",
    "ShowMeRequestSystem",
    "ChestAnimationSystem",
    "SpawnPointViewSystem",
    "SpawnPointDestroySystem",
    "WorldObjectActivateSystem",
    "TileBuildingZoneViewSystem",
    "HintSystem",
    "ConditionHintSystem",
    "UpgradeToolHintCollisionSystem",
    "UpgradeToolHintSystem",
    "ContextBalloonSystem",
    "AttackVisualSystem",
    "HudNotificationSystem",
    "WorkshopRepairingViewSystem",
    "ItemReceiverViewSystem",
    "WorkshopWindowSystem",
    "ExchangeWindowSystem",
    "PlayerMenuWindowSystem",
    "ToolHUDViewSystem",
    "ZoomButtonSystem",
    "SkillVfxSystem",
    "RemoveOverrideEffectSystem",
    "ResourcesViewSystem",
    "PlayerAttackFeedbackSystem",
    "PlayerDamageFeedbackSystem",
    "CarryItemFeedbackSystem",
    "HapticFeedbackSystem",
    "AudioFeedbackSystem",
    "HandlerSerializationSystem",
    "WorkshopCarriageMasterSaveSystem",
    "PlayerCarryItemSerializationSystem",
    "PlayerSerializationSystem",
    "CarriageHandlerSerializationSystem",
    "HomeLocationConditionSerializationSystem",
    "InhabitantSerializationSystem",
    "CarryItemSerializationSystem",
    "ShowMeObjectSerializationSystem",
    "CraftBuildingSerializationSystem",
    "TreasureMarkSerializationSystem",
    "TransformerBuildingSerializationSystem",
    "TeleportSerializationSystem",
    "ResourceGetterSerializationSystem",
    "TurretSerializationSystem",
    "SpawnPointSerializationSystem",
    "NavigatorSerializationSystem",
    "PickupSerializationSystem",
    "TileSerializationSystem",
    "WorkshopSerializationSystem",
    "ChestSerializationSystem",
    "ResourceContainerSerializationSystem",
    "ChoiceObjectSerializationSystem",
    "AddInhabitantHomeSystem",
    "ItemTransactionSerializationSystem",
    "DynamicObjectSerializationSystem",
    "DisposedWorldObjectSerializationSystem",
    "SaveSystem",
    "PlayerTeleportSystem",
    "TeleportArrivalSystem",
    "TeleportDepartureSystem",
    "PlayerStagePositionSystem",
    "PlayerEquipmentAnalyticsSystem",
    "WorkshopUpgradeAnalyticsSystem",
    "RespawnAnalyticsSystem",
    "BattleAnalyticsSystem",
};

// The first five entries are checked on their own as well: they have to stay at the front and in
// this order. GameObjectActivationSystem closes the phase, behind the systems that destroy units,
// game objects and transforms.
const std::vector<std::string> CleanupSystems = {
    "LuckyShotCleanupSystem",
    "HitDamageRegistryCleanupSystem",
    "GunRegistryCleanupSystem",
    "AmmoRegistryCleanupSystem",
    "HitCleanupSystem",
    "PickupDespawnSystem",
    "PlayerDeathCleanupSystem",
    "DynamicObjectsCleanupSystem",
    "UnitDestroySystem",
    "GameObjectDestroyCleanupSystem",
    "ChestCleanupSystem",
    "TurretTimeReloadCleanupSystem",
    "TurretPriceReloadCleanupSystem",
    "InhabitantCleanupSystem",
    "InhabitantMessageCleanupSystem",
    "ProgressBarCleanupSystem",
    "TransformDestroySystem",
    "DestroyWorldObjectEntityCleanupSystem",
    "InteractionCleanupSystem",
    "GameObjectActivationSystem",
};

// The class names of a group list, in order.
template <class T>
std::vector<std::string> Names(const std::vector<std::shared_ptr<T>>& systems) {
    // A template because the phases of a group keep their systems in differently typed lists; the
    // result is plain text, so the tests can compare one phase like another.
    std::vector<std::string> names;
    for (const auto& system : systems) {
        // typeid on the dereferenced pointer gives the class of the object itself, not that of the
        // interface it is listed under. A null entry in the list would throw std::bad_typeid here.
        names.push_back(Kestrel::ShortTypeName(typeid(*system)));
    }
    return names;
}

// Whether `bound` lists systems of `order` only, each once, in that order.
bool FollowsOrder(const std::vector<std::string>& bound, const std::vector<std::string>& order) {
    // The index moves forward and never back, which is what enforces the order. With the order A,
    // B, C, the list A, C passes: A matches at 0, the index goes to 1, skips B and matches C at 2.
    // The list C, A fails, since after C the index is 3 and A can no longer be found. An empty
    // list passes.
    std::size_t next = 0;
    for (const std::string& name : bound) {
        while (next < order.size() && order[next] != name) {
            ++next;
        }
        if (next == order.size()) {
            return false;
        }
        // Steps past the match, so one entry of the order cannot serve two names: A, A fails
        // against A, B, C.
        ++next;
    }
    return true;
}

// The place of `name` in `list`; the list's size when it is not there.
std::size_t PlaceOf(const std::vector<std::string>& list, const std::string& name) {
    // A name that is absent gets a place behind all those present, so a comparison with "greater
    // than" does not show that the name exists. Callers that subtract from the place or index with
    // it assert first that it is below the list's size.
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), name) - list.begin());
}

// The world as the stage sees it, keeping every group pushed into it.
class PushRecordingWorld final : public Ecs::ICobbleWorld {
public:
    // Weak: the groups' systems hold the world, and so this.
    struct Pushes {
        // Kept in a struct of its own so that the test and the recorder share it: the test creates
        // it before Boot and still holds it after the container has built the recorder. A group
        // that has died in the meantime locks to null, so readers have to check each entry.
        std::vector<std::weak_ptr<Ecs::Systems::WorldSystemGroup>> groups;
    };
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<Pushes>>;
    // The container supplies the arguments in the order of the Dependencies list above: first the
    // world being decorated, then the record. The two have to be changed together. In the
    // initializers the names inside the parentheses are the parameters, not the members of the
    // same name.
    PushRecordingWorld(std::shared_ptr<Ecs::ICobbleWorld> inner, std::shared_ptr<Pushes> pushes)
        : inner(std::move(inner)), pushes(std::move(pushes)) {}

    // The group is noted before it is passed on, so the record follows the order of the pushes and
    // includes a group whose push fails further down. Pop and remove leave the record alone: it
    // tells what was ever pushed, not what is active now.
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>& group) override {
        pushes->groups.push_back(group);
        inner->PushSystems(group);
    }
    void PopSystems() override { inner->PopSystems(); }
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>& group) override {
        inner->RemoveSystems(group);
    }
    Kestrel::Ecs::World& Get() override { return inner->Get(); }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override {
        return inner->GetPlayerTransform();
    }
    bool IsWorldReady() override { return inner->IsWorldReady(); }
    // The fixture's destructor disposes the world it resolves from the container, which is this
    // recorder when one is installed. Without the forwarding the real world would stay undisposed.
    void Dispose() override { inner->Dispose(); }

private:
    std::shared_ptr<Ecs::ICobbleWorld> inner;
    std::shared_ptr<Pushes> pushes;
};

// Loads stage scenes from the pack's content and builds each one's scene context below the given
// container before its objects wake, as the boot scene's context runner does for the stages.
class PackSceneLoader final : public App::ISceneLoader {
public:
    // The runtime is held by reference and has to outlive the loader. The fixture ensures this by
    // declaring the engine before the scenes.
    PackSceneLoader(Kestrel::Engine::Runtime& runtime,
                    std::shared_ptr<Kestrel::Content::IContentSystem> content)
        : runtime(runtime), content(std::move(content)) {}

    Kestrel::Task<Kestrel::Content::SceneInstance> LoadSceneAsync(
        const Kestrel::Engine::AssetReference& reference, std::shared_ptr<Ui::ILoadingProgress>,
        Kestrel::CancellationToken token) override {
        auto& scenes = runtime.GetSceneManager();
        // Subscribed before the load starts, because the contexts have to be built before the
        // scene's objects wake. The handler does not ask which scene it is given, so the loader
        // expects one load at a time; with two overlapping loads a scene would be built by both
        // handlers.
        auto subscription =
            scenes.BeforeSceneAwake().Add([this](Kestrel::Engine::Scene scene) { Build(scene); });
        auto handle = content->LoadSceneAsync(reference.RuntimeKey(),
                                              Kestrel::Content::LoadSceneMode::Additive, true, 100);
        // The lambda keeps its own copy of the handle, and both live in the coroutine's frame, so
        // they remain valid across the frames the wait takes. Those frames have to be run by the
        // test, which the fixture's Frames does.
        const auto done = [handle] { return handle.IsDone(); };
        co_await Kestrel::WaitUntil(done, token);
        // Removed before the result is examined, so a load that ended in an error does not leave
        // its handler behind for the next scene.
        scenes.BeforeSceneAwake().Remove(subscription);
        // Rethrowing moves the content failure into this task, and from there to the command
        // awaiting it. The original exception object is kept, with the inner failures that
        // DescribeWithCauses later unfolds.
        if (handle.OperationException()) {
            std::rethrow_exception(handle.OperationException());
        }
        // The handle's result is untyped; the cast demands exactly a SceneInstance and throws
        // std::bad_any_cast for anything else.
        co_return std::any_cast<Kestrel::Content::SceneInstance>(handle.Result());
    }
    Kestrel::Task<> UnloadSceneAsync(Kestrel::Content::SceneInstance scene,
                                     std::shared_ptr<Ui::ILoadingProgress>,
                                     Kestrel::CancellationToken token) override {
        auto handle = content->UnloadSceneAsync(scene);
        const auto done = [handle] { return handle.IsDone(); };
        co_await Kestrel::WaitUntil(done, token);
    }

    // Boot sets this as its last step, and loading a stage before that would install the scene
    // contexts under a null parent. The container in turn holds this loader as a bound instance,
    // so the two own each other until the fixture's destructor resets this pointer.
    std::shared_ptr<Kestrel::Di::Container> parent;
    // Plain pointers to components owned by their scenes, in the order they were built. The
    // fixture's destructor uses them for the teardown while the engine, and with it the scene
    // objects, still exists.
    std::vector<Kestrel::Engine::SceneContext*> contexts;

private:
    void Build(const Kestrel::Engine::Scene& scene) {
        // All roots of the scene are searched, and each root may hold several contexts or none. A
        // context goes through three steps in order.
        for (auto* root : scene.GetRootGameObjects()) {
            for (auto* context : root->GetComponentsInChildren<Kestrel::Engine::SceneContext>(true)) {
                // Install comes first because it puts the context below the parent container, and
                // the next line already uses the context's own container. The scene's objects are
                // injected before Start, so whatever starts there finds their dependencies in
                // place.
                context->Install(runtime, parent.get(), scene);
                context->GetContainer()->Inject(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(scene));
                context->Start(runtime.Loop());
                contexts.push_back(context);
            }
        }
    }

    Kestrel::Engine::Runtime& runtime;
    std::shared_ptr<Kestrel::Content::IContentSystem> content;
};

// A content failure with the failures under it, so a broken stage scene names its cause.
std::string DescribeWithCauses(std::exception_ptr error) {
    // Works its way down a chain of failures by calling itself. A content failure that wraps a
    // second one, which wraps a runtime error, gives three parts: the outer text, then two lines
    // starting with "caused by". An exception of another type, or a content failure without an
    // inner one, ends the chain.
    std::string text = Kestrel::Engine::DescribeException(error);
    try {
        // Rethrown just to reach the typed object, since an exception_ptr cannot be inspected
        // directly. The pointer must hold an exception: std::rethrow_exception requires a non-null
        // one. The catch-all below swallows the other types, whose text is already in place.
        std::rethrow_exception(error);
    } catch (const Kestrel::Content::OperationException& failure) {
        if (failure.InnerException()) {
            text += "\n  caused by " + DescribeWithCauses(failure.InnerException());
        }
    } catch (...) {
    }
    return text;
}

// The pack's first exploration stage, loaded and readied through the stage loader of the
// gameplay installer, with the services of later subsystems as doubles.
class ExplorationStageTest : public ::testing::Test {
protected:
    // The pack's scenes name components of every subsystem: register what the player does.
    ExplorationStageTest() {
        Player::RegisterComponents();
        // The engine is a member, so it is fully constructed before this body runs. Boot later
        // asks the runtime for its editor data and looks up the stage, the player and the settings
        // there.
        Player::SetBootEditorData(engine.runtime, COBBLETON_ASSETS_DIR);
    }
    // The order runs from the inside out. Cancelling the session first lets pending work end, the
    // scene contexts go before the container they hang below, and the world is disposed while the
    // container can still resolve it. A test whose Boot failed early has no container, hence the
    // check.
    ~ExplorationStageTest() override {
        session.Cancel();
        for (auto* context : scenes->contexts) {
            context->Teardown();
        }
        if (main) {
            // TryResolve rather than Resolve: when Boot stopped before the installer ran, a world
            // may not be bound, and the destructor has to get through that case as well.
            if (auto world = main->TryResolve<Ecs::ICobbleWorld>()) {
                world->Dispose();
            }
            main->Teardown();
        }
        // Breaks the ownership cycle: the container holds the scene loader as a bound instance and
        // the loader holds the container. Without this reset neither would be freed.
        scenes->parent.reset();
    }

    // The condition is tested before each frame, so one that already holds costs no frame.
    // Reaching the limit is not reported here: the loop simply ends after 200 frames by default,
    // and the caller has to assert that the awaited thing happened.
    void Frames(const std::function<bool()>& until, int limit = 200) {
        for (int i = 0; i < limit && !until(); ++i) {
            engine.RunFrame();
        }
    }

    // Builds everything up to a started container, without loading a stage. A fatal assertion
    // leaves this function but not the test that called it. The container is created after the
    // checks on the content and the stage, so it is still null when one of them fails; that is
    // what the callers' null checks on it detect.
    void Boot() {
        auto boot = App::BootContentAsync(content, engine.runtime, {});
        Frames([&boot] { return boot.IsCompleted(); });
        ASSERT_TRUE(boot.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(boot.Exception());
        // The cast gives null when the editor data is missing or cannot serve data assets; both
        // end at the next assertion instead of at the lookup.
        auto* source = dynamic_cast<Kestrel::IDataAssetSource*>(engine.runtime.GetAssets().EditorData());
        ASSERT_NE(source, nullptr);
        stage = std::dynamic_pointer_cast<Stages::StageDataModel>(source->FindModel("LOC_1"));
        ASSERT_NE(stage, nullptr);

        main = Kestrel::Di::Container::Create();
        main->SetObjectModel(std::make_shared<Kestrel::Engine::EngineObjectModel>(engine.runtime));
        // Tests have to set the record before calling Boot. It is bound first because the recorder
        // asks for it as a dependency. The decoration is registered before anything resolves the
        // world, so consumers get the recorder and their pushes pass through it.
        if (pushes) {
            main->Bind<PushRecordingWorld::Pushes>().FromInstance(pushes);
            main->Decorate<Ecs::ICobbleWorld>().With<PushRecordingWorld>();
        }
        // The token is bound under an id, so consumers ask for the session's token by name.
        // Cancelling the session in the destructor reaches those who took it from here.
        main->Bind<CancellationToken>().WithId(CancellationTokenIds::Session).FromInstance(session.Token());
        // The storage writes below the temporary save folder, where the first test later looks for
        // stages/LOC_1.json.
        main->Bind<Kestrel::IDataStorage>().FromInstance(save.OpenStorage());
        main->Bind<App::ISceneLoader>().FromInstance(scenes);
        // The fake is bound as the factory itself and kept in the fixture, so a test can end the
        // comic by completing its task.
        main->Bind<Content::ComicsAwaiter::IFactory>().FromInstance(comics);
        main->Bind<Content::ComicsSceneController>().AsSingle();
        main->Bind<Ui::ILoadingUIController>().FromInstance(loading);
        main->Bind<Analytics::IAnalyticEventsSender>().FromInstance(
            std::make_shared<QuietAnalyticEventsSender>());
        main->Bind<Quest::IQuestService>().FromInstance(std::make_shared<QuietQuestService>());
        // One recorder stands behind both the music and the ambience interface, and it writes to
        // the journal that the loading screen and the comics also use, so their entries share one
        // sequence.
        main->Bind<Audio::IMusicPlayer>().FromInstance(music);
        main->Bind<Audio::IAmbienceController>().FromInstance(music);
        main->Bind<Kestrel::IFocusService>().FromInstance(std::make_shared<StillFocus>());
        main->Bind<Kestrel::Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<RecordingAnalyticsService>(steps));
        main->Bind<App::ILogger>().FromInstance(std::make_shared<QuietGameLogger>());
        main->Bind<App::ILocationLogger>().FromInstance(std::make_shared<QuietLocationLogger>());
        main->Bind<App::ISnapshotService>().FromInstance(std::make_shared<NoSnapshots>());
        main->Bind<App::IReloadingLocker>().To<FreeReloadingLock>().AsSingle();
        main->Bind<Quest::IHintService>().To<Quest::InertHintService>().AsSingle();
        main->Bind<Kestrel::IAssetLoader>().To<NoAssets>().AsSingle();
        main->Bind<Kestrel::IUiCamera>().To<NoUiCamera>().AsSingle();
        main->Bind<Helpers::IVersionCodeProvider>().To<FixedVersionCode>().AsSingle();
        main->Bind<Kestrel::DoorKeeper>().AsSingle();
        main->Bind<Kestrel::Input::ControlsMap>().AsSingle();
        main->Bind<Ui::IScreenFade>().To<NoFade>().AsSingle();
        main->Bind<Camera::IGameCameraController>().To<Camera::GameCameraController>().AsSingle();
        // The stage's camera rig registers with the world camera's brain.
        auto& brain = Kestrel::Engine::GameObject::Create("World Camera").AddComponent<Kestrel::VCam::CameraBrain>();
        // The component comes back from shared_from_this as a base pointer. A static cast is
        // enough because the line above created it with exactly this type.
        main->Bind<Kestrel::VCam::CameraBrain>().FromInstance(
            std::static_pointer_cast<Kestrel::VCam::CameraBrain>(brain.shared_from_this()));
        main->BindInterfacesTo<FlatCameraUtility, Kestrel::ICameraUtility, Kestrel::ICameraRectTransformUtility>()
            .AsSingle();
        main->Bind<Items::InventoryModel>().FromInstance(std::make_shared<Items::InventoryModel>());
        // The HUD's backpack counter reads it.
        main->Bind<Items::BackpackModel>().AsSingle();
        // Holds the stage found above, the player's unit and default pickup settings. The stage is
        // the same object that the asset source returned, so the fixture's pointer and the
        // repository's refer to one model.
        auto models = std::make_shared<App::ModelsRepository>();
        models->AddModel(stage);
        models->AddModel(std::dynamic_pointer_cast<App::BaseDataModel>(source->FindModel("UNIT_PLAYER_NEW")));
        models->AddSetting(std::make_shared<Items::PickupSystemSettings>());
        main->Bind<App::IModelsRepository>().FromInstance(models);
        Stages::GameplayInstaller gameplay;
        // The installer takes its start stage and player state from its fields, so both have to be
        // filled in before the install. The state is asserted because the cast yields null for a
        // missing or differently typed asset.
        gameplay.startStageId = "LOC_1";
        gameplay.playerUnitState =
            std::dynamic_pointer_cast<Units::PlayerUnitDataState>(source->LoadSettings("UNIT_PLAYER_STATE"));
        ASSERT_NE(gameplay.playerUnitState, nullptr);
        main->Install(gameplay);
        // The flag is read once, here, so a test has to set it before Boot. Without it the
        // container has no map service and the other tests do not depend on the map's settings.
        if (withMap) {
            Stages::MapInstaller map;
            map.mapSettings = std::dynamic_pointer_cast<Stages::MapSettings>(source->LoadSettings("Settings/MapSettings"));
            ASSERT_NE(map.mapSettings, nullptr);
            main->Install(map);
        }
        // Comes after the bindings and installers, since Start may already resolve what they
        // provide. The container is driven by the harness's frame loop, the one RunFrame steps.
        main->Start(&engine.frames.loop);
        scenes->parent = main;
    }

    // Loads LOC_1 through the stage command, as the boot does.
    void LoadTheFirstStage() {
        // Stops the test when Boot failed. The assertions inside Boot return from Boot alone, so
        // execution does reach this point with a null container.
        ASSERT_NE(main, nullptr);
        auto load = main->Resolve<Stages::LoadStageCommand::Factory>()
                        ->Create(FirstStage)
                        ->ExecuteAsync(session.Token());
        // The command advances while frames run. After the limit of 200 the next assertion fails,
        // so an endless load shows up as a test failure.
        Frames([&load] { return load.IsCompleted(); });
        // The failure of a stage scene is usually wrapped, so the whole chain of causes is
        // printed. The message is built when the assertion fails, not on success.
        ASSERT_TRUE(load.IsCompletedSuccessfully()) << DescribeWithCauses(load.Exception());
    }
    // And readies it.
    void LoadAndReadyTheFirstStage() {
        // A fatal failure in a called function ends that function alone; the macro turns it into
        // an end of this one too, so a stage that was not loaded is never readied.
        ASSERT_NO_FATAL_FAILURE(LoadTheFirstStage());
        // The stage starts with its intro comic: here it ends as soon as it plays.
        comics->playing.TrySetResult();
        // Kept in the fixture, unlike the load command, because the comic's task is read from it
        // after this function has returned.
        readyCommand = main->Resolve<Stages::ReadyStageCommand::Factory>()->Create(FirstStage);
        auto ready = readyCommand->ExecuteAsync(session.Token());
        Frames([&ready] { return ready.IsCompleted(); });
        ASSERT_TRUE(ready.IsCompletedSuccessfully()) << Kestrel::Engine::DescribeException(ready.Exception());
    }

    // The members are initialized from top to bottom, and the order matters: the engine and the
    // content take this folder's path, the scene loader takes the engine and the content, and the
    // fakes take the journal. On destruction the order is reversed, so the folder goes after the
    // engine that uses it.
    Kestrel::Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{
        Kestrel::Engine::RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path()}};
    std::shared_ptr<Kestrel::Content::ContentSystem> content =
        std::make_shared<Kestrel::Content::ContentSystem>(
            engine.frames.loop,
            Kestrel::Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, data.Path() / "content", 0}, nullptr,
            std::make_shared<Kestrel::Engine::EngineSceneLoader>(engine.runtime));
    SaveFolder save;
    Journal journal;
    std::vector<std::string> steps;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<PackSceneLoader> scenes = std::make_shared<PackSceneLoader>(engine.runtime, content);
    std::shared_ptr<FakeComics> comics = std::make_shared<FakeComics>(journal);
    std::shared_ptr<FakeLoadingUI> loading = std::make_shared<FakeLoadingUI>(journal);
    std::shared_ptr<RecordingMusic> music = std::make_shared<RecordingMusic>(journal);
    std::shared_ptr<Stages::StageDataModel> stage;
    std::shared_ptr<Kestrel::Di::Container> main;
    // Binds the map service as the main scene does.
    bool withMap = false;
    // Keeps the groups pushed into the world, when set before Boot.
    std::shared_ptr<PushRecordingWorld::Pushes> pushes;
    // Null until the stage has been readied through LoadAndReadyTheFirstStage.
    std::shared_ptr<Stages::ReadyStageCommand> readyCommand;
    const Stages::StageEntry FirstStage{"LOC_1", Stages::EntryPoint::Default};
};

// Goes through a full load and ready, then checks the world from three sides: the components on
// the entities, the registry and runtime database that index them, and the file that a focus loss
// writes.
TEST_F(ExplorationStageTest, ThePacksFirstStageLoadsItsTeleportsFromOneTemplateAndSavesItsState) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(LoadAndReadyTheFirstStage());
    EXPECT_TRUE(readyCommand->PlayingComicsTask().IsCompletedSuccessfully());

    auto world = main->Resolve<Ecs::ICobbleWorld>();
    EXPECT_TRUE(world->IsWorldReady());
    Kestrel::Ecs::World& ecs = world->Get();
    EXPECT_FALSE(ecs.Filter().With<Ecs::Initialization::LoadingCompleteFlag>().Build().IsEmpty());
    std::vector<std::string> teleports;
    // Filters give the entities in an order the test does not rely on, so the texts are collected
    // and sorted. They are kept in a vector and not a set because two teleports share an id and a
    // destination, and both have to be counted.
    auto& spawned = ecs.Filter().With<Stages::TeleportComponent>().Build();
    for (Kestrel::Ecs::Entity entity : spawned) {
        const auto& teleport = ecs.GetStash<Stages::TeleportComponent>().Get(entity);
        teleports.push_back(teleport.id + " to " + teleport.destination.id);
    }
    std::sort(teleports.begin(), teleports.end());
    // The expected order follows the character codes: a space sorts before an underscore, so
    // "TELEPORT_LOC_1 to" comes before "TELEPORT_LOC_1_HOME".
    EXPECT_EQ(teleports, (std::vector<std::string>{"TELEPORT_LOC_1 to LOC_1", "TELEPORT_LOC_1 to LOC_1",
                                                   "TELEPORT_LOC_1_HOME to LOC_HOME", "TELEPORT_LOC_1_WOOD to LOC_1"}));
    // Those without conditions unlock once active, and a condition-less handler writes no entry; the
    // wood teleport waits for its wood.
    std::vector<std::string> locked;
    // The second condition narrows the four teleports to those still locked. Comparing the whole
    // list shows two things at once: the wood teleport is locked and the other three are not.
    for (Kestrel::Ecs::Entity entity :
         ecs.Filter().With<Stages::TeleportComponent>().With<Ecs::Actions::IsLocked>().Build()) {
        locked.push_back(ecs.GetStash<Stages::TeleportComponent>().Get(entity).id);
    }
    EXPECT_EQ(locked, (std::vector<std::string>{"TELEPORT_LOC_1_WOOD"}));
    // The two trees and the oak stand full.
    std::vector<std::string> trees;
    for (Kestrel::Ecs::Entity entity : ecs.Filter().With<Items::ResourceContainerComponent>().Build()) {
        const auto& tree = ecs.GetStash<Items::ResourceContainerComponent>().Get(entity);
        EXPECT_EQ(tree.stage, 0);
        // The oak has two stages and the other trees three, so the expected size depends on the
        // id. The stage index 0 checked above is the full state in both cases.
        EXPECT_EQ(tree.stages.size(), tree.id == "RC_OAK" ? 2u : 3u);
        trees.push_back(tree.id);
    }
    std::sort(trees.begin(), trees.end());
    EXPECT_EQ(trees, (std::vector<std::string>{"RC_OAK", "RC_TREE", "RC_TREE"}));
    const std::vector<Kestrel::Ecs::Entity>* listed = nullptr;
    // The registry hands out a pointer to its own list, not a copy, so it is good for reading here
    // but must not be kept beyond changes to the registry. The size of 2 matches the two entities
    // above that share this id.
    ASSERT_TRUE(main->Resolve<Stages::IWorldObjectRegistry>()->TryGet("TELEPORT_LOC_1", listed));
    EXPECT_EQ(listed->size(), 2u);
    EXPECT_TRUE(main->Resolve<Ecs::Database::IRuntimeDatabase>()->Has("TELEPORT_LOC_1"));

    // The focus loss saves every cached chunk.
    engine.events.Enqueue(Kestrel::Engine::FocusEvent{false});
    // The event just queued is handled while a frame runs. One frame is all the save gets, so the
    // file has to be on disk when this returns.
    engine.RunFrame();
    const auto file = save.Folder() / "stages" / "LOC_1.json";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Looks for the quoted word alone, so the check survives a changed layout or field order in
    // the file.
    EXPECT_NE(text.str().find("\"exploration\""), std::string::npos) << text.str();
}

// Resolves the exploration group from a sub container, without loading a scene, and compares its
// phases with the lists above. The bindings that a stage scene would add are made by hand first.
// After the full comparison, smaller checks name the relations that matter, so a deliberate change
// of a list still has to respect them.
TEST_F(ExplorationStageTest, TheStageGroupHoldsItsSystemsInTheirPhasesAndOrder) {
    Boot();
    ASSERT_NE(main, nullptr);
    // The bindings made here stay in the sub container, which is torn down at the end; the main
    // container remains as Boot left it.
    auto stageContainer = main->CreateSubContainer();
    // The stage's installer binds the randomizer that the battle systems roll with.
    stageContainer->Bind<Ecs::Randomizer::IRandomizer>().To<Ecs::Randomizer::EngineRandom>().AsSingle();
    // And the drop points of dynamic objects.
    stageContainer->BindInstance(std::make_shared<Ecs::Randomizer::PositionRandomizer>());
    // And the items' skin pool, which the stage's pickup installer binds.
    stageContainer->Bind<Items::ResourceSkinPoolManager>()
        .FromMethod([](Kestrel::Di::InjectContext& context) {
            return std::make_shared<Items::ResourceSkinPoolManager>(context.Resolve<Kestrel::Di::Instantiator>(),
                                                                    Kestrel::Di::MemoryPoolSettings{1, 1}, nullptr);
        })
        .AsSingle();
    // Every actions factory built below the stage container asks for the asset loader: counted.
    int actionFactoriesBuilt = 0;
    // Has to be transient: a single instance would call this method once, and the counter would
    // stop at 1 however many factories were built. The counter is captured by reference, so it has
    // to live as long as the container may resolve the loader.
    stageContainer->Bind<Kestrel::IAssetLoader>()
        .FromMethod([&actionFactoriesBuilt](Kestrel::Di::InjectContext& context) {
            // Counts a request only when the one asking is an actions factory. Other consumers get
            // their loader from the same method without changing the count.
            actionFactoriesBuilt +=
                context.Consumer() == Kestrel::Di::TypeOf<Ecs::Actions::ActionsFactory>() ? 1 : 0;
            return std::make_shared<NoAssets>();
        })
        .AsTransient();
    // The settings are default objects. Their values do not matter to this test; what counts is
    // that each is a distinct instance, so the checks below can tell whether the container returns
    // exactly the one put in.
    auto settings = std::make_shared<Stages::ExplorationWorldSystemSettings>();
    settings->unitSettings = std::make_shared<Units::UnitSettings>();
    settings->treasureSettings = std::make_shared<Content::TreasureSettings>();
    settings->carryItemSettings = std::make_shared<Items::CarryItemSettings>();
    settings->itemTransactionSettings = std::make_shared<Items::ItemTransactionSettings>();
    settings->homeSettings = std::make_shared<Home::HomeSettings>();
    settings->inventorySettings = std::make_shared<Items::InventorySettings>();
    settings->performSystemSettings = std::make_shared<Units::PerformSystemSettings>();
    settings->resourceContainerSettings = std::make_shared<Items::ResourceContainerSettings>();
    settings->interactAnimationSettings = std::make_shared<Units::InteractAnimationSettings>();
    settings->upgradeBuildingLocalizationSettings =
        std::make_shared<Buildings::UpgradeBuildingLocalizationSettings>();
    stageContainer->Install<Stages::ExplorationWorldSystemsInstaller>(settings);
    // The stage's own actions factory first: what the group builds beyond it is private to it.
    ASSERT_NE(stageContainer->Resolve<Ecs::Actions::ActionsFactory>(), nullptr);
    // Fixes the starting point: one factory exists before the group is resolved. The 2 expected
    // after that then means that building the group made exactly one more.
    ASSERT_EQ(actionFactoriesBuilt, 1);
    // Resolved by id, because groups of the same type are told apart by it. This is also the
    // moment at which the systems, and what they depend on, are built.
    const auto group = stageContainer->Resolve<Ecs::Systems::WorldSystemGroup>(Ecs::SystemGroupIds::Stage);
    ASSERT_EQ(group->id, Ecs::SystemGroupIds::Stage);
    EXPECT_EQ(actionFactoriesBuilt, 2) << "the transformer spawn system's own actions factory";
    // The first settings group is the stage's, each the given instance; the second is the group's own.
    EXPECT_EQ(stageContainer->Resolve<Units::UnitSettings>(), settings->unitSettings);
    // Comparing shared pointers compares addresses, so a copy with equal values would fail.
    EXPECT_EQ(stageContainer->Resolve<Content::TreasureSettings>(), settings->treasureSettings);
    EXPECT_EQ(stageContainer->Resolve<Items::CarryItemSettings>(), settings->carryItemSettings);
    EXPECT_EQ(stageContainer->Resolve<Items::ItemTransactionSettings>(), settings->itemTransactionSettings);
    EXPECT_EQ(stageContainer->Resolve<Home::HomeSettings>(), settings->homeSettings);
    // For these five the container has to answer null. They reach the group's systems all the
    // same, but are not offered to the rest of the stage; a binding that leaked into the stage
    // container would make one of these checks fail.
    EXPECT_EQ(stageContainer->TryResolve<Items::InventorySettings>(), nullptr);
    EXPECT_EQ(stageContainer->TryResolve<Units::PerformSystemSettings>(), nullptr);
    EXPECT_EQ(stageContainer->TryResolve<Items::ResourceContainerSettings>(), nullptr);
    EXPECT_EQ(stageContainer->TryResolve<Units::InteractAnimationSettings>(), nullptr);
    EXPECT_EQ(stageContainer->TryResolve<Buildings::UpgradeBuildingLocalizationSettings>(), nullptr);

    struct Phase {
        const char* name;
        std::vector<std::string> bound;
        // A reference, because the expected lists live as long as the program. The bound names are
        // held by value instead, since Names returns a temporary.
        const std::vector<std::string>& order;
    };
    const std::vector<Phase> phases = {
        {"initializers", Names(group->initializers), Initializers},
        {"update", Names(group->systems), UpdateSystems},
        {"fixed", Names(group->fixedSystems), FixedSystems},
        {"late", Names(group->lateSystems), LateSystems},
        {"cleanup", Names(group->cleanupSystems), CleanupSystems},
    };
    // EXPECT rather than ASSERT, so one run reports the differences of all five phases, each with
    // its name.
    for (const Phase& phase : phases) {
        EXPECT_EQ(phase.bound, phase.order) << phase.name;
    }
    // The order facts the stage's features rely on.
    const auto& update = phases[1].bound;
    // The indexes follow the order of the table above: 1 is update, 3 is late and 4 is cleanup.
    // Reordering the table would silently point these at another phase.
    const auto& late = phases[3].bound;
    const auto& cleanup = phases[4].bound;
    // The roles are turned round compared with a check of the group against a full list: the short
    // list of required names comes first, the real phase second. Other systems may stand in
    // between, but the named ones must all be present and in this order.
    EXPECT_TRUE(FollowsOrder(
        {"TileLoadingSystem", "TileParentSystem", "DynamicObjectsLoadingSystem", "SkinRestoreSystem",
         "ComicsLoadingSystem", "ItemTransactionLoadingSystem", "ItemTransactionRestoreSystem",
         "ItemTemplateRequestSystem", "ShowMeObjectSpawnSystem", "TransformerSpawnSystem",
         "PlayerLoadingSystem", "PlayerRespawnSystem", "PlayerSpawnSystem"},
        update));
    // With ConditionsMetSystem at place p, the block before it takes the places p - 10 to p - 1,
    // from GetToTileConditionTrackSystem to ChoiceDoneConditionTrackSystem. The assertion comes
    // first because places are unsigned and the arithmetic needs a real one.
    const std::size_t conditionsMet = PlaceOf(update, "ConditionsMetSystem");
    ASSERT_LT(conditionsMet, update.size());
    EXPECT_EQ(PlaceOf(update, "GetToTileConditionTrackSystem"), conditionsMet - 10)
        << "one block of trackers";
    // The unlocks come after the system that evaluates the conditions, so they can act on its
    // result in the same update. A name that is absent would also pass here, since its place is
    // the list's size; the comparison of the full list covers that case.
    for (const char* unlock : {"ChestUnlockSystem", "WorkshopUnlockSystem", "UnlockSystem",
                               "CraftBuildingUnlockSystem", "TeleportUnlockSystem"}) {
        EXPECT_GT(PlaceOf(update, unlock), conditionsMet) << unlock;
    }
    // The places run from 0 to size - 1, so size - 10 is the first of the last ten systems.
    EXPECT_EQ(PlaceOf(update, "CarriageMirrorSpawnSystem"), update.size() - 10)
        << "the mirrors close the phase";
    // Takes four neighbouring names and compares them exactly, so nothing may be inserted between
    // them. Both ends are clamped to the list: if the first name is missing, the slice is empty
    // and the check fails instead of reading past the end.
    const std::size_t balloons = PlaceOf(late, "ConditionHintSystem");
    EXPECT_EQ(std::vector<std::string>(late.begin() + static_cast<long>(std::min(balloons, late.size())),
                                       late.begin() + static_cast<long>(std::min(balloons + 4, late.size()))),
              (std::vector<std::string>{"ConditionHintSystem", "UpgradeToolHintCollisionSystem",
                                        "UpgradeToolHintSystem", "ContextBalloonSystem"}));
    // Asserted before the two lookups that follow, since an absent name would give the list's size
    // and the indexing below it would look at unrelated systems.
    const std::size_t save = PlaceOf(late, "SaveSystem");
    ASSERT_LT(save, late.size());
    EXPECT_EQ(late[save - 2], "DynamicObjectSerializationSystem");
    EXPECT_EQ(late[save - 1], "DisposedWorldObjectSerializationSystem");
    // Covers every record writer by its name, including ones added later. The ending is tested as
    // well, which takes in WorkshopCarriageMasterSaveSystem. SaveSystem itself matches too, at a
    // place equal to the save's, so the comparison allows equality.
    for (std::size_t place = 0; place < late.size(); ++place) {
        if (late[place].find("Serialization") != std::string::npos || late[place].ends_with("SaveSystem")) {
            EXPECT_LE(place, save) << late[place] << " after the save";
        }
    }
    // Arrivals and departures run when the frame's save is done, so their effects belong to a
    // later save.
    EXPECT_GT(PlaceOf(late, "TeleportArrivalSystem"), save);
    EXPECT_GT(PlaceOf(late, "TeleportDepartureSystem"), save);
    // The slice is limited to the list's size, so a phase with fewer than five systems gives a
    // failed comparison and not an iterator beyond the end.
    EXPECT_EQ(std::vector<std::string>(cleanup.begin(), cleanup.begin() + std::min<long>(5, cleanup.size())),
              (std::vector<std::string>{"LuckyShotCleanupSystem", "HitDamageRegistryCleanupSystem",
                                        "GunRegistryCleanupSystem", "AmmoRegistryCleanupSystem",
                                        "HitCleanupSystem"}))
        << "the combat registries are cleared first";
    // The stage's own systems, where the stage relies on them.
    EXPECT_TRUE(
        FollowsOrder({"TeleportSpawnSystem", "HandlerPerformSystem", "UnlockSystem", "TeleportUnlockSystem"},
                     phases[1].bound));
    // The loading flag's system runs before the records are written, and the teleports' own record
    // before the save; arrival and departure close the chain.
    EXPECT_TRUE(FollowsOrder({"LoadingCompleteTrackSystem", "TeleportSerializationSystem",
                              "DisposedWorldObjectSerializationSystem", "SaveSystem", "TeleportArrivalSystem",
                              "TeleportDepartureSystem"},
                             phases[3].bound));
    // With a single name the order says nothing, so this checks that the system is present in the
    // phase.
    EXPECT_TRUE(FollowsOrder({"DestroyWorldObjectEntityCleanupSystem"}, phases[4].bound));
    // The turrets: spawn, payments and reloads, the clip, the zone's input, the exit button's
    // pulse (a late system bound among the update systems) and the damage log; views, the record and
    // the reloads' cleanup.
    EXPECT_TRUE(FollowsOrder({"RepairSystem", "TurretSpawnSystem", "TurretStartPriceReloadSystem",
                              "TurretRepairingSystem", "TurretCompletePriceReloadSystem", "TurretTimeReloadSystem",
                              "ModificationSystem", "TurretClipSystem", "TurretOutOfAmmoGetOutSystem",
                              "TimerSystem", "TurretInputSystem", "TurretExitButtonViewSystem",
                              "TurretDamageSystem", "LethalDamageSystem"},
                             phases[1].bound));
    EXPECT_TRUE(FollowsOrder({"MovementAnimationSystem", "TurretAttackAnimationSystem", "TurretTimeReloadViewSystem",
                              "TurretRepairingViewSystem", "TurretInputZoneViewSystem", "TeleportSerializationSystem",
                              "TurretSerializationSystem", "SaveSystem"},
                             phases[3].bound));
    EXPECT_TRUE(FollowsOrder({"TurretTimeReloadCleanupSystem", "TurretPriceReloadCleanupSystem"}, phases[4].bound));
    stageContainer->Teardown();
}

}  // namespace
}  // namespace Cobbleton::Testing

namespace Cobbleton::Testing {
namespace {

using namespace Stages;

TEST_F(ExplorationStageTest, ThePacksFirstStagePushesTheWholeListNamingItsTenSettings) {
    // Has to come before Boot, which installs the recorder only when this is set. Afterwards it
    // would be too late to see the stage's push.
    pushes = std::make_shared<PushRecordingWorld::Pushes>();
    Boot();
    ASSERT_NO_FATAL_FAILURE(LoadAndReadyTheFirstStage());

    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
    // The record holds every group pushed during the load, not just the stage's, and holds them
    // weakly. An expired one locks to null and is skipped. Because the variable has to be null at
    // each match, a second stage group fails the test even though the loop goes on.
    for (const auto& weak : pushes->groups) {
        const auto pushed = weak.lock();
        if (pushed && pushed->id == Ecs::SystemGroupIds::Stage) {
            EXPECT_EQ(group, nullptr) << "one stage group";
            group = pushed;
        }
    }
    ASSERT_NE(group, nullptr);
    // The same lists as in the test on the sub container. There the group is built from default
    // settings and hand-made bindings; here it comes out of the pack's scene, so both ways of
    // building it have to give the same systems.
    EXPECT_EQ(Names(group->initializers), Initializers);
    EXPECT_EQ(Names(group->systems), UpdateSystems);
    EXPECT_EQ(Names(group->fixedSystems), FixedSystems);
    EXPECT_EQ(Names(group->lateSystems), LateSystems);
    EXPECT_EQ(Names(group->cleanupSystems), CleanupSystems);

    // The stage's installer names a settings file for each of the ten references.
    const auto* installer =
        Kestrel::Engine::GameObject::FindObjectOfType<Stages::ExplorationStageInstaller>();
    // Null when the loaded scene has no installer of this type, in which case there are no
    // references to look at.
    ASSERT_NE(installer, nullptr);
    // Refers to the fields inside the installer component, so it is valid while the stage's scene
    // stays loaded.
    const Stages::ExplorationWorldSystemSettings& settings = installer->systemSettings;
    EXPECT_NE(settings.unitSettings, nullptr);
    EXPECT_NE(settings.treasureSettings, nullptr);
    EXPECT_NE(settings.carryItemSettings, nullptr);
    EXPECT_NE(settings.itemTransactionSettings, nullptr);
    EXPECT_NE(settings.homeSettings, nullptr);
    EXPECT_NE(settings.inventorySettings, nullptr);
    EXPECT_NE(settings.performSystemSettings, nullptr);
    EXPECT_NE(settings.resourceContainerSettings, nullptr);
    EXPECT_NE(settings.interactAnimationSettings, nullptr);
    EXPECT_NE(settings.upgradeBuildingLocalizationSettings, nullptr);
}

TEST_F(ExplorationStageTest, TheMapHoldsTheOpenTilesAndPaintsExactlyTheirParts) {
    withMap = true;
    Boot();
    ASSERT_NO_FATAL_FAILURE(LoadAndReadyTheFirstStage());

    auto map = main->Resolve<IMapService>();
    ASSERT_TRUE(map->HasRuntimeMap());
    EXPECT_EQ(map->GetMapData()->Name(), "MAP_LOC_1");
    // The order counts as well as the content, since the two vectors are compared element by
    // element.
    EXPECT_EQ(map->OpenedTilesId(), (std::vector<std::string>{"Tile_1", "Tile_2", "Tile_7"})) << "the start tiles";

    // The texture is painted by this call, so it is fetched and compared afterwards.
    map->UpdateRuntimeTexture();
    const auto texture = map->RuntimeTexture();
    ASSERT_NE(texture, nullptr);
    const MapSettings& settings = *main->Resolve<MapSettings>();
    const MapData& data = *map->GetMapData();
    const auto& logic = map->GetMapData()->LogicTexture();
    const auto& visual = map->GetMapData()->VisualTexture();
    // The loop below reads both textures at the same coordinates, so their sizes have to agree.
    ASSERT_EQ(texture->Width(), logic->Width());
    // Every pixel: the visual colour inside an open tile's part, the border where the logic has it,
    // void elsewhere.
    int painted = 0;
    for (int y = 0; y < texture->Height(); ++y) {
        for (int x = 0; x < texture->Width(); ++x) {
            bool open = false;
            for (const std::string tile : {"Tile_1", "Tile_2", "Tile_7"}) {
                // Only the first part of a tile is taken, which requires that each of the three
                // has at least one.
                const auto& part = data.FindLogic(tile)->subLogicData.front();
                // The logic texture marks areas by colour: a pixel belongs to a tile when its
                // colour equals that of the tile's part. Once one tile matches, the others cannot
                // take it back.
                open = open || ColorsEqual(logic->GetPixel(x, y), part.Color());
            }
            // The cases are tried in a fixed order: an open tile wins over the border, and the
            // border over the void. A border-coloured pixel outside the open parts keeps the
            // border colour, and one belonging to a closed tile becomes void.
            const Kestrel::Engine::Color expected = open ? visual->GetPixel(x, y)
                                                   : ColorsEqual(logic->GetPixel(x, y), settings.borderColor)
                                                       ? settings.borderColor
                                                       : settings.voidColor;
            // ASSERT stops at the first wrong pixel and prints its coordinates; continuing would
            // repeat the message for a large part of the texture.
            ASSERT_TRUE(ColorsEqual(texture->GetPixel(x, y), expected)) << x << ", " << y;
            painted += open ? 1 : 0;
        }
    }
    // 864 + 320 + 320 = 1504 pixels. The sum guards the loop itself: if no pixel matched an open
    // tile, the comparison above could still pass with borders and void alone.
    EXPECT_EQ(painted, 36 * 24 + 20 * 16 + 20 * 16) << "Tile_1's, Tile_2's and Tile_7's rectangles";

    // A unit standing on a start tile: its pixel is in that part's rectangle, offset by the border.
    // (This rig spawns no player: a stand-in carries the player's mark.)
    auto cobbleWorld = main->Resolve<Ecs::ICobbleWorld>();
    Kestrel::Ecs::World& ecs = cobbleWorld->Get();
    auto& unit = Kestrel::Engine::GameObject::Create("PlayerStandIn");
    const Kestrel::Ecs::Entity standIn = ecs.CreateEntity();
    // The mark and the transform together make the entity look like the player to the map. The
    // component refers to the object's transform and does not copy the position, so moving the
    // object later is enough.
    ecs.GetStash<Units::ControlledByPlayer>().Set(standIn, {});
    ecs.GetStash<Ecs::Common::TransformComponent>().Set(
        standIn, {Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&unit.GetTransform())});
    // No frame runs between creating the entity and asking for the icon, so the changes are
    // committed by hand.
    ecs.Commit();
    struct Case {
        Kestrel::Engine::Vector3 at;
        const char* tile;
    };
    // Two of the positions lie on Tile_1. The last has fractional coordinates, so the conversion
    // to whole pixels is tried on values that are not whole already.
    for (const Case c : {Case{{5, 0, 2}, "Tile_1"}, Case{{-12, 0, 3}, "Tile_2"}, Case{{13.9f, 0, -3.9f}, "Tile_1"}}) {
        SCOPED_TRACE(c.tile);
        // The entity stays the same while its object moves, so the icon has to be worked out anew
        // on each request.
        unit.GetTransform().SetPosition(c.at);
        const IconData icon = map->GetPlayerIconData();
        EXPECT_EQ(icon.Id(), "Player");
        EXPECT_EQ(icon.TileId(), "");
        const auto& part = data.FindLogic(c.tile)->subLogicData.front();
        // The lower bound is included and the upper one is not. For a part at X 10 that is 20
        // wide, with a border of 2, the icon's X may run from 12 to 31.
        EXPECT_GE(icon.X(), part.X() + settings.borderWidth);
        EXPECT_LT(icon.X(), part.X() + part.Width() + settings.borderWidth);
        EXPECT_GE(icon.Y(), part.Y() + settings.borderWidth);
        EXPECT_LT(icon.Y(), part.Y() + part.Height() + settings.borderWidth);
        // The bounds alone would accept a pixel that another colour occupies, so the colour under
        // the icon is compared with the part's own too.
        EXPECT_TRUE(ColorsEqual(logic->GetPixel(icon.X(), icon.Y()), part.Color())) << "the pixel is the part's";
    }
}

}  // namespace
}  // namespace Cobbleton::Testing

namespace Cobbleton::Testing {
namespace {

// The home stage group's systems bound so far, each phase in its run order.
TEST_F(ExplorationStageTest, TheHomeGroupHoldsTheTrainsSystemsInTheirPhasesAndOrder) {
    Boot();
    ASSERT_NE(main, nullptr);
    // As with the exploration group, a sub container takes the installer and no scene is loaded,
    // so the systems are constructed and listed but never run on a stage.
    auto stageContainer = main->CreateSubContainer();
    auto settings = std::make_shared<Stages::HomeWorldSystemsSettings>();
    settings->inventorySettings = std::make_shared<Items::InventorySettings>();
    settings->itemTransactionSettings = std::make_shared<Items::ItemTransactionSettings>();
    settings->homeSettings = std::make_shared<Home::HomeSettings>();
    // The boot binds the quest bus; this test's boot stops short of it.
    stageContainer->Bind<Quest::QuestEventHandler>().To<Quest::InertQuestEventHandler>().AsSingle().IfNotBound();
    // The three settings objects above are what this installer is given. It is installed after the
    // quest bus is bound, so systems that ask for the bus can be built when the group is resolved.
    stageContainer->Install<Stages::HomeWorldSystemsInstaller>(settings);
    const auto group = stageContainer->Resolve<Ecs::Systems::WorldSystemGroup>(Ecs::SystemGroupIds::Stage);
    ASSERT_EQ(group->id, Ecs::SystemGroupIds::Stage);

    using Names_ = std::vector<std::string>;
    // Both lists are held by value here, because the expected names are written out in the table
    // and belong to no shared constant.
    struct Phase {
        const char* name;
        Names_ bound;
        Names_ expected;
    };
    // The comparison is exact, so the empty list for the fixed phase demands that nothing is bound
    // there. In the late phase the serialization systems come before SaveSystem, as in the
    // exploration group, but LoadingCompleteTrackSystem stands directly before the save here
    // instead of ahead of the records.
    const Phase phases[] = {
        {"initializers", Names(group->initializers),
         {"InventorySystem", "StageInitializeSystem", "EntityRegistryDisposeSystem", "FiniteStateMachineInitializer",
          "DestroyOnDisposeSystem", "ItemStorageDisposeSystem", "MovementInitializeSystem"}},
        {"update", Names(group->systems),
         {"HomePlayerInitializeSystem", "ComicsLoadingSystem", "ItemTransactionLoadingSystem", "ItemTransactionRestoreSystem",
          "ItemTemplateRequestSystem", "ItemTransactionRegisterSystem", "ItemTransactionSystem",
          "CarriagesWindowReinitializationSystem", "RepairSystem",
          "TimerFocusSyncSystem", "TimerSystem", "UnlockSystem", "FactoryFocusSyncSystem", "LocomotiveSpawnSystem",
          "LocomotiveRestoreSystem", "CarriageRestoreSystem", "WarehouseSpawnSystem", "ReceptionSpawnSystem",
          "FactorySpawnSystem", "WorkshopCarriageSpawnSystem", "CarriageBuildSystem", "CarriageUpgradeSystem", "LocomotiveUpgradeSystem",
          "CarriageRepairSystem", "CarriageUnlockSystem", "CarriageFillSlotSystem", "CarriageStubSystem", "WarehouseUpgradeReceiverSystem",
          "WarehouseReceiverSystem", "FactoryUpgradeSystem", "FactoryProcessSystem", "InhabitantHomeLoadingSystem",
          "InhabitantHomeSpawnSystem", "InhabitantHomeUpgradeSystem", "RemoveIsNewInhabitantSystem",
          "WorkshopBuyRequestSystem", "RemoveIsNewEquipmentSystem",
          "RemoveIsNewEquipmentInWorkshopSystem", "EquipmentUpgradeSystem", "InventoryModelBackportSystem"}},
        {"fixed", Names(group->fixedSystems), {}},
        {"late", Names(group->lateSystems),
         {"WorkshopViewSystem", "WorkshopWindowSystem", "WorkshopCarriageSerializationSystem", "ReceptionAssignmentSystem",
          "FactoryRestoreProducedItemsSystem", "CarriageFocusSystem", "CarriageViewSystem",
          "UpgradeCarriageWindowSystem", "RepairTimerCarriageViewSystem", "ReceptionWindowSystem", "ResourcePanelSystem",
          "FactoryBalloonSystem", "FactoryHintViewSystem", "WarehouseStateViewSystem", "CarriageScrollViewInitializeSystem",
          "CarriageScrollViewSystem", "FactoryScrollViewSystem", "FactoryModuleSystem", "WorkplaceViewSystem",
          "HomeHUDStorageSystem", "HomeHUDStorageAnimationSystem",
          "PlayerSerializationSystem", "LocomotiveSerializationSystem", "WarehouseSerializationSystem",
          "ReceptionSerializationSystem", "FactorySerializationSystem", "InhabitantHomeSerializationSystem",
          "ItemTransactionSerializationSystem", "DisposedWorldObjectSerializationSystem",
          "LoadingCompleteTrackSystem", "SaveSystem"}},
        {"cleanup", Names(group->cleanupSystems), {"CarriageScrollViewCleanupSystem"}},
    };
    for (const Phase& phase : phases) {
        EXPECT_EQ(phase.bound, phase.expected) << phase.name;
    }
    EXPECT_NE(stageContainer->TryResolve<Home::CarriageTemplateLoader>(), nullptr);
    stageContainer->Teardown();
}


// Loads the stage without readying it, so what is checked here exists as soon as the load command
// has finished: the chest entity with its reward, its lock and its price.
TEST_F(ExplorationStageTest, TheCampChestSpawnsLockedBehindItsGoldPrice) {
    Boot();
    ASSERT_NO_FATAL_FAILURE(LoadTheFirstStage());

    Kestrel::Ecs::World& ecs = main->Resolve<Ecs::ICobbleWorld>()->Get();
    auto& chests = ecs.Filter().With<Content::ChestComponent>().Build();
    // Exactly one chest is required before the first is taken: with none there would be no entity
    // to read, and with two the choice would depend on the filter's order.
    ASSERT_EQ(chests.Count(), 1u);
    const Kestrel::Ecs::Entity chest = chests.First();
    const auto& component = ecs.GetStash<Content::ChestComponent>().Get(chest);
    EXPECT_EQ(component.id, "CHS_CAMP");
    // The size is asserted before the entries are read by index, because indexing a vector beyond
    // its end is undefined.
    ASSERT_EQ(component.reward.size(), 2u);
    EXPECT_EQ(component.reward[0].Id(), "RES_WOOD");
    EXPECT_EQ(component.reward[0].count, 5);
    EXPECT_EQ(component.reward[1].Id(), "RES_STONE");
    EXPECT_EQ(component.reward[1].count, 2);
    // The lock and the price belong together: the chest is locked and carries a receiver that asks
    // for three pieces of gold. The reward above is what it holds, not what it costs.
    EXPECT_TRUE(ecs.GetStash<Ecs::Actions::IsLocked>().Has(chest));
    const auto& receiver = ecs.GetStash<Items::ItemReceiver>().Get(chest);
    ASSERT_EQ(receiver.items.size(), 1u);
    EXPECT_EQ(receiver.items[0].Id(), "RES_GOLD");
    EXPECT_EQ(receiver.items[0].count, 3);
    EXPECT_EQ(receiver.type, Items::SpendResourceType::ChestPrice);
    EXPECT_FALSE(ecs.GetStash<Units::InteractClipHolder>().Has(chest)) << "the camp chest has no clip";
    EXPECT_FLOAT_EQ(ecs.GetStash<Content::ChestView>().Get(chest).animationSettings.dropDelay, 0.5f);
}

// This fixture's asset loader serves no object templates: the old map's chest template is missing,
// which fails its marks' template the way any broken template does.
TEST_F(ExplorationStageTest, ATreasureWhoseTemplateFailsIsLoggedAndTheStageStillLoads) {
    // Created before Boot, so errors logged at any point of the boot and the load are captured.
    Kestrel::Testing::LogCapture log;
    Boot();
    ASSERT_NO_FATAL_FAILURE(LoadTheFirstStage());

    Kestrel::Ecs::World& ecs = main->Resolve<Ecs::ICobbleWorld>()->Get();
    // No mark may be left half made: the failed template results in no entity at all, while the
    // load itself, asserted above, still succeeds.
    EXPECT_TRUE(ecs.Filter().With<Content::TreasureMarkComponent>().Build().IsEmpty());
    for (const char* mark : {"LOC_1_tm_old_map_1", "LOC_1_tm_old_map_2"}) {
        // Looks for the part of the message that names the object, quotes included, so each of the
        // two marks needs an error of its own.
        EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, std::string("object \"") + mark + "\" of model"))
            << mark;
    }
    auto& navigators = ecs.Filter().With<Content::Navigator>().Build();
    ASSERT_EQ(navigators.Count(), 1u);
    // The navigator's entity exists although its object is switched off, so finding it in the
    // filter does not mean that it is shown.
    EXPECT_FALSE(ecs.GetStash<Content::Navigator>().Get(navigators.First()).transform->GetGameObject().ActiveSelf())
        << "hidden at start";
}
}  // namespace
}  // namespace Cobbleton::Testing
