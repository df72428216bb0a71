/*
 * Tests the health bar above a unit in two stages. The first fixture drives the view directly and
 * watches two fills: one takes a new value at once, the other trails behind it through a tween.
 * The second fixture keeps that canvas and adds a world with the level and canvas systems, so the
 * same bar is reached through health, equipment and one-frame components. Two clocks run apart:
 * the harness frames move the tween, the world frames run the systems, and a test has to step the
 * one it needs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/tween/Tweens.h"
#include "support/EngineHarness.h"
#include "units/Unit.h"
#include "units/canvas/HealthBar.h"
#include "units/canvas/UnitCanvasSystems.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/player/PlayerPreview.h"
#include "units/stats/StatsComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Units {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;

// A canvas with its bar (0.4 s trailing slide, linear) under one root; frames of 0.1 s.
class UnitCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& root = Engine::GameObject::Create("UnitCanvas");
        view = &root.AddComponent<UnitCanvasView>();
        Engine::GameObject& barObject = Engine::GameObject::Create("HealthBar");
        barObject.GetTransform().SetParent(&root.GetTransform());
        bar = &barObject.AddComponent<HealthBar>();
        // Neither image is parented to the bar object; the bar only refers to them. Both
        // references have to be set before SetHealthValues below, which writes to them.
        bar->fill = Engine::GameObject::Create("Fill").AddComponent<Engine::Image>();
        bar->fillDelayed = Engine::GameObject::Create("FillDelayed").AddComponent<Engine::Image>();
        bar->delayDuration = 0.4f;
        view->healthBar = *bar;
        view->lethalLevelDiffIcon = Engine::GameObject::Create("Lethal");
        // Full health is the common starting point: both fills stand at 1 with no slide under way,
        // and the tests count their losses from there.
        view->SetHealthValues(100, 100);
    }

    float Fill() const { return bar->fill->FillAmount(); }
    float Trail() const { return bar->fillDelayed->FillAmount(); }

    // The tween manager is built on the harness's frame loop, so the harness has to be declared
    // first; members are destroyed in reverse, and the manager goes before the loop it hangs on.
    Kestrel::Testing::EngineHarness harness{{}, 0.1f};
    Kestrel::Tween::TweenManager tweens{harness.frames.loop};
    // Plain pointers to components that the engine objects hold; SetUp fills them, and they are
    // null before it.
    UnitCanvasView* view = nullptr;
    HealthBar* bar = nullptr;
};

// The trail covers 0.3 in 0.4 s, linearly: after two frames it stands at 1 - 0.3 * 0.2 / 0.4 =
// 0.85, after four at 0.7. The fill must already be at 0.7 before the first frame runs.
TEST_F(UnitCanvasTest, ALossDropsTheFillAtOnceAndTheTrailSlidesBehindIt) {
    view->UpdateCurrentHealth(70);
    EXPECT_FLOAT_EQ(Fill(), 0.7f);
    EXPECT_FLOAT_EQ(Trail(), 1.0f);
    harness.RunFrames(2);  // 0.2 s of 0.4
    EXPECT_NEAR(Trail(), 0.85f, 1e-3f);
    harness.RunFrames(2);
    EXPECT_NEAR(Trail(), 0.7f, 1e-4f);
}

// What decides is the new value against the trail, not against the fill. Both cases are a heal
// from 70, yet 0.9 lies above the trail at 0.85 and takes it along, while 0.8 lies below it and
// leaves it to slide on.
TEST_F(UnitCanvasTest, ANewValueDuringTheSlideJumpsOrRestartsFromWhereTheTrailStands) {
    struct Case {
        const char* name;
        int healed;
        float fillAfter;
        float trailAtOnce;
        float trailAtEnd;
    };
    // The trail stands at 0.85 mid-slide from 1 to 0.7.
    const Case cases[] = {
        {"above the trail: both jump", 90, 0.9f, 0.9f, 0.9f},
        {"below the trail: the slide restarts", 80, 0.8f, 0.85f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the start for the second case: the trail left at 0.9 by the first has to jump
        // to 1 at once, or the 0.85 asserted below would not come out.
        view->SetHealthValues(100, 100);
        view->UpdateCurrentHealth(70);
        harness.RunFrames(2);
        ASSERT_NEAR(Trail(), 0.85f, 1e-3f);
        view->UpdateCurrentHealth(c.healed);
        EXPECT_FLOAT_EQ(Fill(), c.fillAfter);
        EXPECT_NEAR(Trail(), c.trailAtOnce, 1e-3f);
        // A restarted slide takes the full 0.4 s again, so 0.6 s is enough for it to end. The last
        // check then shows that no tween is left behind in either case.
        harness.RunFrames(6);
        EXPECT_NEAR(Trail(), c.trailAtEnd, 1e-3f);
        EXPECT_FALSE(Kestrel::Tween::TweenManager::Current().IsTweening(Kestrel::Tween::IdOf(bar)));
    }
}

// The bar follows the ratio, so a change of maximum acts like a change of health. 100 of 200 is
// 0.5 and counts as a loss, with the trail sliding down from 1; 100 of 100 is 1 again, above the
// trail at 0.5, so both jump.
TEST_F(UnitCanvasTest, AMaximumRaisedSlidesTheTrailDownAndOneLoweredJumpsBothUp) {
    view->UpdateMaxHealth(200);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_FLOAT_EQ(Trail(), 1.0f);
    harness.RunFrames(6);
    EXPECT_NEAR(Trail(), 0.5f, 1e-4f);
    view->UpdateMaxHealth(100);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FLOAT_EQ(Trail(), 1.0f);
}

// Without the rule 40 / 0 would divide by zero and 40 / -5 would give -8. The bar starts full, so
// an ordinary loss would leave the trail at 1 and start a slide; here it has to be at 0 at once,
// with nothing running.
TEST_F(UnitCanvasTest, AMaximumOfZeroOrLessShowsZeroInBothFillsWithoutATween) {
    for (const int max : {0, -5}) {
        SCOPED_TRACE(max);
        view->SetHealthValues(100, 100);
        view->SetHealthValues(40, max);
        EXPECT_FLOAT_EQ(bar->FillPercent(), 0.0f);
        EXPECT_FLOAT_EQ(Fill(), 0.0f);
        EXPECT_FLOAT_EQ(Trail(), 0.0f);
        EXPECT_FALSE(Kestrel::Tween::TweenManager::Current().IsTweening(Kestrel::Tween::IdOf(bar)));
    }
}

// The slide from 1 to 0.1 is still running when its bar goes. A tween left in the manager would
// write to the destroyed bar in the frames run at the end, so the count must be 0 right after the
// destruction.
TEST_F(UnitCanvasTest, ADestroyedBarTakesItsSlideWithIt) {
    view->UpdateCurrentHealth(10);
    ASSERT_TRUE(tweens.IsTweening(Kestrel::Tween::IdOf(bar)));
    Engine::Object::DestroyImmediate(&bar->GetGameObject());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    harness.RunFrames(5);
}

// The canvas and level systems over units with canvases and health.
class UnitCanvasSystemsTest : public UnitCanvasTest {
protected:
    // The base SetUp comes first, as the tests attach its view to units. With a difference of 3 an
    // enemy is marked from three levels above the player's weapon.
    void SetUp() override {
        UnitCanvasTest::SetUp();
        world = Testing::MakeWorld();
        auto settings = std::make_shared<UnitSettings>();
        settings->lethalLevelDiff = 3;
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<UnitLevelStateSystem>(settings));
        group->AddSystem(std::make_shared<UnitCanvasSystem>());
        world->AddSystemsGroup(0, group);
        // The frames the systems read last one frame, as their owners register them.
        using Ecs::Common::OneFrame::CleanupOrder;
        // Without these filters a frame set for one step would still be there in the next, and a
        // later check could pass on an old event. ShowHealthBarFrame is not in the list, though a
        // test below expects it gone after one frame.
        Ecs::Extensions::RegisterOneFrameFilter<UnitCreatedFrame>(*world, CleanupOrder::Cleanup);
        Ecs::Extensions::RegisterOneFrameFilter<EquipIsOnFrame>(*world, CleanupOrder::Cleanup);
        Ecs::Extensions::RegisterOneFrameFilter<EquipRemovedFrame>(*world, CleanupOrder::Cleanup);
        Ecs::Extensions::RegisterOneFrameFilter<Items::EquipmentUpgradeFrame>(*world, CleanupOrder::Cleanup);
        Ecs::Extensions::RegisterOneFrameFilter<Combat::HealthRegeneratedFrame>(*world,
                                                                                CleanupOrder::Cleanup);
        Ecs::Extensions::RegisterOneFrameFilter<UnitStatsUpdatedFrame>(*world, CleanupOrder::Cleanup);
        // One step over a world without units, so that a test's own entities first meet the
        // systems in the step it runs itself.
        Testing::RunFrame(*world);
    }
    void TearDown() override { world->Dispose(); }

    // Takes the current health first, while HealthComponent is filled with the maximum first. A
    // null canvas makes a unit with health but no UnitCanvasComponent.
    Entity Unit(UnitCanvasView* canvas, int current, int max) {
        const Entity unit = world->CreateEntity();
        world->GetStash<Combat::HealthComponent>().Set(unit, {max, current});
        if (canvas != nullptr) {
            world->GetStash<UnitCanvasComponent>().Set(unit, {canvas, nullptr});
        }
        return unit;
    }
    // A view with neither a bar nor an icon assigned here; the systems have to cope with it, and
    // the tests read its state through the view's own getters.
    UnitCanvasView& BareView() { return Engine::GameObject::Create("Canvas").AddComponent<UnitCanvasView>(); }
    Entity Enemy(int level) {
        const Entity enemy = Unit(&BareView(), 10, 10);
        world->GetStash<Combat::EnemyUnitComponent>().Set(enemy, {Entity{}, level});
        return enemy;
    }
    bool Marked(Entity enemy) {
        return world->GetStash<UnitCanvasComponent>().Get(enemy).view->IsLethalLevelDiffShown();
    }
    // Items share one template entity, made on the first call, when the stored handle is not yet
    // alive. The slot is written to both the equipment and the wearable component so that the two
    // agree.
    Entity Item(int level, WearableSlot slot = WearableSlot::Weapon) {
        if (!world->IsAlive(itemTemplate)) {
            itemTemplate = world->CreateEntity();
            world->GetStash<Items::EquipmentTemplate>().Set(itemTemplate, {});
        }
        const Entity item = world->CreateEntity();
        world->GetStash<Items::EquipmentComponent>().Set(item, {slot, {}, {}});
        world->GetStash<Items::EquipmentStateComponent>().Set(item, {"SWORD", level, itemTemplate});
        Items::WearableComponent wearable;
        wearable.slot = slot;
        world->GetStash<Items::WearableComponent>().Set(item, wearable);
        return item;
    }
    // A default Entity stands for no weapon. No UnitCreatedFrame is set here, so a test chooses
    // itself when the systems hear of the player.
    Entity Player(Entity weapon = {}) {
        const Entity player = Unit(&BareView(), 50, 50);
        world->GetStash<ControlledByPlayer>().Set(player, {});
        UnitEquipmentComponent equipment;
        if (weapon != Entity{}) {
            equipment.AddEquipToSlot(weapon, WearableSlot::Weapon);
        }
        world->GetStash<UnitEquipmentComponent>().Set(player, std::move(equipment));
        return player;
    }

    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity itemTemplate;
};

TEST_F(UnitCanvasSystemsTest, DamageRegenerationAndStatsChangesSetTheBarFromHealth) {
    const Entity unit = Unit(view, 100, 100);
    const Entity plain = Unit(nullptr, 100, 100);
    auto& health = world->GetStash<Combat::HealthComponent>();
    health.Get(unit).currentHealth = 70;
    // The health was lowered by hand above, so the bar can only get its 0.7 from the health
    // component. The second damage hits a unit without a canvas, which must not disturb the step.
    for (const Entity applier : {unit, plain}) {
        const Entity damage = world->CreateEntity();
        world->GetStash<Combat::Damage>().Set(damage, {applier, 30});
        world->GetStash<Combat::InflictedDamage>().Set(damage, {30, 100});
    }
    Testing::RunFrame(*world);
    EXPECT_FLOAT_EQ(Fill(), 0.7f);
    EXPECT_FLOAT_EQ(Trail(), 1.0f);
    // Four frames end the slide at 0.7, so the regeneration to 0.9 comes in above the trail and
    // lifts both fills.
    harness.RunFrames(4);
    ASSERT_NEAR(Trail(), 0.7f, 1e-4f);

    health.Get(unit).currentHealth = 90;
    world->GetStash<Combat::HealthRegeneratedFrame>().Set(unit, {});
    Testing::RunFrame(*world);
    EXPECT_FLOAT_EQ(Fill(), 0.9f);
    EXPECT_FLOAT_EQ(Trail(), 0.9f);

    // Maximum first: 90 of 180 gives 0.5. The health itself stays at 90, so only the new maximum
    // can move the bar.
    health.Get(unit) = {180, 90};
    world->GetStash<UnitStatsUpdatedFrame>().Set(unit, {});
    Testing::RunFrame(*world);
    EXPECT_EQ(view->MaxHealth(), 180);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(UnitCanvasSystemsTest, ShowingTheBarColoursItBySideAndHidingHidesIt) {
    const Entity enemy = Unit(view, 10, 10);
    auto& other = BareView();
    const Entity player = Unit(&other, 10, 10);
    world->GetStash<ControlledByPlayer>().Set(player, {});
    // Both colours start on the wrong side and the bar starts hidden, so each expectation below
    // fails unless the system really acts. The side comes from ControlledByPlayer, which only the
    // second unit has.
    view->SetColor(false);
    other.SetColor(true);
    view->SetActiveHealthBar(false);
    world->GetStash<ShowHealthBarFrame>().Set(enemy, {});
    world->GetStash<ShowHealthBarFrame>().Set(player, {});
    Testing::RunFrame(*world);
    EXPECT_TRUE(view->IsEnemyColor());
    EXPECT_FALSE(other.IsEnemyColor());
    EXPECT_TRUE(view->IsHealthBarActive());
    EXPECT_TRUE(bar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(world->GetStash<ShowHealthBarFrame>().Has(enemy));  // a one-frame request

    world->GetStash<HideHealthBarFrame>().Set(enemy, {});
    Testing::RunFrame(*world);
    EXPECT_FALSE(bar->GetGameObject().ActiveSelf());
}

// The mark needs enemy level minus weapon level of at least 3, and no weapon counts as level 0.
// Levels 2, 3 and 4 give no, yes, yes without a weapon and no, no, yes against a level 1 weapon,
// where the differences are 1, 2 and 3.
TEST_F(UnitCanvasSystemsTest, EnemiesAreMarkedFromTheWeaponLevelWhenEitherSideIsCreated) {
    struct Case {
        const char* name;
        int weaponLevel;  // -1: no weapon
        bool playerFirst;
    };
    const Case cases[] = {{"no weapon, the player created", -1, false},
                          {"no weapon, the enemies created", -1, true},
                          {"a level 1 weapon", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world and canvas, so no mark carries over. The old world is
        // disposed by hand because SetUp replaces the pointer; TearDown disposes the last one.
        world->Dispose();
        SetUp();
        const Entity weapon = c.weaponLevel >= 0 ? Item(c.weaponLevel) : Entity{};
        Entity player{};
        if (c.playerFirst) {
            player = Player(weapon);
            // The player goes through a step before the enemies exist and without a created frame,
            // so the marks can only come from the enemies' own creation. In the other branch only
            // the player announces itself.
            Testing::RunFrame(*world);
        }
        const Entity enemies[] = {Enemy(2), Enemy(3), Enemy(4)};
        if (c.playerFirst) {
            for (const Entity enemy : enemies) {
                world->GetStash<UnitCreatedFrame>().Set(enemy, {});
            }
        } else {
            player = Player(weapon);
            world->GetStash<UnitCreatedFrame>().Set(player, {});
        }
        Testing::RunFrame(*world);
        const int w = std::max(c.weaponLevel, 0);
        EXPECT_EQ(Marked(enemies[0]), 2 - w >= 3);
        EXPECT_EQ(Marked(enemies[1]), 3 - w >= 3);
        EXPECT_EQ(Marked(enemies[2]), 4 - w >= 3);
    }
}

TEST_F(UnitCanvasSystemsTest, WeaponChangesOfThePlayerRemarkAndThoseOfThePreviewOrAnUnwornItemDoNot) {
    const Entity sword = Item(2);
    const Entity spare = Item(0);
    const Entity player = Player(sword);
    const Entity strong = Enemy(4);
    world->GetStash<UnitCreatedFrame>().Set(player, {});
    Testing::RunFrame(*world);
    ASSERT_FALSE(Marked(strong));

    // The preview takes the weapon off: nothing changes.
    const Entity preview = Player();
    // The preview also carries ControlledByPlayer and wears no weapon. If it counted as the
    // player, 4 - 0 = 4 would mark the enemy; PlayerPreview is what sets it apart.
    world->GetStash<PlayerPreview>().Set(preview, {nullptr, player});
    world->GetStash<EquipRemovedFrame>().Set(preview, {sword});
    Testing::RunFrame(*world);
    EXPECT_FALSE(Marked(strong));

    // The player takes it off: as with level 0.
    world->GetStash<UnitEquipmentComponent>().Get(player).RemoveEquipFromSlot(WearableSlot::Weapon);
    world->GetStash<EquipRemovedFrame>().Set(player, {sword});
    Testing::RunFrame(*world);
    EXPECT_TRUE(Marked(strong));

    // An upgrade of the item lying in the inventory changes nothing; the worn one's does.
    world->GetStash<Items::EquipmentStateComponent>().Get(sword).level = 3;
    // The sword is now level 3 but not worn. Had the upgrade counted, 4 - 3 = 1 would have cleared
    // the mark.
    world->GetStash<Items::EquipmentUpgradeFrame>().Set(player, {sword, nullptr});
    Testing::RunFrame(*world);
    EXPECT_TRUE(Marked(strong));
    // Put back without an EquipIsOnFrame, so the upgrade frame alone has to bring the new level
    // in: 4 - 3 = 1, no mark.
    world->GetStash<UnitEquipmentComponent>().Get(player).AddEquipToSlot(sword, WearableSlot::Weapon);
    world->GetStash<Items::EquipmentUpgradeFrame>().Set(player, {sword, nullptr});
    Testing::RunFrame(*world);
    EXPECT_FALSE(Marked(strong));

    // Wearing an armour does not count as a weapon; wearing the spare weapon of level 0 does.
    const Entity armour = Item(0, WearableSlot::Armor);
    // The armour has level 0 as well, so taking it for a weapon would show at once as a mark on
    // the level 4 enemy.
    world->GetStash<EquipIsOnFrame>().Set(player, {armour});
    Testing::RunFrame(*world);
    EXPECT_FALSE(Marked(strong));
    // The weapon slot still holds the level 3 sword, which would give no mark. The mark expected
    // here needs the level of the item named in the frame: 4 - 0 = 4.
    world->GetStash<EquipIsOnFrame>().Set(player, {spare});
    Testing::RunFrame(*world);
    EXPECT_TRUE(Marked(strong));
}

}  // namespace
}  // namespace Cobbleton::Units
