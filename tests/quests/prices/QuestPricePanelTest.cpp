/*
 * Checks the panel that shows how much of each item a quest still needs. A fixture sets up a world
 * with QuestPriceViewSystem, a pooled view prefab and a world object registry. Its helpers put a
 * transformer or a chest into the registry, and raising a quest event makes the system fill the
 * panels with pooled views. The tests read the panels straight after the raise, so filling and
 * emptying happen inside the event call, while an item change takes effect in a late frame. The
 * building or chest has to be registered before the quest that names it is activated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "buildings/records/TransformerItemPriceConditionState.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "quests/InertQuests.h"
#include "quests/QuestEventHandler.h"
#include "quests/data/QuestData.h"
#include "quests/data/QuestModel.h"
#include "quests/prices/QuestPriceViewSystem.h"
#include "quests/records/QuestProgress.h"
#include "quests/trackers/Trackers.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "units/components/PlayerComponents.h"
#include "world/conditions/ConditionComponents.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Quest {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// Quest service whose current quest the fixture assigns directly; the events the helpers raise
// come from the base class. `current` stays null until Activate or ActivateChest sets it.
class SwitchableQuests final : public InertQuestService {
public:
    std::shared_ptr<QuestModel> CurrentQuest() const override { return current; }
    std::shared_ptr<QuestModel> current;
};

struct QuestPricePanelTest : testing::Test {
    // The steps build on each other: components are registered before the stashes are used, the
    // prototype is wired before it is bound to the pool, and the pool is resolved before the
    // system that takes it is made.
    QuestPricePanelTest() {
        RegisterQuestPriceComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        GameObject& prototype = GameObject::Create("QuestPriceView");
        auto& view = prototype.AddComponent<QuestPriceView>();
        view.icon = &GameObject::Create("Icon", &prototype.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        view.counter = &GameObject::Create("Counter", &prototype.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        view.checkmark = &GameObject::Create("Check", &prototype.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        // The prototype is just the source for pooled views, so it is switched off and does not
        // count as a view itself.
        prototype.SetActive(false);
        // Three views are asked for up front, while two panels with wood and stone need four, so
        // the first test also takes the pool past its initial size.
        container->BindMemoryPool<QuestPriceView::Pool>()
            .WithInitialSize(3)
            .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(prototype))
            .UnderTransformGroup("QuestPriceView");
        pool = container->Resolve<QuestPriceView::Pool>();
        system = std::make_shared<QuestPriceViewSystem>(quests, pool, registry);
        auto group = world.CreateSystemsGroup();
        group->AddSystem(system);
        world.AddSystemsGroup(0, group);
        wood = Template("RES_WOOD");
        stone = Template("RES_STONE");
        // The first test puts ItemStorageChangedFrame on this entity to signal an item change.
        player = world.CreateEntity();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(player, {});
        world.GetStash<Items::ItemStorage>().Set(player, {});
        world.Commit();
        LateFrame();  // the system subscribes as the world starts it
    }
    // The world goes first, because the system running in it uses the pool that came from the
    // container.
    ~QuestPricePanelTest() override {
        world.Dispose();
        container->Teardown();
    }

    Entity Template(const std::string& id) {
        const Entity entity = world.CreateEntity();
        world.GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        return entity;
    }
    Entity Panel() {
        const Entity entity = world.CreateEntity();
        world.GetStash<QuestPricePanel>().Set(entity, QuestPricePanel{&GameObject::Create("Panel").GetTransform(), {}});
        world.Commit();
        return entity;
    }
    // A transformer of `model` at level 0 whose handler asks wood 10 and stone 4; its input
    // zone holds `woodStock` wood and no stone entry unless stoneListed.
    void Transformer(const std::string& model, int woodStock, bool stoneListed, bool withPriceCondition = true) {
        // Three linked entities: the building leads to its handler through HandlerOwnerComponent
        // and to its stock through storageInputEntity. The handler carries the price and the input
        // entity the stock, and the panel's figure is the difference of the two.
        const Entity building = world.CreateEntity();
        const Entity handler = world.CreateEntity();
        const Entity input = world.CreateEntity();
        Buildings::TransformerComponent transformer;
        transformer.storageInputEntity = input;
        world.GetStash<Buildings::TransformerComponent>().Set(building, std::move(transformer));
        world.GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(building, {{handler}});
        // Without a price the handler still gets this component, with an empty list, so that case
        // means "no price among the conditions" and not "no conditions component".
        Ecs::Conditions::ConditionComponent conditions;
        if (withPriceCondition) {
            Buildings::TransformerItemPriceCondition::Price price;
            // Wood goes in before stone, here and in the zone below, and the tests expect the
            // views in that order, not in the alphabetical order of the ids.
            price["RES_WOOD"] = Items::CountedEntityItem(wood, 10);
            price["RES_STONE"] = Items::CountedEntityItem(stone, 4);
            conditions.conditions.push_back(std::make_shared<Buildings::TransformerItemPriceCondition>(
                price, std::make_shared<Buildings::TransformerItemPriceConditionState>(), nullptr));
        }
        world.GetStash<Ecs::Conditions::ConditionComponent>().Set(handler, std::move(conditions));
        Buildings::ResourceStorageInputZone zone;
        zone.limitedResources["RES_WOOD"] = Utils::LimitedResource(Items::CountedEntityItem(wood, woodStock), 0);
        if (stoneListed) {
            zone.limitedResources["RES_STONE"] = Utils::LimitedResource(Items::CountedEntityItem(stone, 0), 0);
        }
        world.GetStash<Buildings::ResourceStorageInputZone>().Set(input, std::move(zone));
        // The first key is the one the quest's tracker names, so Activate must be given the same
        // `model`; the second is unique to the building, for example WO_SMELTER_1.
        registry->Add(model, model + "_1", building);
        world.Commit();
    }
    // A chest asking wood 5 and stone 2, with `woodPaid` wood in its storage; without a receiver
    // when `priced` is false.
    void Chest(const std::string& id, int woodPaid, bool priced = true) {
        const Entity chest = world.CreateEntity();
        world.GetStash<Buildings::ChestComponent>().Set(chest, Buildings::ChestComponent{id, {}});
        if (priced) {
            Items::ItemReceiver receiver;
            receiver.id = id;
            receiver.items = {Items::CountedEntityItem(wood, 5), Items::CountedEntityItem(stone, 2)};
            world.GetStash<Items::ItemReceiver>().Set(chest, std::move(receiver));
            world.GetStash<Items::ItemStorage>().Set(chest, Items::ItemStorage::Create(nullptr));
            // The payment is added after Set, to the storage held by the stash, and counts as
            // already handed over: 3 wood paid of the 5 asked leaves 2.
            world.GetStash<Items::ItemStorage>().Get(chest).AddItem(wood, woodPaid);
        }
        registry->Add(id, id, chest);
        world.Commit();
    }
    void ActivateChest(const std::string& id) {
        auto data = std::make_shared<QuestData>();
        data->SetName("Q_CHEST");
        // `current` is assigned before the raise, so a listener sees the same quest whether it
        // asks the service or uses the event's argument. The tracker makes this a chest quest, and
        // its id must match the one passed to Chest.
        quests->current = std::make_shared<QuestModel>(
            data, nullptr, nullptr,
            std::make_shared<Trackers::OpenChestTracker>(std::make_shared<Progress::OpenChestProgress>(),
                                                         std::make_shared<QuestEventHandler>(), id),
            nullptr, std::vector<Items::CountedEntityItem>{}, std::vector<Items::CountedEntityItem>{}, false);
        quests->OnQuestActivated().Raise(quests->current, false);
    }
    void Activate(const std::string& model) {
        auto data = std::make_shared<QuestData>();
        data->SetName("Q_SMELT");
        quests->current = std::make_shared<QuestModel>(
            data, nullptr, nullptr,
            std::make_shared<Trackers::UpgradeTransformerTracker>(
                std::make_shared<Progress::UpgradeTransformerProgress>(), std::make_shared<QuestEventHandler>(),
                model, 1, world),
            nullptr, std::vector<Items::CountedEntityItem>{}, std::vector<Items::CountedEntityItem>{}, false);
        quests->OnQuestActivated().Raise(quests->current, false);
    }
    // Runs one whole frame by hand: update, late update, cleanup, then a commit.
    void LateFrame() {
        world.Update(0);
        world.LateUpdate(0);
        world.CleanupUpdate(0);
        world.Commit();
    }
    // Per view: "check" or its counter text.
    std::vector<std::string> Shown(Entity panel) {
        std::vector<std::string> shown;
        for (const auto& view : world.GetStash<QuestPricePanel>().Get(panel).views) {
            // The check mark's own active flag decides. While it is on the counter text is not
            // looked at, so the tests say nothing about the number behind a check mark.
            shown.push_back(view->checkmark->GetGameObject().ActiveSelf() ? "check" : view->counter->GetText());
        }
        return shown;
    }

    // Members are destroyed in reverse order, so the engine harness, declared first, outlives the
    // world, the container and the pool.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<QuestPriceView::Pool> pool;
    Kestrel::Ecs::World world;
    std::shared_ptr<SwitchableQuests> quests = std::make_shared<SwitchableQuests>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<QuestPriceViewSystem> system;
    Entity wood, stone, player;
};

TEST_F(QuestPricePanelTest, TwoPanelsShowWhatIsMissingAndACheckMarkForWhatIsPaid) {
    const Entity first = Panel();
    const Entity second = Panel();
    Transformer("WO_SMELTER", 3, true);
    // 10 wood asked less 3 held leaves 7; stone is listed with 0 held, so all 4 are missing.
    Activate("WO_SMELTER");
    EXPECT_EQ(Shown(first), (std::vector<std::string>{"7", "4"}));
    EXPECT_EQ(Shown(second), Shown(first));

    auto& zone = world.GetStash<Buildings::ResourceStorageInputZone>();
    // This test built one transformer, so the filter yields just its input zone. The write goes
    // straight into the data and signals nothing, which is why the panel still reads 7 after the
    // next frame.
    for (const Entity entity : world.Filter().With<Buildings::ResourceStorageInputZone>().Build()) {
        zone.Get(entity).limitedResources["RES_WOOD"].reservedCount = 9;
    }
    LateFrame();
    EXPECT_EQ(Shown(first), (std::vector<std::string>{"7", "4"})) << "nothing changed that the panel listens to";
    world.GetStash<Items::ItemStorageChangedFrame>().Set(player, {});
    world.Commit();
    LateFrame();
    EXPECT_EQ(Shown(first), (std::vector<std::string>{"check", "4"}))
        << "an item change refreshes it that late frame; 3 held + 9 on the way pass the 10 asked";

    // No frame runs after this raise: both panels' four views must be back in the pool by the time
    // it returns.
    quests->OnQuestFinished().Raise();
    EXPECT_TRUE(Shown(first).empty());
    EXPECT_EQ(pool->NumActive(), 0);
}

TEST_F(QuestPricePanelTest, ATransformerWithoutAPriceOrStockEntriesEmptiesThePanel) {
    struct Case {
        const char* name;
        const char* model;
        bool stoneListed;
        bool withPriceCondition;
        std::vector<std::string> shown;
    };
    // The rows share one panel, so the second also shows that the view left by the first is taken
    // away.
    const Entity panel = Panel();
    for (const Case& row : {Case{"no stock entry for stone: left out", "WO_A", false, true, {"10"}},
                            Case{"no price condition at the level", "WO_B", true, false, {}}}) {
        SCOPED_TRACE(row.name);
        Transformer(row.model, 0, row.stoneListed, row.withPriceCondition);
        Activate(row.model);
        EXPECT_EQ(Shown(panel), row.shown);
    }
}

// A chest's price is what its receiver still misses; a chest without a receiver has none.
TEST_F(QuestPricePanelTest, AnOpenChestQuestShowsWhatTheChestsReceiverStillMisses) {
    struct Case {
        const char* name;
        const char* chest;
        int woodPaid;
        bool priced;
        std::vector<std::string> shown;
    };
    // 5 - 3 leaves 2 wood, 5 - 5 gives a check mark, and stone is not paid in any row, so it stays
    // at 2. The last chest has no receiver and no storage, and the panel still filled by the row
    // before must end up empty.
    const Entity panel = Panel();
    for (const Case& row : {Case{"part paid", "CHEST_A", 3, true, {"2", "2"}},
                            Case{"wood paid in full", "CHEST_B", 5, true, {"check", "2"}},
                            Case{"no receiver", "CHEST_C", 0, false, {}}}) {
        SCOPED_TRACE(row.name);
        Chest(row.chest, row.woodPaid, row.priced);
        ActivateChest(row.chest);
        EXPECT_EQ(Shown(panel), row.shown);
    }
}

}  // namespace
}  // namespace Cobbleton::Quest
