/*
 * Checks equipment from pickup through upgrade to loading. The fixture registers one helmet kind
 * with two levels and wakes four systems by hand; a test puts a request component on an entity,
 * calls Run for the one system it examines and reads the outcome from the stashes, the player's
 * dirty mark and the quest events heard by the listener. The last test leaves the systems aside
 * and turns saved states into creation data through the loader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "items/ItemsTestSupport.h"
#include "items/components/EquipmentComponents.h"
#include "items/equipment/EquipmentAspect.h"
#include "items/equipment/EquipmentDataModel.h"
#include "items/equipment/EquipmentFactory.h"
#include "items/equipment/EquipmentLoaderDelegate.h"
#include "items/equipment/EquipmentStateLoader.h"
#include "items/equipment/EquipmentSystems.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "units/components/PlayerComponents.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;

// The other stats keep their defaults, so whole Stats values can be compared in the tests.
Units::Stats Attack(int attack) {
    Units::Stats stats;
    stats.attack = attack;
    return stats;
}

struct UpgradeListener {
    std::vector<Quest::UpgradeItemEvent> events;
    void On(const Quest::UpgradeItemEvent& event) { events.push_back(event); }
};

// A world with a helmet kind of two levels, a player and the equipment systems.
class EquipmentTest : public ::testing::Test {
protected:
    EquipmentTest() {
        Kestrel::Ecs::World& world = *items.world;
        helmetKind = items.Template("EQUIP_HELMET", false);
        world.GetStash<WearableTemplate>().Set(helmetKind, WearableTemplate{WearableSlot::Helmet, "head", nullptr});
        EquipmentTemplate kind;
        kind.id = "EQUIP_HELMET";
        // Levels are indexed from 0: index 0 gives attack 1 and index 1, the last, gives attack 5.
        kind.levels = {{Attack(1), {}}, {Attack(5), {}}};
        world.GetStash<EquipmentTemplate>().Set(helmetKind, kind);
        player = world.CreateEntity();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {"player", 0, {}});
        world.GetStash<Units::UnitEquipmentComponent>().Set(player, {});
        questEvents->Initialize();
        questEvents->Subscribe<&UpgradeListener::On>(&listener);
        // The systems belong to no pushed group, so nothing else wakes or updates them. Each gets
        // its world before OnAwake, which may already need it.
        for (Kestrel::Ecs::ISystem* system : std::initializer_list<Kestrel::Ecs::ISystem*>{
                 &pickup, &upgrade, &removeNew, &removeNewInWorkshop}) {
            system->SetWorld(&world);
            system->OnAwake();
        }
    }
    // The handler is shared with the upgrade system and holds a pointer to a field of this
    // fixture, so the listener is taken off before the fields go.
    ~EquipmentTest() override { questEvents->Unsubscribe<&UpgradeListener::On>(&listener); }

    // The level is an index into the kind's levels. Each helmet made here has the id helmet-7;
    // tests tell them apart by entity.
    Entity Helmet(int level, bool isNew = false, bool isNewInWorkshop = false) {
        return factory->Create(*items.world, EquipmentCreationData{helmetKind, "helmet-7", level, false, isNew, isNewInWorkshop});
    }
    // The first commit makes the components a test has just set visible to the system's filters;
    // the second does the same for what the system changed.
    void Run(Kestrel::Ecs::ISystem& system) {
        items.world->Commit();
        system.OnUpdate(0.02f);
        items.world->Commit();
    }
    // Reads and clears in one go, so a later check reports just the changes made since this one.
    bool TakeDirty(Entity entity) {
        auto& dirty = items.world->GetStash<Ecs::Database::IsDirtyFlag>();
        const bool was = dirty.Has(entity);
        dirty.Remove(entity);
        return was;
    }

    // Declared first because the entities live in its world; the factory and the quest handler
    // likewise come before the systems constructed from them.
    Testing::ItemWorld items;
    std::shared_ptr<EquipmentFactory> factory = std::make_shared<EquipmentFactory>();
    std::shared_ptr<Quest::QuestEventHandler> questEvents = std::make_shared<Quest::QuestEventHandler>();
    UpgradeListener listener;
    Entity helmetKind;
    Entity player;
    EquipmentPickupSystem pickup{factory};
    EquipmentUpgradeSystem upgrade{questEvents};
    RemoveIsNewEquipmentSystem removeNew;
    RemoveIsNewEquipmentInWorkshopSystem removeNewInWorkshop;
};

TEST_F(EquipmentTest, UpgradingAWornItemAsksToSwapItsBonusAndAnUnwornOneAsksNothing) {
    Kestrel::Ecs::World& world = *items.world;
    for (const bool worn : {true, false}) {
        SCOPED_TRACE(worn ? "worn" : "not worn");
        const Entity helmet = Helmet(0);
        auto& equipment = world.GetStash<Units::UnitEquipmentComponent>().Get(player);
        // Both rounds use the same player, so the equipment, the request and the events of the
        // worn round are cleared before the unworn one.
        equipment.equipment.clear();
        if (worn) {
            equipment.equipment[WearableSlot::Helmet] = helmet;
        }
        world.GetStash<Units::UpgradeEquipRequest>().Remove(player);
        listener.events.clear();
        world.GetStash<EquipmentUpgradeFrame>().Set(player, EquipmentUpgradeFrame{helmet, nullptr});
        Run(upgrade);
        // The upgrade frame is removed by the test, so the next round starts without the old
        // helmet's request.
        world.GetStash<EquipmentUpgradeFrame>().Remove(player);

        ASSERT_EQ(world.GetStash<Units::UpgradeEquipRequest>().Has(player), worn);
        if (worn) {
            const auto& request = world.GetStash<Units::UpgradeEquipRequest>().Get(player);
            EXPECT_EQ(request.equipment, helmet);
            // The request carries both sides of the swap: the attack 1 of the old level to take
            // away and the attack 5 of the new one to add.
            EXPECT_EQ(request.removeBonus, Attack(1));
            EXPECT_EQ(request.addBonus, Attack(5));
        }
        const EquipmentAspect aspect(world, helmet);
        EXPECT_EQ(aspect.LevelIndex(), 1);
        EXPECT_EQ(aspect.Equipment().bonus, Attack(5));
        // The player is to be saved whether or not the helmet is worn, since the level changed in
        // both rounds.
        EXPECT_TRUE(TakeDirty(player));
        ASSERT_EQ(listener.events.size(), 1u);
        // The event names the kind, not the single helmet, and counts levels from 1: index 1 is
        // reported as 2.
        EXPECT_EQ(listener.events[0], Quest::UpgradeItemEvent("EQUIP_HELMET", 2));
    }
}

TEST_F(EquipmentTest, UpgradingAtTheLastLevelChangesAndFiresNothing) {
    Kestrel::Ecs::World& world = *items.world;
    // With two levels, index 1 has no successor, so the request must leave the level, the dirty
    // mark and the events alone.
    const Entity helmet = Helmet(1);
    world.GetStash<EquipmentUpgradeFrame>().Set(player, EquipmentUpgradeFrame{helmet, nullptr});
    Run(upgrade);
    EXPECT_EQ(EquipmentAspect(world, helmet).LevelIndex(), 1);
    EXPECT_FALSE(TakeDirty(player));
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(EquipmentTest, ARemovalRequestClearsItsMarkAndOnlyAMarkThatWasThereDirtiesThePlayer) {
    Kestrel::Ecs::World& world = *items.world;
    // New in the workshop but not elsewhere: the first request finds no mark to clear, the second
    // does. Both requests are consumed, and just the second dirties the player.
    const Entity seen = Helmet(0, false, true);
    world.GetStash<RemoveIsNewEquipmentRequest>().Set(seen, {});
    Run(removeNew);
    EXPECT_FALSE(world.GetStash<RemoveIsNewEquipmentRequest>().Has(seen));
    EXPECT_FALSE(TakeDirty(player));

    world.GetStash<RemoveIsNewEquipmentInWorkshopRequest>().Set(seen, {});
    Run(removeNewInWorkshop);
    EXPECT_FALSE(EquipmentAspect(world, seen).IsNewInWorkshop());
    EXPECT_FALSE(world.GetStash<RemoveIsNewEquipmentInWorkshopRequest>().Has(seen));
    EXPECT_TRUE(TakeDirty(player));
}

TEST_F(EquipmentTest, APickedUpItemIsNewInBothPlacesAndANewGameOneOnlyInTheWorkshop) {
    Kestrel::Ecs::World& world = *items.world;
    const Entity store = world.CreateEntity();
    world.GetStash<StoreItem>().Set(store, StoreItem{CountedEntityItem(helmetKind, 1), player, ItemSourceType::Chest, {}});
    const Entity wood = world.CreateEntity();
    // Wood has no equipment template, so the pickup system must pass over it.
    world.GetStash<StoreItem>().Set(wood, StoreItem{CountedEntityItem(items.Template("RES_WOOD"), 3), player, {}, {}});
    Run(pickup);
    EXPECT_FALSE(world.GetStash<StoreEquipmentItem>().Has(wood));
    ASSERT_TRUE(world.GetStash<StoreEquipmentItem>().Has(store));
    const EquipmentAspect picked(world, world.GetStash<StoreEquipmentItem>().Get(store).equipment);
    ASSERT_TRUE(picked.IsValid());
    EXPECT_EQ(picked.LevelIndex(), 0);
    // A picked-up item takes its kind's id as its own, unlike the helmets from Helmet, which are
    // given one.
    EXPECT_EQ(picked.State().id, "EQUIP_HELMET");
    EXPECT_TRUE(picked.IsNew());
    EXPECT_TRUE(picked.IsNewInWorkshop());
    // The slot and the holder key come from the kind's wearable template set in the fixture.
    EXPECT_EQ(picked.Equipment().slot, WearableSlot::Helmet);
    ASSERT_NE(picked.Wearable(), nullptr);
    EXPECT_EQ(picked.Wearable()->holderKey, "head");

    EquipmentDataState newGame;
    newGame.uid = "helmet-uid";
    newGame.level = 1;
    newGame.worn = true;
    // The new game's uid becomes the id of the saved state. The data sets no marks itself; the
    // converter adds the workshop one.
    const EquipmentState saved = EquipmentDataConverter().Convert(newGame);
    EXPECT_EQ(saved.id, "helmet-uid");
    EXPECT_EQ(saved.level, 1);
    EXPECT_TRUE(saved.worn);
    EXPECT_FALSE(saved.visual.isNew);
    EXPECT_TRUE(saved.visual.isNewInWorkshop);
}

TEST_F(EquipmentTest, TheLoaderKeepsTheSavedIdsAndMarksAndFailsOnAnUnknownModel) {
    auto models = std::make_shared<App::ModelsRepository>();
    auto model = std::make_shared<EquipmentDataModel>();
    model->SetName("EQUIP_HELMET");
    // Two default levels are enough, as the test looks at their number and not at their bonuses.
    model->levels.resize(2);
    models->AddModel(model);
    auto database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    auto assets = std::make_shared<Testing::NullAssetLoader>();
    // The delegate is what adds the equipment part to a loaded template; the check for
    // EquipmentTemplate below depends on it.
    auto templates = std::make_shared<ItemTemplateLoader>(
        items.cobble, database, assets,
        ItemTemplateLoader::Delegates{std::make_shared<EquipmentLoaderDelegate>(assets)});
    EquipmentStateLoader loader(models, templates);

    EquipmentState state;
    state.id = "helmet-7";
    state.model = "EQUIP_HELMET";
    state.level = 1;
    state.worn = true;
    // The two marks differ, so a loader that swapped them would be noticed.
    state.visual = {true, false};
    auto loaded = loader.LoadAsync({state}, {}).Result();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, "helmet-7");
    EXPECT_EQ(loaded[0].level, 1);
    EXPECT_TRUE(loaded[0].worn);
    EXPECT_TRUE(loaded[0].isNew);
    EXPECT_FALSE(loaded[0].isNewInWorkshop);
    ASSERT_TRUE(items.world->GetStash<EquipmentTemplate>().Has(loaded[0].template_));
    EXPECT_EQ(items.world->GetStash<EquipmentTemplate>().Get(loaded[0].template_).levels.size(), 2u);
    EXPECT_TRUE(loader.LoadAsync({}, {}).Result().empty());

    state.model = "EQUIP_NONE";
    auto unknown = loader.LoadAsync({state}, {});
    // The call itself has to return normally, as it stands outside the check; the unknown model
    // surfaces when the result is asked for.
    EXPECT_ANY_THROW((void)unknown.Result());
}

}  // namespace
}  // namespace Cobbleton::Items
