/*
 * Checks how the home stage builds its player from the saved state: first the entity with id and
 * level, then the backpack and the equipment, each when its own conditions are met. The backpack
 * needs a locomotive and an initialized inventory. The equipment arrives through an asynchronous
 * load that GatedEquipmentLoader keeps open until a test completes or fails it. One test also runs
 * the serialization system over the result, to show that writing the player back loses nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/locomotive/LocomotiveComponents.h"
#include "home/player/HomePlayerInitializeSystem.h"
#include "items/ItemsTestSupport.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentFactory.h"
#include "items/equipment/EquipmentStateLoader.h"
#include "items/storage/ItemStorageDisposeSystem.h"
#include "platform/async/CompletionSource.h"
#include "platform/base/Exceptions.h"
#include "stages/components/IsLoadingFlag.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/IPlayerStateRepository.h"
#include "units/player/PlayerSerializationSystems.h"
#include "world/database/IsDirtyFlag.h"
#include "units/records/PlayerUnitState.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"

namespace Cobbleton::Testing {
namespace {

// The state object is shared: the system under test reads the player from it, and the
// serialization system in the last test writes back into the same object. Save does nothing, so
// changes are checked there directly.
class SavedPlayer final : public Units::IPlayerStateRepository {
public:
    std::shared_ptr<Units::PlayerUnitState> GetPlayerUnitState() override { return state; }
    std::shared_ptr<Stages::StageEntry> GetCurrentStageEntry() override { return nullptr; }
    std::shared_ptr<Stages::StageEntry> GetPreviousStageEntry() override { return nullptr; }
    void SetCurrentStageEntry(std::shared_ptr<Stages::StageEntry>) override {}
    float GetCurrentStageGameTimeDuration() override { return 0; }
    void Save() override {}
    std::shared_ptr<Units::PlayerUnitState> state = std::make_shared<Units::PlayerUnitState>();
};

// Hands out what it is told, when it is told.
class GatedEquipmentLoader final : public Items::EquipmentStateLoader {
public:
    // The base class gets null collaborators, so LoadAsync must not fall back to the base
    // implementation.
    GatedEquipmentLoader() : EquipmentStateLoader(nullptr, nullptr) {}
    // Each call leaves one open source in pending, in call order, and returns its task. The
    // restore stays unfinished until a test sets a result or an exception on pending[0].
    Kestrel::Task<std::vector<Items::EquipmentCreationData>> LoadAsync(std::vector<Items::EquipmentState>,
                                                                        Kestrel::CancellationToken) override {
        ++loads;
        return pending.emplace_back().Task();
    }
    int loads = 0;
    std::vector<Kestrel::CompletionSource<std::vector<Items::EquipmentCreationData>>> pending;
};

// An item entity wearing in the slot its template's id names.
class SlotFactory final : public Items::EquipmentFactory {
public:
    // EQ_HELMET goes to the helmet slot and other ids count as weapons. The id, level and template
    // are kept on the item in EquipmentStateComponent, so that they can be written back to the
    // saved state later.
    Entity Create(World& world, const Items::EquipmentCreationData& data) override {
        const Entity item = world.CreateEntity();
        const bool helmet = Items::CountedEntityItem{data.template_, 1}.Id() == "EQ_HELMET";
        world.GetStash<Items::WearableComponent>().Set(
            item, {helmet ? Units::WearableSlot::Helmet : Units::WearableSlot::Weapon, {}, nullptr, nullptr});
        world.GetStash<Items::EquipmentStateComponent>().Set(item, {data.id, data.level, data.template_});
        return item;
    }
};

class HomePlayerInitializeSystemTest : public ::testing::Test {
protected:
    // The saved state is filled before the systems are pushed. No frame runs here, so the player
    // does not exist until a test calls Frame for the first time.
    HomePlayerInitializeSystemTest() {
        saved->state->id = "PLAYER";
        saved->state->level = 3;
        saved->state->previouslyAddedEquipmentIds = {"EQ_OLD"};
        items.cobble->PushSystems(
            GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                .Initializer(std::make_shared<Items::ItemStorageDisposeSystem>())
                .Update(std::make_shared<Home::HomePlayerInitializeSystem>(inventory, std::make_shared<SlotFactory>(),
                                                                           loader, saved, Kestrel::CancellationToken()))
                .Build());
    }
    Entity Player() {
        // Returns the first match; without a player the result is an empty entity, which is why a
        // test asserts IsAlive before using it.
        for (const Entity entity : items.world->Filter().With<Units::PlayerUnitStateComponent>().Build()) {
            return entity;
        }
        return {};
    }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }
    void AddLocomotive() {
        items.world->GetStash<Home::LocomotiveComponent>().Set(items.world->CreateEntity(), {});
    }
    Items::EquipmentCreationData Data(Entity itemTemplate, bool worn, std::string id = "ID", int level = 0) {
        return {itemTemplate, std::move(id), level, worn, false, false};
    }

    ItemWorld items;
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    std::shared_ptr<GatedEquipmentLoader> loader = std::make_shared<GatedEquipmentLoader>();
    std::shared_ptr<SavedPlayer> saved = std::make_shared<SavedPlayer>();
    Entity wood = items.Template("RES_WOOD");
    Entity sword = items.Template("EQ_SWORD", false);
    Entity helmet = items.Template("EQ_HELMET", false);
};

// The two conditions are met one after the other. The locomotive alone gives no backpack; once the
// inventory is initialized, the next update creates it with the 12 wood taken from the inventory.
TEST_F(HomePlayerInitializeSystemTest, TheBackpackWaitsForTheLocomotiveAndTheInitializedInventory) {
    items.Frame();
    const Entity player = Player();
    ASSERT_TRUE(items.world->IsAlive(player));
    EXPECT_EQ(items.world->GetStash<Units::PlayerUnitStateComponent>().Get(player).id, "PLAYER");
    EXPECT_EQ(items.world->GetStash<Units::PlayerUnitStateComponent>().Get(player).level, 3);
    AddLocomotive();
    items.Frame();
    EXPECT_FALSE(Has<Items::ItemStorage>(player)) << "the inventory is not initialized yet";
    inventory->Initialize({{wood, 12}});
    // Only the update phase runs, so ItemStorageChangedFrame is checked before the late and
    // cleanup phases of this frame.
    items.world->Update(0);
    ASSERT_TRUE(Has<Items::ItemStorage>(player));
    EXPECT_EQ(items.world->GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_WOOD"), 12);
    EXPECT_TRUE(Has<Items::ItemStorageChangedFrame>(player));
}

// The opposite order: the inventory is ready from the start, and two frames without a locomotive
// must still give no backpack.
TEST_F(HomePlayerInitializeSystemTest, WithoutALocomotiveThereIsNoBackpackYet) {
    inventory->Initialize({{wood, 1}});
    items.Frame();
    items.Frame();
    EXPECT_FALSE(Has<Items::ItemStorage>(Player()));
    AddLocomotive();
    items.Frame();
    EXPECT_TRUE(Has<Items::ItemStorage>(Player()));
}

// The first frame creates the player, starts the load and sets IsLoadingFlag. The second frame
// must not start another load while the first is still open.
TEST_F(HomePlayerInitializeSystemTest, RestoredEquipmentFillsItsSlotsAndAsksToWearTheWornItem) {
    items.Frame();
    const Entity player = Player();
    EXPECT_TRUE(Has<Stages::IsLoadingFlag>(player));
    items.Frame();
    EXPECT_EQ(loader->loads, 1) << "one restore while loading";
    // Completing the source runs the rest of the restore at once, with no frame in between. Both
    // items go into equipmentStorage in the order given, but only the worn helmet takes a slot and
    // gets an EquipRequest.
    loader->pending[0].TrySetResult(std::vector<Items::EquipmentCreationData>{Data(sword, false), Data(helmet, true)});
    ASSERT_TRUE(Has<Units::UnitEquipmentComponent>(player));
    const auto& equipment = items.world->GetStash<Units::UnitEquipmentComponent>().Get(player);
    ASSERT_EQ(equipment.equipmentStorage.size(), 2u);
    // The saved kinds are merged with those of the loaded items, so EQ_OLD stays known although no
    // item of that kind was loaded.
    EXPECT_EQ(equipment.previouslyAddedEquipmentIds, (std::set<std::string>{"EQ_OLD", "EQ_SWORD", "EQ_HELMET"}));
    ASSERT_TRUE(equipment.equipment.contains(Units::WearableSlot::Helmet));
    EXPECT_EQ(equipment.equipment.at(Units::WearableSlot::Helmet), equipment.equipmentStorage[1]);
    EXPECT_FALSE(equipment.equipment.contains(Units::WearableSlot::Weapon));
    ASSERT_TRUE(Has<Units::EquipRequest>(player));
    const Units::EquipRequest& request = items.world->GetStash<Units::EquipRequest>().Get(player);
    EXPECT_EQ(request.equipment, equipment.equipmentStorage[1]);
    EXPECT_EQ(request.type, Units::RequestType::Auto);
    EXPECT_TRUE(request.isRestored);
    EXPECT_FALSE(Has<Stages::IsLoadingFlag>(player));
    EXPECT_FALSE(Has<Home::UnitEquipmentCreateRequest>(player));
    items.Frame();
    EXPECT_EQ(loader->loads, 1);
}

// An empty result is a success: the component is created with no items, but with the saved kinds,
// so a later write-back does not drop EQ_OLD.
TEST_F(HomePlayerInitializeSystemTest, NoSavedEquipmentStillKeepsTheSavedKinds) {
    items.Frame();
    loader->pending[0].TrySetResult(std::vector<Items::EquipmentCreationData>{});
    const auto& equipment = items.world->GetStash<Units::UnitEquipmentComponent>().Get(Player());
    EXPECT_TRUE(equipment.equipmentStorage.empty());
    EXPECT_EQ(equipment.previouslyAddedEquipmentIds, (std::set<std::string>{"EQ_OLD"}));
}

// After a failure there is no UnitEquipmentComponent, since an empty one could be written over the
// saved items. The loading flag and the create request are removed all the same: a flag left on
// would hold up the stage, and a request left on would start the load again.
TEST_F(HomePlayerInitializeSystemTest, AFailedRestoreIsLoggedAndLeavesNoEquipmentToWriteBack) {
    Kestrel::Testing::LogCapture log;
    items.Frame();
    const Entity player = Player();
    loader->pending[0].TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("no EQ_X")));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "no EQ_X"));
    EXPECT_FALSE(Has<Units::UnitEquipmentComponent>(player));
    EXPECT_FALSE(Has<Stages::IsLoadingFlag>(player)) << "the stage can become ready";
    EXPECT_FALSE(Has<Home::UnitEquipmentCreateRequest>(player));
    items.Frame();
    EXPECT_EQ(loader->loads, 1) << "not retried";
}

// A purchase on the train marks the home player dirty: the saved player keeps its id, level, kinds
// and what it wears, although the home has no unit.
TEST_F(HomePlayerInitializeSystemTest, AWriteBackFromTheHomePlayerKeepsTheSavedPlayer) {
    // This system is not part of the pushed group, so the test gives it the world, wakes it and
    // calls its update by hand, in that order.
    Units::PlayerSerializationSystem serialization(saved);
    serialization.SetWorld(items.world.get());
    serialization.OnAwake();
    items.Frame();
    loader->pending[0].TrySetResult(
        std::vector<Items::EquipmentCreationData>{Data(sword, false, "S1", 2), Data(helmet, true, "H1", 1)});
    const Entity player = Player();
    // The flag is what makes the serialization pick up the player, and the commit makes it visible
    // before OnUpdate is called directly.
    items.world->GetStash<Ecs::Database::IsDirtyFlag>().Set(player, {});
    items.world->Commit();
    serialization.OnUpdate(0);
    const Units::PlayerUnitState& unit = *saved->state;
    EXPECT_EQ(unit.id, "PLAYER");
    EXPECT_EQ(unit.level, 3);
    ASSERT_EQ(unit.equipment.size(), 2u);
    EXPECT_EQ(unit.equipment[0].id, "S1");
    EXPECT_EQ(unit.equipment[0].level, 2);
    EXPECT_FALSE(unit.equipment[0].worn);
    EXPECT_TRUE(unit.equipment[1].worn);
    // Compared as sets, so the order of the saved kinds does not matter.
    EXPECT_EQ(std::set<std::string>(unit.previouslyAddedEquipmentIds.begin(), unit.previouslyAddedEquipmentIds.end()),
              (std::set<std::string>{"EQ_OLD", "EQ_SWORD", "EQ_HELMET"}));
}

}  // namespace
}  // namespace Cobbleton::Testing
