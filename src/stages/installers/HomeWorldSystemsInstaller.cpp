/*
 * Assembles the home stage's systems into one group that lives in a private container.
 * InstallBindings prepares the stage's container, and BindMainSystemGroup later fills the private
 * one with settings, helpers and the systems of four phases: initialize, update, late update and
 * cleanup. A system's phase is the interface it is bound under, and its place is its rank among
 * bindings of that interface, so calls for different phases may interleave freely. The small Bind
 * helpers add their systems at the point where they are called, which makes the position of those
 * calls part of the run order.
 */
#include "stages/installers/HomeWorldSystemsInstaller.h"

#include "analytics/api/IAnalyticsService.h"
#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/models/IModelsRepository.h"
#include "app/interfaces/ILogger.h"
#include "app/interfaces/ISnapshotService.h"
#include "buildings/repair/RepairSystem.h"
#include "buildings/workshop/WorkshopSystems.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/IFocusService.h"
#include "core/storage/IDataStorage.h"
#include "fx/IVFXPlayer.h"
#include "home/carriages/CarriageTemplateLoader.h"
#include "home/carriages/CarriageFocusSystem.h"
#include "home/carriages/CarriageLinePool.h"
#include "home/carriages/CarriageRestoreSystems.h"
#include "home/carriages/CarriageSystems.h"
#include "home/carriages/CarriageUtility.h"
#include "home/factory/FactorySystems.h"
#include "home/inhabitants/InhabitantHomeSystems.h"
#include "home/locomotive/LocomotiveSystems.h"
#include "content/comics/playback/ComicsLoadingSystems.h"
#include "home/player/HomePlayerInitializeSystem.h"
#include "home/reception/ReceptionSystems.h"
#include "home/settings/HomeSettings.h"
#include "home/ui/CarriageScrollView.h"
#include "home/ui/CarriageStateViewSystems.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageViewSystem.h"
#include "home/ui/ResourcePanel.h"
#include "home/ui/CarriageStub.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/FactoryModule.h"
#include "home/ui/HomeHUDStorage.h"
#include "home/ui/ReceptionWindow.h"
#include "home/ui/UpgradeCarriageWindowSystem.h"
#include "home/ui/WorkplaceViewSystem.h"
#include "ui/hud/HUDView.h"
#include "home/warehouse/WarehouseSystems.h"
#include "home/workshop/WorkshopCarriage.h"
#include "items/backport/InventoryModelBackportSystem.h"
#include "items/components/InventoryModel.h"
#include "items/equipment/EquipmentFactory.h"
#include "items/equipment/EquipmentStateLoader.h"
#include "items/equipment/EquipmentSystems.h"
#include "items/inventory/InventorySettings.h"
#include "items/inventory/InventoryStateRepository.h"
#include "items/inventory/InventorySystem.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "items/transactions/ItemTransactionSettings.h"
#include "items/transactions/ItemTransactionSystems.h"
#include "platform/di/Container.h"
#include "quests/IQuestService.h"
#include "quests/hints/IPopupMessage.h"
#include "quests/QuestEventHandler.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/StageTokenSource.h"
#include "stages/StageInitializeSystem.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "stages/worldobjects/DisposedWorldObjectSerializationSystem.h"
#include "ui/home/CarriageScrollFocus.h"
#include "ui/home/HomeHUDResourceAnimatorSettings.h"
#include "units/fsm/FiniteStateMachineSystems.h"
#include "units/movement/MovementSystems.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerSerializationSystems.h"
#include "world/ICobbleWorld.h"
#include "world/actions/UnlockSystem.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/LoadingCompleteTrackSystem.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/database/SaveSystem.h"
#include "world/installers/WorldCommonSystemsInstaller.h"
#include "world/SystemBinding.h"
#include "world/systems/WorldSystemGroup.h"
#include "world/timers/TimerFocusSyncSystem.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Stages {

namespace {

using Kestrel::Di::Container;
using Kestrel::Ecs::ICleanupSystem;
using Kestrel::Ecs::IInitializer;
using Kestrel::Ecs::ILateSystem;
using Kestrel::Ecs::ISystem;

using Ecs::SystemBinding::Bind;
using Ecs::SystemBinding::BindWith;

}  // namespace

// The strings repeat the members' spelling exactly, including the capital at the start of the last
// one.
void HomeWorldSystemsSettings::DeclareFields(Kestrel::Engine::FieldList<HomeWorldSystemsSettings>& fields) {
    fields.Add("itemTransactionSettings", &HomeWorldSystemsSettings::itemTransactionSettings)
        .Add("inventorySettings", &HomeWorldSystemsSettings::inventorySettings)
        .Add("homeSettings", &HomeWorldSystemsSettings::homeSettings)
        .Add("HomeHUDResourceAnimatorSettings", &HomeWorldSystemsSettings::HomeHUDResourceAnimatorSettings);
}

// The check keeps an empty pointer from being registered as an instance, so a consumer never
// receives null settings from this binding.
void HomeWorldSystemsSettings::BindGlobal(Container& container) {
    if (itemTransactionSettings) {
        container.BindInstance(itemTransactionSettings);
    }
}

// The three checks are independent: with only homeSettings set, one instance is bound and the
// other two types stay unbound here. BindMainSystemGroup calls this before it binds any system.
void HomeWorldSystemsSettings::BindSubContainer(Container& container) {
    if (inventorySettings) {
        container.BindInstance(inventorySettings);
    }
    if (homeSettings) {
        container.BindInstance(homeSettings);
    }
    if (HomeHUDResourceAnimatorSettings) {
        container.BindInstance(HomeHUDResourceAnimatorSettings);
    }
}

// The base class's bindings come first, then the common and carriage ones, and the group last. The
// line pool is bound only when the stage installer has not already supplied one from a template.
void HomeWorldSystemsInstaller::InstallBindings(Container& c) {
    BaseSystemInstaller::InstallBindings(c);
    c.Install<Ecs::WorldCommonSystemsInstaller>();
    c.Install<Home::CarriageLoaderInstaller>();
    // The train's lines, for the spawn, restore and build systems of the list.
    c.Bind<Home::CarriageLineProvider::Pool>().To<Home::CarriageLinePool>().AsSingle().IfNotBound();
    // Only the group leaves its private container, under the Stage id. The systems, the inventory
    // repository and the settings bound inside are not registered in the stage's container by this
    // binding.
    c.Bind<Ecs::Systems::WorldSystemGroup>()
        .WithId(Ecs::SystemGroupIds::Stage)
        .FromSubContainerResolve()
        .ByMethod([this](Container& sub) { BindMainSystemGroup(sub); })
        .AsCached();
}

// Each system takes its place in the list when its feature is built; the comments name the places
// still open, so that later features know where they join.
void HomeWorldSystemsInstaller::BindMainSystemGroup(Container& s) {
    // Inside the private container the group needs no id to be found, so Stage is passed to it as
    // a constructor argument instead. It has to match the id used in InstallBindings.
    s.Bind<Ecs::Systems::WorldSystemGroup>().AsSingle().WithArguments(Ecs::SystemGroupIds::Stage);
    WorldSystemSettings().BindSubContainer(s);
    // Called above the phase blocks on purpose: it makes InventorySystem the first initializer and
    // HomePlayerInitializeSystem the first update system. Moved below them, both would run last in
    // their phases.
    BindInventoryState(s);
    s.Bind<Home::CarriageUtility>().AsCached();
    s.Bind<Home::InhabitantHomeTemplateLoader>().AsSingle();
    // The home view's scroll binds its own focus when it lands.
    s.Bind<Ui::CarriageScrollFocus>().AsSingle().IfNotBound();

    // Initializers (the inventory's first; the effects' prewarm joins at 5).
    Bind<IInitializer, StageInitializeSystem>(s);
    // Third initializer, counting from 1 with InventorySystem as the first and
    // StageInitializeSystem as the second.
    Bind<IInitializer, Ecs::Common::EntityRegistryDisposeSystem>(s);
    Bind<IInitializer, Units::FiniteStateMachineInitializer>(s);
    Bind<IInitializer, Ecs::Common::Destroy::DestroyOnDisposeSystem>(s);
    Bind<IInitializer, Items::ItemStorageDisposeSystem>(s);
    Bind<IInitializer, Units::MovementInitializeSystem>(s);

    // Update (the home player's first; the carriages window joins at 8,
    // the train's spawns, restores, builds, upgrades and views from 13 to 35, the workshop at 36).
    Bind<ISystem, Content::ComicsLoadingSystem>(s);
    // The transaction systems run as loading, restore, template request, register and then the
    // transactions themselves. Whatever an earlier one leaves in the world is there for the later
    // ones within the same update.
    Bind<ISystem, Items::ItemTransactionLoadingSystem>(s);
    Bind<ISystem, Items::ItemTransactionRestoreSystem>(s);
    // Bound straight on the container instead of through the helper, yet it takes its place like
    // the others: fifth in the update phase, after the home player, comics, transaction loading
    // and transaction restore.
    s.Bind<ISystem>().To<Items::ItemTemplateRequestSystem>().AsSingle();
    Bind<ISystem, Items::ItemTransactionRegisterSystem>(s);
    Bind<ISystem, Items::ItemTransactionSystem>(s);
    Bind<ISystem, Home::CarriagesWindowReinitializationSystem>(s);
    Bind<ISystem, Buildings::RepairSystem>(s);
    // BindWith names the service the system takes besides the world. It stands directly before
    // TimerSystem, so its changes to timers are in place when TimerSystem runs in the same update.
    BindWith<ISystem, Ecs::Timers::TimerFocusSyncSystem, Kestrel::IFocusService>(s);
    Bind<ISystem, Ecs::Timers::TimerSystem>(s);
    Bind<ISystem, Ecs::Actions::UnlockSystem>(s);
    // Place 13, well ahead of FactoryProcessSystem at 31, so production in the same update already
    // sees the result of the focus sync.
    Bind<ISystem, Home::FactoryFocusSyncSystem>(s);
    // Spawn and restore systems for the train stand before the build, upgrade, repair and unlock
    // systems, so a carriage they create can be handled by those in the same update. Placed after
    // them, it would wait for the next one.
    Bind<ISystem, Home::LocomotiveSpawnSystem>(s);
    Bind<ISystem, Home::LocomotiveRestoreSystem>(s);
    Bind<ISystem, Home::CarriageRestoreSystem>(s);
    Bind<ISystem, Home::WarehouseSpawnSystem>(s);
    Bind<ISystem, Home::ReceptionSpawnSystem>(s);
    Bind<ISystem, Home::FactorySpawnSystem>(s);
    Bind<ISystem, Home::WorkshopCarriageSpawnSystem>(s);
    Bind<ISystem, Home::CarriageBuildSystem>(s);
    Bind<ISystem, Home::CarriageUpgradeSystem>(s);
    Bind<ISystem, Home::LocomotiveUpgradeSystem>(s);
    Bind<ISystem, Home::CarriageRepairSystem>(s);
    Bind<ISystem, Home::CarriageUnlockSystem>(s);
    Bind<ISystem, Home::CarriageFillSlotSystem>(s);
    Bind<ISystem, Home::CarriageStubSystem>(s);
    // The upgrade receiver comes before the plain receiver, so a warehouse upgrade is dealt with
    // first when both have work in one update.
    Bind<ISystem, Home::WarehouseUpgradeReceiverSystem>(s);
    Bind<ISystem, Home::WarehouseReceiverSystem>(s);
    // As with the warehouse, the upgrade precedes the work: FactoryProcessSystem runs after any
    // level change made in this update.
    Bind<ISystem, Home::FactoryUpgradeSystem>(s);
    Bind<ISystem, Home::FactoryProcessSystem>(s);
    // Loading, spawning and upgrading of inhabitant homes follow each other, so each step can pick
    // up what the one before has finished.
    Bind<ISystem, Home::InhabitantHomeLoadingSystem>(s);
    Bind<ISystem, Home::InhabitantHomeSpawnSystem>(s);
    Bind<ISystem, Home::InhabitantHomeUpgradeSystem>(s);
    Bind<ISystem, Home::RemoveIsNewInhabitantSystem>(s);
    // Inserts four systems, places 36 to 39. Moving this call moves all four together.
    BindWorkshop(s);
    // Place 40 and the last of the update phase, so it sees the inventory after every other update
    // system has run.
    Bind<ISystem, Items::InventoryModelBackportSystem>(s);

    // Late update (the train's views from 1 to 21; the focus at 6, after the reception's assignment).
    Bind<ILateSystem, Home::WorkshopViewSystem>(s);
    Bind<ILateSystem, Buildings::WorkshopWindowSystem>(s);
    // This serializer sits here at place 3 and not in BindSerialization, but it still runs ahead
    // of SaveSystem, which is what matters for saving.
    Bind<ILateSystem, Home::WorkshopCarriageSerializationSystem>(s);
    Bind<ILateSystem, Home::ReceptionAssignmentSystem>(s);
    Bind<ILateSystem, Home::FactoryRestoreProducedItemsSystem>(s);
    Bind<ILateSystem, Home::CarriageFocusSystem>(s);
    // The carriage view and the upgrade window join here.
    Bind<ILateSystem, Home::CarriageViewSystem>(s);
    // Follows CarriageViewSystem, so the window works with carriage views already handled in this
    // late update.
    Bind<ILateSystem, Home::UpgradeCarriageWindowSystem>(s);
    Bind<ILateSystem, Home::RepairTimerCarriageViewSystem>(s);
    Bind<ILateSystem, Home::ReceptionWindowSystem>(s);
    Bind<ILateSystem, Home::ResourcePanelSystem>(s);
    Bind<ILateSystem, Home::FactoryBalloonSystem>(s);
    Bind<ILateSystem, Home::FactoryHintViewSystem>(s);
    Bind<ILateSystem, Home::WarehouseStateViewSystem>(s);
    // Has to stay before the two scroll view systems below, which then find the scroll view set up
    // in the same frame.
    Bind<ILateSystem, Home::CarriageScrollViewInitializeSystem>(s);
    Bind<ILateSystem, Home::CarriageScrollViewSystem>(s);
    Bind<ILateSystem, Home::FactoryScrollViewSystem>(s);
    Bind<ILateSystem, Home::FactoryModuleSystem>(s);
    Bind<ILateSystem, Home::WorkplaceViewSystem>(s);
    Bind<ILateSystem, Home::HomeHUDStorageSystem>(s);
    // Runs after HomeHUDStorageSystem, so the animation starts from the storage values of this
    // frame.
    Bind<ILateSystem, Home::HomeHUDStorageAnimationSystem>(s);
    // Adds eight serializers, places 22 to 29 of the late phase, after the views and before the
    // save.
    BindSerialization(s);
    // Place 30: loading is judged after all the stage's other late systems except the save have
    // had their turn.
    Bind<ILateSystem, Ecs::Initialization::LoadingCompleteTrackSystem>(s);
    // Last of the late phase at place 31, so a save contains what the serializers wrote in this
    // same frame. Placed above BindSerialization, it would work with their output from the frame
    // before. The listed types are the services it takes besides the world.
    BindWith<ILateSystem, Ecs::Database::SaveSystem, Kestrel::IDataStorage, Kestrel::Analytics::IAnalyticsService,
             Quest::IQuestService, App::ILogger, App::ISnapshotService>(s);

    // Cleanup (the stage transition at 2 runs in the global group already).
    Bind<ICleanupSystem, Home::CarriageScrollViewCleanupSystem>(s);
}

// Touches two phases and a service with one call. The repository is registered under its interface
// and its own class, so both requests give the same object within this container.
void HomeWorldSystemsInstaller::BindInventoryState(Container& s) {
    Bind<IInitializer, Items::InventorySystem>(s);
    Bind<ISystem, Home::HomePlayerInitializeSystem>(s);
    s.BindInterfacesAndSelfTo<Items::InventoryStateRepository, Items::IInventoryStateRepository>().AsSingle();
}

// The workshop's purchase and analytics join with the workshop carriage.
void HomeWorldSystemsInstaller::BindWorkshop(Container& s) {
    // A purchase request is handled before the upgrade system at the end of this list, so
    // equipment bought in an update can be upgraded in it.
    Bind<ISystem, Buildings::WorkshopBuyRequestSystem>(s);
    Bind<ISystem, Items::RemoveIsNewEquipmentSystem>(s);
    Bind<ISystem, Items::RemoveIsNewEquipmentInWorkshopSystem>(s);
    Bind<ISystem, Items::EquipmentUpgradeSystem>(s);
}

// The train's serialization systems join with their kinds.
void HomeWorldSystemsInstaller::BindSerialization(Container& s) {
    // Each serializer here has to run before SaveSystem. A new kind of carriage or object that
    // must be saved needs its serializer added to this list, or its changes do not reach the save
    // through this group.
    Bind<ILateSystem, Units::PlayerSerializationSystem>(s);
    Bind<ILateSystem, Home::LocomotiveSerializationSystem>(s);
    Bind<ILateSystem, Home::WarehouseSerializationSystem>(s);
    Bind<ILateSystem, Home::ReceptionSerializationSystem>(s);
    Bind<ILateSystem, Home::FactorySerializationSystem>(s);
    Bind<ILateSystem, Home::InhabitantHomeSerializationSystem>(s);
    Bind<ILateSystem, Items::ItemTransactionSerializationSystem>(s);
    // Kept last, so the records of disposed objects are written after the seven serializers above
    // have written theirs.
    Bind<ILateSystem, DisposedWorldObjectSerializationSystem>(s);
}

}  // namespace Cobbleton::Stages
