/*
 * Checks the ground telegraphs of attacks and skills, from the shapes themselves to the systems
 * that show, fill and dismiss them. Prefabs are written as JSON into a temporary folder, loaded
 * through the engine's template library and then either copied and driven directly or handed to a
 * system through a unit's components. The system tests set a unit's components by hand, run a
 * world frame and read back what was attached, pooled or played. World, container and engine are
 * shared by the fixtures, and their setup and teardown order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/helpers/ComponentPoolManager.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/BattleState.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/skills/SkillComponents.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/telegraphs/AttackFillDrawers.h"
#include "combat/telegraphs/TelegraphComponents.h"
#include "combat/telegraphs/TelegraphSystems.h"
#include "fx/IVFXPlayer.h"
#include "items/carry/CarryItemComponents.h"
#include "platform/di/Container.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

// Each ref number names the id of a child, so the two must change together. The additiveRadius of
// 0.5 enters the expected numbers below: a reach of 4 is drawn as 4.5.
constexpr const char* SpriteFill = R"({"root": {"name": "SpriteFill", "components": [
  {"type": "SpriteAttackFillDrawer", "fields": {"fill": {"ref": 2}, "mask": {"ref": 3}, "additiveRadius": 0.5}}],
  "children": [{"name": "Fill", "id": 2, "components": [{"type": "SpriteRenderer"}]},
               {"name": "Mask", "id": 3, "components": [{"type": "SpriteMask"}]}]}})";
// The fill line starts out with two points and the area line with none. The additiveRadius of 1
// widens the stripe as well as lengthening it.
constexpr const char* StripeFill = R"({"root": {"name": "StripeFill", "components": [
  {"type": "StripeAttackFillDrawer", "fields": {"fillRenderer": {"ref": 2}, "areaRenderer": {"ref": 3},
   "additiveRadius": 1}}],
  "children": [{"name": "Fill", "id": 2, "components": [{"type": "LineRenderer", "fields": {"positions": [[0,0,0],[0,0,0]]}}]},
               {"name": "Area", "id": 3, "components": [{"type": "LineRenderer"}]}]}})";
// The drawer refers to id 1, its own root object, where the line renderer sits beside it.
constexpr const char* ReachCircle = R"({"root": {"name": "ReachCircle", "components": [
  {"type": "LineRenderer"},
  {"type": "AttackAreaDrawer", "fields": {"lineRenderer": {"ref": 1}, "height": 0.05, "additiveRadius": 0.5}}],
  "id": 1}})";

// Records what was played, and the cast token to see it cancelled.
class RecordingVfx final : public Fx::IVFXPlayer {
public:
    struct Play {
        GameObject* effect;
        Vector3 position;
        float speed;
        Kestrel::CancellationToken token;
    };
    // This and the other overloads that do not take a GameObject finish at once and record
    // nothing, so the list of plays holds object effects alone.
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Vector3, Quaternion, float,
                                Kestrel::CancellationToken) override {
        co_return;
    }
    Kestrel::Task<Kestrel::Engine::ParticleSystem*> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Transform&,
                                                            bool, float, Kestrel::CancellationToken) override {
        co_return nullptr;
    }
    Kestrel::Task<void> PlayVfx(Kestrel::Engine::ParticleSystem*, Kestrel::Engine::Transform&, float,
                                Kestrel::CancellationToken) override {
        co_return;
    }
    void PlayVfx(Fx::VFX*, Kestrel::Engine::Transform&, float, Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Kestrel::Engine::Transform&, Vector3, float, Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Vector3, float, Kestrel::CancellationToken) override {}
    void PlayVfx(Fx::VFX*, Vector3, Quaternion, float, Kestrel::CancellationToken) override {}
    using Fx::IVFXPlayer::PlayVfx;
    // Keeps the token, which still reports a cancellation requested after the call, and the
    // effect's address, which tests compare by identity.
    void PlayVfx(GameObject& vfx, Vector3 position, Quaternion, float speed, Kestrel::CancellationToken token) override {
        plays.push_back({&vfx, position, speed, token});
    }

    std::vector<Play> plays;
};

class TelegraphTest : public ::testing::Test {
protected:
    TelegraphTest() {
        RegisterTelegraphComponents();
        // Members are built before this body runs, so the engine is held in an optional to let the
        // component registration come first.
        engine.emplace(Kestrel::Engine::RuntimeOptions{content.Path()});
        container->SetObjectModel(engine->runtime.GetObjectModel());
    }
    ~TelegraphTest() override {
        // The world and container are shut down here while the engine is still alive. Members are
        // then destroyed in reverse order, so the engine goes after both and the folder it reads
        // from goes last.
        world->Dispose();
        container->Teardown();
    }

    // Writes the prefab under the name it is then loaded by and returns the component on its root.
    // That is the template itself, not an instance; tests that change a drawer use Copy instead.
    template <class T>
    T* Load(const std::string& name, const char* json) {
        content.Write("templates/" + name + ".json", json);
        return engine->runtime.GetTemplates().Load(name).Root().GetComponent<T>();
    }
    template <class T>
    T& Copy(const std::string& name, const char* json) {
        return Kestrel::Engine::Instantiate(*Load<T>(name, json));
    }
    // The unit gets a real engine object because the reach circle is parented to its transform.
    Entity Unit(Vector3 position = {}) {
        GameObject& object = GameObject::Create("Unit");
        object.GetTransform().SetPosition(position);
        const Entity unit = world->CreateEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&object.GetTransform()});
        return unit;
    }
    // Asks for the base drawer type, so the same call serves sprite and stripe prefabs, and
    // returns shared ownership, as the visual component holds its template that way.
    std::shared_ptr<AttackFillDrawer> Template(const std::string& name, const char* json) {
        return std::dynamic_pointer_cast<AttackFillDrawer>(Load<AttackFillDrawer>(name, json)->shared_from_this());
    }

    Kestrel::Engine::Testing::TempFolder content;
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
};

// Heading in degrees: 0 along +z and 90 along +x. The factor is 180 / pi.
float Yaw(Quaternion rotation) {
    const Vector3 forward = rotation * Vector3::Forward();
    return std::atan2(forward.x, forward.z) * 57.29578f;
}

TEST_F(TelegraphTest, ASpriteTelegraphScalesItsMaskCutsItsSectorAndFillsByFraction) {
    auto& drawer = Copy<SpriteAttackFillDrawer>("SpriteFill", SpriteFill);
    // For a sprite the values after the template are the reach, the half angle in degrees, the
    // position and the forward direction.
    drawer.Initialize(AttackFillVisual{nullptr, 4, 30, {1, 0, 2}, {0, 0, 1}});
    EXPECT_EQ(drawer.GetTransform().Position(), (Vector3{1, 0, 2}));
    EXPECT_EQ(drawer.mask.Get()->GetTransform().LocalScale(), (Vector3{4.5f, 4.5f, 4.5f}));
    // The extra radius also widens the sector: atan2(0.5, 4) is 7.125 degrees, which gives 37.125
    // on either side of the forward.
    const float halfAngle = 30 + std::atan2(0.5f, 4.0f) * 57.29578f;
    EXPECT_NEAR(halfAngle, 37.125f, 0.001f);
    EXPECT_NEAR(Yaw(drawer.GetTransform().Rotation()), -halfAngle, 0.01f) << "starts at -a from the forward";
    // The cutoff hides the part of the circle outside the sector: 2 * 37.125 = 74.25 degrees is
    // 0.20625 of a turn, and 1 - 0.20625 = 0.79375.
    EXPECT_NEAR(drawer.mask.Get()->AlphaCutoff(), 0.794f, 0.001f);
    EXPECT_EQ(drawer.Fill(), 0);
    EXPECT_EQ(drawer.fill.Get()->LocalScale(), (Vector3{0, 0, 0}));

    // Takes a distance and not a fraction. It is divided by the plain reach, 2 / 4 = 0.5, without
    // the additive radius.
    drawer.Fill(2);
    EXPECT_FLOAT_EQ(drawer.Fill(), 0.5f);
    EXPECT_EQ(drawer.fill.Get()->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    // An unchanged fraction leaves the sprite alone.
    drawer.fill.Get()->SetLocalScale({9, 9, 9});
    drawer.Fill(2.0000001f);
    // The nines act as a marker: had the drawer written its scale again, they would be back at
    // 0.5.
    EXPECT_EQ(drawer.fill.Get()->LocalScale(), (Vector3{9, 9, 9}));
}

TEST_F(TelegraphTest, ATelegraphWithoutReachStaysEmpty) {
    auto& sprite = Copy<SpriteAttackFillDrawer>("SpriteFill", SpriteFill);
    auto& stripe = Copy<StripeAttackFillDrawer>("StripeFill", StripeFill);
    // Dividing by a reach of zero would give infinity or NaN, and a negative reach would flip the
    // shape, so both must leave the fill at 0.
    for (const float reach : {0.0f, -1.0f}) {
        for (AttackFillDrawer* drawer : {static_cast<AttackFillDrawer*>(&sprite), static_cast<AttackFillDrawer*>(&stripe)}) {
            drawer->Initialize(AttackFillVisual{nullptr, reach, 30, {}, {0, 0, 1}});
            drawer->Fill(1);
            EXPECT_EQ(drawer->Fill(), 0) << reach;
        }
        const Vector3 scale = sprite.fill.Get()->LocalScale();
        EXPECT_FALSE(std::isnan(scale.x));
        const Vector3 end = stripe.fillRenderer.Get()->GetPosition(1);
        EXPECT_FALSE(std::isnan(end.x) || std::isnan(end.y));
    }
}

TEST_F(TelegraphTest, AStripeDrawsItsAreaToReachPlusAdditiveAndItsFillToTheFraction) {
    auto& drawer = Copy<StripeAttackFillDrawer>("StripeFill", StripeFill);
    // For a stripe the second number is a half width and not an angle. The direction (0.6, 0, 0.8)
    // has length 1, so expected points are plain multiples of it.
    drawer.Initialize(AttackFillVisual{nullptr, 6, 0.2f, {}, {0.6f, 0, 0.8f}});
    const Vector3 area = drawer.areaRenderer.Get()->GetPosition(1);
    // The area ends at 6 + 1 = 7. The line lies in a flat local plane, so the world's z shows up
    // as the point's y.
    EXPECT_NEAR(area.x, 7 * 0.6f, 1e-5f);
    EXPECT_NEAR(area.y, 7 * 0.8f, 1e-5f);
    EXPECT_EQ(area.z, 0);
    // Twice the half width plus the additive radius: 2 * (0.2 + 1) = 2.4.
    EXPECT_FLOAT_EQ(drawer.areaRenderer.Get()->StartWidth(), 2.4f);
    EXPECT_FLOAT_EQ(drawer.fillRenderer.Get()->EndWidth(), 2.4f);
    drawer.Fill(3);
    const Vector3 fill = drawer.fillRenderer.Get()->GetPosition(1);
    // A distance of 3 out of a reach of 6 is half, and half of the drawn length 7 is 3.5, so a
    // full fill ends exactly where the area does.
    EXPECT_NEAR(fill.x, 3.5f * 0.6f, 1e-5f);
    EXPECT_NEAR(fill.y, 3.5f * 0.8f, 1e-5f);
}

TEST_F(TelegraphTest, AReachCircleOfSixtySegmentsClosesOnItsFirstPoint) {
    auto& circle = Copy<AttackAreaDrawer>("ReachCircle", ReachCircle);
    circle.SetRadius(2);
    const auto& points = circle.lineRenderer.Get()->Positions();
    // Sixty segments need sixty-one points, as the last repeats the first to close the ring. The
    // radius is 2 + 0.5 = 2.5.
    ASSERT_EQ(points.size(), 61u);
    for (const Vector3& point : {points.front(), points.back()}) {
        EXPECT_NEAR(point.x, 0, 1e-5f);
        EXPECT_FLOAT_EQ(point.y, 0.05f);
        EXPECT_NEAR(point.z, 2.5f, 1e-5f);
    }
    // A segment spans 6 degrees, so point 15 is at 90.
    EXPECT_NEAR(points[15].x, 2.5f, 1e-5f) << "a quarter turn on is +x";
    // Emptying the line makes a rebuild visible: setting the same radius again must leave it
    // empty.
    circle.lineRenderer.Get()->SetPositionCount(0);
    circle.SetRadius(2);
    EXPECT_EQ(circle.lineRenderer.Get()->PositionCount(), 0) << "an unchanged radius rebuilds nothing";
}

TEST_F(TelegraphTest, TheReachCircleShowsInBattleOrChasedAndHidesInTurretDeathOrCarrying) {
    auto group = world->CreateSystemsGroup();
    group->AddSystem(std::make_shared<AttackAreaDrawerSystem>());
    world->AddSystemsGroup(1, group);
    auto* circleTemplate = Load<AttackAreaDrawer>("ReachCircle", ReachCircle);
    const std::shared_ptr<AttackAreaDrawer> shared(std::dynamic_pointer_cast<AttackAreaDrawer>(circleTemplate->shared_from_this()));

    const Entity unit = Unit({3, 0, 3});
    // The set of chasers lives in this component, and the cases below fill and clear it.
    world->GetStash<TargetComponent>().Set(unit, {});
    world->GetStash<AddAttackAreaRequest>().Set(unit, {shared, 2});
    Testing::RunFrame(*world);
    const AttackAreaComponent* area = world->GetStash<AttackAreaComponent>().TryGet(unit);
    ASSERT_NE(area, nullptr);
    AttackAreaDrawer* circle = area->attackAreaDrawer.Get();
    ASSERT_NE(circle, nullptr);
    // Parented to the unit, the circle follows its position; the rotation is checked separately
    // below.
    EXPECT_EQ(circle->GetTransform().Parent(),
              world->GetStash<Ecs::Common::TransformComponent>().Get(unit).Transform());
    EXPECT_FALSE(world->GetStash<AddAttackAreaRequest>().Has(unit));

    struct Case {
        const char* name;
        bool battle, chased, turret, dead, carrying;
        bool shows;
    };
    // The circle shows when the unit is in battle or chased, and being in a turret, dead or
    // carrying overrides both. The carrying case sets both reasons to show and still expects it
    // hidden.
    const Case cases[] = {
        {"idle", false, false, false, false, false, false},
        {"in battle", true, false, false, false, false, true},
        {"chased out of battle", false, true, false, false, false, true},
        {"carrying in battle", true, true, false, false, true, false},
        {"in a turret", true, false, true, false, false, false},
        {"dead", true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        // All cases run on the same unit, so each flag is set or removed explicitly and nothing
        // carries over from the case before. The component type cannot be deduced from the bool,
        // hence the spelled-out template calls.
        auto set = [&]<class T>(bool on) {
            if (on) {
                world->GetStash<T>().TryAdd(unit);
            } else {
                world->GetStash<T>().Remove(unit);
            }
        };
        set.template operator()<InBattleStateFlag>(c.battle);
        set.template operator()<OperatorInTurretFlag>(c.turret);
        set.template operator()<IsDeadFlag>(c.dead);
        set.template operator()<Items::IsCarryingItem>(c.carrying);
        auto& chasers = world->GetStash<TargetComponent>().Get(unit).chasers;
        chasers.clear();
        if (c.chased) {
            // Being chased means having an id in this set; a bare new entity is enough to supply
            // one.
            chasers.insert(world->CreateEntity().Id());
        }
        // Stands in for a unit that has turned and taken its child along. The system has to bring
        // the heading back to 0.
        circle->GetTransform().SetRotation(Quaternion::Euler(0, 40, 0));
        Testing::RunFrame(*world);
        EXPECT_EQ(circle->GetGameObject().ActiveSelf(), c.shows) << c.name;
        if (c.shows) {
            EXPECT_NEAR(Yaw(circle->GetTransform().Rotation()), 0, 1e-3f) << c.name << ": no turn with the unit";
            EXPECT_EQ(circle->radius, 2) << c.name;
        }
    }
}

TEST_F(TelegraphTest, ARemovalWithoutACircleOnlyDropsItsRequestAndThePendingAdditionIsServed) {
    auto group = world->CreateSystemsGroup();
    group->AddSystem(std::make_shared<AttackAreaDrawerSystem>());
    world->AddSystemsGroup(1, group);
    auto* circleTemplate = Load<AttackAreaDrawer>("ReachCircle", ReachCircle);
    const std::shared_ptr<AttackAreaDrawer> shared(std::dynamic_pointer_cast<AttackAreaDrawer>(circleTemplate->shared_from_this()));

    const Entity unit = Unit();
    world->GetStash<AddAttackAreaRequest>().Set(unit, {shared, 1});
    // Both requests wait in the same frame while there is no circle yet. The removal finds nothing
    // to take away and must not swallow the addition.
    world->GetStash<RemoveAttackAreaRequest>().Set(unit, {});
    Testing::RunFrame(*world);
    EXPECT_FALSE(world->GetStash<RemoveAttackAreaRequest>().Has(unit));
    ASSERT_TRUE(world->GetStash<AttackAreaComponent>().Has(unit));
    AttackAreaDrawer* circle = world->GetStash<AttackAreaComponent>().Get(unit).attackAreaDrawer.Get();
    ASSERT_NE(circle, nullptr);

    // A weapon swap: the old circle goes and a new one comes in one run.
    world->GetStash<RemoveAttackAreaRequest>().Set(unit, {});
    world->GetStash<AddAttackAreaRequest>().Set(unit, {shared, 3});
    Testing::RunFrame(*world);
    engine->RunFrame();
    const AttackAreaComponent& swapped = world->GetStash<AttackAreaComponent>().Get(unit);
    EXPECT_EQ(swapped.radius, 3);
    EXPECT_NE(swapped.attackAreaDrawer.Get(), nullptr);
    // Compares addresses without touching the old circle, which may no longer exist by now.
    EXPECT_TRUE(swapped.attackAreaDrawer.Get() != circle);
}

class AttackVisualTest : public TelegraphTest {
protected:
    AttackVisualTest() {
        // The system and the fixture share this pool, so tests can read from it how many instances
        // of a template are in use.
        pool = std::make_shared<AttackVisualSystem::DrawerPool>(container->Resolve<Kestrel::Di::Instantiator>(),
                                                               Kestrel::Di::MemoryPoolSettings{}, nullptr);
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<AttackVisualSystem>(pool));
        world->AddSystemsGroup(1, group);
        // Templates double as pool keys: the counts are looked up by these same pointers.
        sprite = Template("SpriteFill", SpriteFill);
        stripe = Template("StripeFill", StripeFill);
    }
    // A derived destructor runs before its base's, so the pool is disposed while the world,
    // container and engine still exist.
    ~AttackVisualTest() override { pool->Dispose(); }

    std::shared_ptr<AttackVisualSystem::DrawerPool> pool;
    std::shared_ptr<AttackFillDrawer> sprite;
    std::shared_ptr<AttackFillDrawer> stripe;
};

TEST_F(AttackVisualTest, AnAttackTelegraphFillsToItsTimingPointAndGoesBackToThePoolWhenItLands) {
    const Entity unit = Unit();
    Ecs::Common::Animations::AnimatorClipTimings timings;
    // The attack lands at 0.5 of its clip, and the telegraph has to be full at that point rather
    // than at the clip's end.
    timings.baseTimings["attack"] = {"attack", 1, 0.5f};
    world->GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(unit, timings);
    world->GetStash<AttackProcess>().Set(unit, {"attack", 1, 0});
    world->GetStash<AttackFillVisual>().Set(unit, {sprite, 4, 30, {}, {0, 0, 1}});
    Testing::RunFrame(*world);
    // AttackFillVisual says what the unit wants shown, and this second component holds the
    // instance that shows it. Both have to go when the telegraph ends.
    ASSERT_TRUE(world->GetStash<AttackFillVisualDrawer>().Has(unit));
    const std::shared_ptr<AttackFillDrawer> drawer = world->GetStash<AttackFillVisualDrawer>().Get(unit).drawer;
    EXPECT_EQ(pool->GetPool(sprite.get()).NumActive(), 1);

    struct Step {
        float time01, fill;
    };
    // Progress is measured against the landing point: 0.25 / 0.5 = 0.5, then 0.5 / 0.5 = 1, and at
    // 0.75 the fill stays capped at 1.
    for (const Step step : {Step{0.25f, 0.5f}, Step{0.5f, 1}, Step{0.75f, 1}}) {
        // Written by hand, since the fixture adds no system that moves the attack forward.
        world->GetStash<AttackProcess>().Get(unit).time01 = step.time01;
        Testing::RunFrame(*world);
        EXPECT_FLOAT_EQ(drawer->Fill(), step.fill) << step.time01;
    }
    world->GetStash<DoAttackFrame>().Add(unit);
    world->Commit();
    Testing::RunFrame(*world);
    EXPECT_FALSE(world->GetStash<AttackFillVisualDrawer>().Has(unit));
    EXPECT_FALSE(world->GetStash<AttackFillVisual>().Has(unit));
    EXPECT_EQ(pool->GetPool(sprite.get()).NumActive(), 0);
}

TEST_F(AttackVisualTest, ASkillTelegraphFillsByItsCastAndANewValueSwapsTheInstance) {
    const Entity unit = Unit();
    // The cast is 0.25 s in, its effect comes at 1 s and its end at 2 s. The fill follows the
    // effect, giving 0.25, where the end would give 0.125.
    world->GetStash<SkillProcess>().Set(unit, {0.25f, nullptr, 2, 1});
    world->GetStash<AttackFillVisual>().Set(unit, {sprite, 4, 30, {}, {0, 0, 1}});
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    const std::shared_ptr<AttackFillDrawer> first = world->GetStash<AttackFillVisualDrawer>().Get(unit).drawer;
    EXPECT_FLOAT_EQ(first->Fill(), 0.25f);

    // Overwrites the wanted visual while the old one is still on display. The shown component
    // keeps the visual it was made for, which is what the test reads to see the swap.
    world->GetStash<AttackFillVisual>().Set(unit, {stripe, 6, 0.2f, {}, {0, 0, 1}});
    Testing::RunFrame(*world);
    const auto& shown = world->GetStash<AttackFillVisualDrawer>().Get(unit);
    EXPECT_EQ(shown.attackFillVisual.drawerTemplate, stripe);
    EXPECT_EQ(pool->GetPool(sprite.get()).NumActive(), 0) << "the old instance went back under its template";
    EXPECT_EQ(pool->GetPool(stripe.get()).NumActive(), 1);

    // A blocked attack does not dismiss a skill's telegraph, but the skill's invoke does.
    world->GetStash<AttackProcess>().Set(unit, {"attack", 1, 0});
    world->GetStash<AttackBlockFlag>().Add(unit);
    Testing::RunFrame(*world);
    EXPECT_TRUE(world->GetStash<AttackFillVisualDrawer>().Has(unit));
    world->GetStash<InvokedSkillFlag>().Add(unit);
    Testing::RunFrame(*world);
    EXPECT_FALSE(world->GetStash<AttackFillVisual>().Has(unit));
    EXPECT_EQ(pool->GetPool(stripe.get()).NumActive(), 0);
}

TEST_F(AttackVisualTest, ADeadUnitsWantedTelegraphIsDroppedUnshown) {
    const Entity unit = Unit();
    // Death comes before the first frame, so the request has to be dropped without an instance
    // ever being attached.
    world->GetStash<IsDeadFlag>().Add(unit);
    world->GetStash<AttackFillVisual>().Set(unit, {sprite, 4, 30, {}, {0, 0, 1}});
    Testing::RunFrame(*world);
    EXPECT_FALSE(world->GetStash<AttackFillVisual>().Has(unit));
    EXPECT_FALSE(world->GetStash<AttackFillVisualDrawer>().Has(unit));
}

TEST_F(TelegraphTest, SkillEffectsPlayTheCastOnceThenCancelItAndPlayTheInvoke) {
    auto vfx = std::make_shared<RecordingVfx>();
    auto group = world->CreateSystemsGroup();
    group->AddSystem(std::make_shared<SkillVfxSystem>(vfx));
    world->AddSystemsGroup(1, group);
    GameObject& cast = GameObject::Create("Cast");
    GameObject& invoke = GameObject::Create("Invoke");
    // The component stores shared pointers, so the effects are handed over with shared ownership;
    // the plain references above remain for comparing addresses.
    auto castShared = std::static_pointer_cast<GameObject>(cast.shared_from_this());
    auto invokeShared = std::static_pointer_cast<GameObject>(invoke.shared_from_this());

    const Entity plain = Unit();
    const Entity caster = Unit();
    for (const Entity unit : {plain, caster}) {
        world->GetStash<SkillProcess>().Set(unit, {0, nullptr, 1, 0.5f});
    }
    // This unit has a cast but no effects. It must add nothing to the plays and still lose its
    // component at the invoke.
    world->GetStash<SkillVfx>().Set(plain, SkillVfx{1.2f, nullptr, nullptr, {}, {}, {}});
    world->GetStash<SkillVfx>().Set(caster, SkillVfx{1.2f, castShared, invokeShared, {1, 0, 1}, {}, {}});
    Testing::RunFrame(*world);
    // A second frame in the same cast, to show that the effect is not started again.
    Testing::RunFrame(*world);
    ASSERT_EQ(vfx->plays.size(), 1u) << "the cast effect starts once";
    EXPECT_EQ(vfx->plays[0].effect, &cast);
    EXPECT_FLOAT_EQ(vfx->plays[0].speed, 1.2f);
    EXPECT_FALSE(vfx->plays[0].token.IsCancellationRequested());

    for (const Entity unit : {plain, caster}) {
        world->GetStash<InvokedSkillFlag>().Add(unit);
    }
    Testing::RunFrame(*world);
    ASSERT_EQ(vfx->plays.size(), 2u);
    // The token recorded with the first play is the one cancelled, so a looping cast effect can
    // stop when the skill takes effect.
    EXPECT_TRUE(vfx->plays[0].token.IsCancellationRequested());
    EXPECT_EQ(vfx->plays[1].effect, &invoke);
    // The position comes from the component and not from the unit, which stands at the origin.
    EXPECT_EQ(vfx->plays[1].position, (Vector3{1, 0, 1}));
    // The 1.2 applies to the cast effect alone; the invoke effect plays at normal speed.
    EXPECT_FLOAT_EQ(vfx->plays[1].speed, 1);
    EXPECT_FALSE(world->GetStash<SkillVfx>().Has(plain)) << "removed though it had nothing to play";
    EXPECT_FALSE(world->GetStash<SkillVfx>().Has(caster));
}

}  // namespace
}  // namespace Cobbleton::Combat
