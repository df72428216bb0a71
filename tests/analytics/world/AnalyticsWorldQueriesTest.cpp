/*
 * Checks what AnalyticsWorldQueries answers about the player, enemies, equipment, damage and open
 * windows. Each test builds entities or scene objects by hand and compares the answers with what
 * it stored. The entity tests write components through Set and commit the world before the first
 * query. Missing data is expected to give an empty string, zero or an empty optional, not an
 * error.
 */
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/world/AnalyticsWorldQueries.h"
#include "buildings/exchange/ExchangeWindow.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ItemStorage.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "stages/components/TileComponents.h"
#include "support/EngineHarness.h"
#include "ui/BaseWindow.h"
#include "ui/WindowManager.h"
#include "ui/screens/InventoryWindow.h"
#include "units/components/PlayerComponents.h"
#include "units/movement/MovementComponents.h"
#include "world/CobbleWorld.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Analytics {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// The names of these local classes are test data: OpenWindowNames is expected to return them
// without namespace or base class, so a rename here must be repeated in the expected lists.
class MapWindow final : public Kestrel::Ui::BaseWindow {};
class BagWindow final : public Ui::InventoryWindow {
public:
    // The drop confirmation on show: its panel's canvas enabled.
    void ShowConfirmation() {
        // The panel sits on a child of the window, not of the manager, and is linked to its window
        // through the field set last.
        auto& object = GameObject::Create("Confirmation", &GetTransform());
        auto& panel = object.AddComponent<Ui::InventoryConfirmationView>();
        panel.canvas = &object.AddComponent<Kestrel::Engine::Canvas>();
        panel.canvas->SetEnabled(true);
        confirmationView = &panel;
    }
};
class TradeWindow final : public Buildings::ExchangeWindow {
public:
    // The sell-all confirmation on show: its panel's canvas enabled.
    void ShowConfirmation() {
        auto& object = GameObject::Create("Confirmation", &GetTransform());
        auto& panel = object.AddComponent<Buildings::ExchangeConfirmationPanel>();
        panel.canvas = &object.AddComponent<Kestrel::Engine::Canvas>();
        panel.canvas->SetEnabled(true);
        confirmationPanel = &panel;
    }
};

// Members are built in this order: the engine, then the entity world, then the CobbleWorld
// wrapping it, then the queries that take that wrapper. Reordering them would hand over a pointer
// not yet built.
struct AnalyticsWorldQueriesTest : ::testing::Test {
    template <class T>
    void Set(Entity entity, T component) {
        ecs->GetStash<T>().Set(entity, std::move(component));
    }
    // The view belongs to its GameObject. Tests put its address in CurrentTileComponent, so that
    // pointer lasts as long as the object does.
    Stages::TileView& Tile(const std::string& id) {
        auto& view = GameObject::Create(id).AddComponent<Stages::TileView>();
        view.id = id;
        return view;
    }
    Entity Player() {
        const Entity player = ecs->CreateEntity();
        Set(player, Units::PlayerUnitStateComponent{});
        return player;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> ecs = std::make_shared<Kestrel::Ecs::World>("Test World");
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    AnalyticsWorldQueries queries{world};
};

TEST_F(AnalyticsWorldQueriesTest, WithoutAPlayerEveryLookupAnswersItsDefault) {
    const Entity stranger = ecs->CreateEntity();
    // The stranger has health 50 of 100 and stands on a tile but lacks the player mark, so the
    // zero and empty answers below show that the mark is required.
    Set(stranger, Combat::HealthComponent{100, 50});
    Set(stranger, Units::CurrentTileComponent{&Tile("Tile_1")});
    ecs->Commit();
    EXPECT_EQ(queries.PlayerTileId(), "");
    EXPECT_EQ(queries.PlayerHealth(), 0);
    EXPECT_EQ(queries.PlayerMaxHealth(), 0);
    EXPECT_EQ(queries.PlayerPosition(), std::nullopt);
    EXPECT_EQ(queries.PlayerItemCount("wood"), 0);
    EXPECT_FALSE(queries.DamageToPlayer().has_value());
    EXPECT_EQ(queries.EquipmentTemplateId(stranger), "");
    EXPECT_EQ(queries.EnemyTemplateId(stranger), "");
    EXPECT_EQ(queries.EnemyTileId(Entity{}), "");
}

TEST_F(AnalyticsWorldQueriesTest, ThePlayerIsTheFirstMarkedEntityThatHoldsWhatIsAskedFor) {
    // This entity comes first and would answer every question with a default if the search stopped
    // at the first mark. The lookups must pass over it to the second player.
    Player();  // marked, holding nothing else
    const Entity player = Player();
    auto& unit = GameObject::Create("Hero");
    unit.GetTransform().SetPosition({0.5f, 7, -0.25f});
    Stages::TileView& tile = Tile("Tile_3");
    Set(player, Units::CurrentTileComponent{&tile});
    // The maximum comes first, then the current health: 120 and 45 are read back as
    // PlayerMaxHealth and PlayerHealth.
    Set(player, Combat::HealthComponent{120, 45});
    Set(player, Units::MovementComponent{});
    Set(player, Ecs::Common::TransformComponent{&unit.GetTransform()});
    Items::ItemStorage storage;
    storage.items["wood"] = Items::CountedEntityItem{{}, 12};
    Set(player, std::move(storage));
    ecs->Commit();

    EXPECT_EQ(queries.PlayerTileId(), "Tile_3");
    EXPECT_EQ(queries.PlayerHealth(), 45);
    EXPECT_EQ(queries.PlayerMaxHealth(), 120);
    ASSERT_TRUE(queries.PlayerPosition().has_value());
    EXPECT_EQ(*queries.PlayerPosition(), (Kestrel::Engine::Vector3{0.5f, 7, -0.25f}));
    EXPECT_EQ(queries.PlayerItemCount("wood"), 12);
    EXPECT_EQ(queries.PlayerItemCount("stone"), 0);

    // Objects gone from the scene answer nothing, not a dangling read.
    GameObject::DestroyImmediate(&tile.GetGameObject());
    GameObject::DestroyImmediate(&unit);
    // The player entity still has both components, and their pointers were not reset. The lookups
    // have to notice that the tile and transform are destroyed, so "Tile_3" becomes empty and the
    // position becomes nullopt.
    EXPECT_EQ(queries.PlayerTileId(), "");
    EXPECT_EQ(queries.PlayerPosition(), std::nullopt);
}

TEST_F(AnalyticsWorldQueriesTest, TemplateIdsComeFromTheKindsTemplateEntity) {
    // An id takes two steps to find: the wolf's component names its kind entity, and the kind's
    // template holds "wolf". The axe is built the same way.
    const Entity wolfKind = ecs->CreateEntity();
    Set(wolfKind, Combat::EnemyUnitTemplate{"wolf"});
    const Entity wolf = ecs->CreateEntity();
    Set(wolf, Combat::EnemyUnitComponent{wolfKind, 2});
    Set(wolf, Units::CurrentTileComponent{&Tile("Tile_9")});
    const Entity axeKind = ecs->CreateEntity();
    Set(axeKind, Items::EquipmentTemplate{"EQUIP_AXE"});
    const Entity axe = ecs->CreateEntity();
    Set(axe, Items::EquipmentStateComponent{"axe-1", 0, axeKind});
    ecs->Commit();
    EXPECT_EQ(queries.EnemyTemplateId(wolf), "wolf");
    EXPECT_EQ(queries.EnemyTileId(wolf), "Tile_9");
    EXPECT_EQ(queries.EquipmentTemplateId(axe), "EQUIP_AXE");

    // The chain is cut at a different end each time: the wolf lives on without its kind, while the
    // axe itself goes and its kind stays. No commit follows, so both disposals must show at once.
    ecs->DisposeEntity(wolfKind);
    ecs->DisposeEntity(axe);
    EXPECT_EQ(queries.EnemyTemplateId(wolf), "");
    EXPECT_EQ(queries.EquipmentTemplateId(axe), "");
}

TEST_F(AnalyticsWorldQueriesTest, TheFirstDamageAppliedToTheUnitIsTheOneReported) {
    const Entity player = Player();
    const Entity wolf = ecs->CreateEntity();
    // Each hit is an entity of its own. The first argument is the unit that the queries report as
    // hit: DamageTo(wolf) finds the 30 stored with wolf.
    const auto damage = [&](Entity applier, int value, int previous) {
        const Entity hit = ecs->CreateEntity();
        Set(hit, Combat::Damage{applier, value});
        Set(hit, Combat::InflictedDamage{value, previous});
    };
    damage(wolf, 30, 30);
    damage(player, 8, 8);
    damage(player, 5, 0);
    const Entity evaded = ecs->CreateEntity();  // never applied
    Set(evaded, Combat::Damage{wolf, 99});
    ecs->Commit();

    // The player's answer is 8 with previous health 8: the earlier 30 belongs to the wolf, and the
    // 5 came after the first hit.
    const auto toPlayer = queries.DamageToPlayer();
    ASSERT_TRUE(toPlayer.has_value());
    EXPECT_EQ(toPlayer->value, 8);
    EXPECT_EQ(toPlayer->previousHealth, 8);
    const auto toWolf = queries.DamageTo(wolf);
    ASSERT_TRUE(toWolf.has_value());
    EXPECT_EQ(toWolf->value, 30);
    EXPECT_FALSE(queries.DamageTo(ecs->CreateEntity()).has_value());
}

TEST_F(AnalyticsWorldQueriesTest, OpenWindowsAreTheManagersActiveChildrenWithTheirConfirmations) {
    auto& managerObject = GameObject::Create("Windows");
    auto& manager = managerObject.AddComponent<Kestrel::Ui::WindowManager>();
    // The pointer argument is a null tag that is never dereferenced; it carries the window type,
    // so the caller gets back a pointer on which ShowConfirmation can be called.
    const auto window = [&](auto* type, bool active) -> decltype(type) {
        using Window = std::remove_pointer_t<decltype(type)>;
        auto& object = GameObject::Create("Window", &managerObject.GetTransform());
        auto& canvas = object.AddComponent<Kestrel::Engine::Canvas>();
        auto& created = object.AddComponent<Window>();
        canvas.SetEnabled(active);
        return &created;
    };
    window(static_cast<MapWindow*>(nullptr), true);
    window(static_cast<TradeWindow*>(nullptr), false)->ShowConfirmation();  // closed: not listed
    // This child has neither a canvas nor a window component, so the listing must step over it.
    GameObject::Create("Not a window", &managerObject.GetTransform());
    BagWindow* bag = window(static_cast<BagWindow*>(nullptr), true);
    TradeWindow* trade = window(static_cast<TradeWindow*>(nullptr), true);
    EXPECT_EQ(queries.OpenWindowNames(manager),
              (std::vector<std::string>{"MapWindow", "BagWindow", "TradeWindow"}));

    bag->ShowConfirmation();
    trade->ShowConfirmation();
    // Names keep the order in which the children were created, and a confirmation follows directly
    // after its own window instead of being gathered at the end.
    EXPECT_EQ(queries.OpenWindowNames(manager),
              (std::vector<std::string>{"MapWindow", "BagWindow", "InventoryConfirmationView", "TradeWindow",
                                        "ExchangeConfirmationPanel"}));
}

}  // namespace
}  // namespace Cobbleton::Analytics
