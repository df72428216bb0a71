/*
 * Follows a unit from lethal damage to its removal: the damage becomes a death request, the
 * request freezes the unit and releases its target, and a decaying corpse sinks until it is
 * destroyed. The fixture registers the systems for these stages in one group, and a test enters at
 * the stage it needs, either through Lethal or by setting the stage's component on the unit. Frame
 * then runs one world frame and disposes of the damage that was queued for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "combat/attack/AttackProcess.h"
#include "combat/battle/HitComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/death/LethalDamageSystems.h"
#include "ui/canvas/EntityCanvas.h"
#include "units/ShouldDestroyUnitFlag.h"
#include "units/Unit.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/death/UnitDeathSystems.h"
#include "units/death/UnitDecaying.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/movement/MovementComponents.h"
#include "world/common/PhysicsComponent.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

class DeathWorld : public ::testing::Test {
protected:
    // The displacement curve falls from 0 to -1 while its input goes from 0 to 1, and that input
    // is the share of the corpse time already spent. With 3 s, a step of 0.75 s is a quarter of
    // the curve.
    void Build(float corpseTime = 3) {
        auto settings = std::make_shared<Units::UnitSettings>();
        settings->timeBeforeRemoveCorpse = corpseTime;
        settings->displacementY = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, -1);
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<LethalDamageSystem>());
        group->AddSystem(std::make_shared<ExplosiveDeathHitSystem>());
        group->AddSystem(std::make_shared<Units::UnitDeathSystem>());
        group->AddSystem(std::make_shared<ExplosiveDeathSystem>());
        group->AddSystem(std::make_shared<Units::UnitDecaySystem>(settings));
        group->AddSystem(std::make_shared<Units::UnitDestroySystem>(nullptr));
        world->AddSystemsGroup(0, group);
        Cobbleton::Testing::RunFrame(*world);
        team = world->CreateEntity();
    }
    void SetUp() override { Build(); }
    void TearDown() override { world->Dispose(); }

    // No DamageSystem runs in this group, so the lethal flag is set by hand and the unit's health
    // plays no part. With `isLethal` false the entity carries the same data but must not lead to a
    // death.
    Entity Lethal(Entity unit, std::string sourceId, bool lucky = false, bool explosive = false,
                  bool isLethal = true) {
        const Entity damage = world->CreateEntity();
        Hit hit;
        hit.sourceId = std::move(sourceId);
        hit.sourceType = HitSourceType::Bat;
        world->GetStash<Hit>().Set(damage, hit);
        world->GetStash<Damage>().Set(damage, {unit, 10});
        if (isLethal) {
            world->GetStash<IsLethalDamageFlag>().Add(damage);
        }
        if (lucky) {
            world->GetStash<LuckyHit>().Set(damage, {50});
        }
        if (explosive) {
            world->GetStash<ExplosiveDeathHit>().Add(damage);
        }
        damages.push_back(damage);
        return damage;
    }
    // The damage is made of plain entities, which this fixture has to dispose of itself, or the
    // next frame would process them again. That happens after the frame, so a test can check what
    // was written to the unit but can no longer read the damage.
    void Frame(float deltaTime = 0.02f) {
        Cobbleton::Testing::RunFrame(*world, deltaTime);
        for (const Entity damage : damages) {
            world->DisposeEntity(damage);
        }
        damages.clear();
    }

    Testing::CombatScene scene;
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity team;
    std::vector<Entity> damages;
};

TEST_F(DeathWorld, LethalDamageRequestsDeathWithItsSourceAndTheExplosionOnlyWhereTheKeysMatch) {
    struct Case {
        const char* what;
        std::string source;
        bool lucky, explosive, lethal;
        // Kept apart from `keys` because a unit without the ExplosiveDeathKeys component and a
        // unit with an empty list are different inputs, even though neither explodes.
        bool hasKeys;
        std::vector<std::string> keys;
        bool dies, luckyDeath, explodes;
    };
    // An explosion takes three things at once: the lethal flag, the explosive marker on the
    // damage, and a key equal to the source id. Source BAT explodes with keys GUN and BAT, but
    // with GUN alone the unit just dies.
    const Case cases[] = {
        {"a lucky hit on an ordinary unit", "BAT", true, false, true, false, {}, true, true, false},
        {"keys containing the source explode", "BAT", false, true, true, true, {"GUN", "BAT"}, true, false, true},
        {"other keys only do not", "BAT", false, true, true, true, {"GUN"}, true, false, false},
        {"an empty key list never explodes", "BAT", false, true, true, true, {}, true, false, false},
        {"the empty source against a key \"\"", "", false, true, true, true, {""}, true, false, true},
        {"no keys at all defuses", "BAT", false, true, true, false, {}, true, false, false},
        {"a key without the explosive marker does nothing", "BAT", false, false, true, true, {"BAT"}, true, false,
         false},
        {"non-lethal damage sets nothing whatever it carries", "BAT", true, true, false, true, {"BAT"}, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Units of earlier rows stay in the world with their requests, so each row makes a unit of
        // its own and checks only that one.
        const Entity unit = scene.Unit(*world, team);
        if (c.hasKeys) {
            world->GetStash<ExplosiveDeathKeys>().Set(unit, {c.keys});
        }
        Lethal(unit, c.source, c.lucky, c.explosive, c.lethal);
        Frame();
        const ShouldDieFlag* request = world->GetStash<ShouldDieFlag>().TryGet(unit);
        ASSERT_EQ(request != nullptr, c.dies);
        if (request != nullptr) {
            EXPECT_EQ(request->sourceId, c.source);
            EXPECT_EQ(request->sourceType, HitSourceType::Bat);
        }
        EXPECT_EQ(world->GetStash<ShouldDieFromLuckyHitFlag>().Has(unit), c.luckyDeath);
        EXPECT_EQ(world->GetStash<ShouldDieWithExplosion>().Has(unit), c.explodes);
    }
}

TEST_F(DeathWorld, TheFirstOfTwoLethalDamagesGivesTheSourceAndTheEnemyHitIsCopied) {
    const Entity unit = scene.Unit(*world, team);
    const Entity first = Lethal(unit, "FIRST");
    // Written to the damage but checked on the unit after Frame has disposed of the damage, so the
    // data has to be copied across while the frame runs.
    world->GetStash<EnemyHit>().Set(first, {"ENEMY_WOLF", App::EnemyLogType::Range});
    Lethal(unit, "SECOND", true);
    Frame();
    EXPECT_EQ(world->GetStash<ShouldDieFlag>().Get(unit).sourceId, "FIRST");
    EXPECT_TRUE(world->GetStash<ShouldDieFromLuckyHitFlag>().Has(unit) == false)
        << "a later damage adds nothing once the request is set";
    EXPECT_EQ(world->GetStash<EnemyHit>().Get(unit).modelId, "ENEMY_WOLF");
}

TEST_F(DeathWorld, ADyingUnitIsFrozenLeavesItsTargetAndHidesItsCanvas) {
    GameObject& canvasObject = GameObject::Create("Canvas");
    auto& view = canvasObject.AddComponent<Units::UnitCanvasView>();
    const Entity victim = scene.Unit(*world, team);
    world->GetStash<TargetComponent>().Add(victim);
    const Entity unit = scene.Unit(*world, team);
    world->GetStash<Units::UnitComponent>().Add(unit);
    world->GetStash<TargetComponent>().Add(unit);
    // The block is already there before the unit dies, so the death has to accept a unit that is
    // blocked beforehand and still leave it blocked.
    world->GetStash<Units::MovementBlockFlag>().Add(unit);
    world->GetStash<Units::UnitCanvasComponent>().Set(unit, {&view, nullptr});
    world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {nullptr, 1, 0.5f});
    TargetComponent::UpdateTarget(*world, unit, victim);
    // Without this check, the later expectations that the victim is no longer chased would also
    // pass if the link had never been made.
    ASSERT_TRUE(world->GetStash<IsChasedFlag>().Has(victim));

    world->GetStash<ShouldDieFlag>().Set(unit, {"BAT", HitSourceType::Bat});
    Frame();
    EXPECT_TRUE(world->GetStash<Units::MovementBlockFlag>().Has(unit));
    EXPECT_TRUE(world->GetStash<AttackBlockFlag>().Has(unit));
    EXPECT_TRUE(world->GetStash<Units::FiniteStateMachineBlockFlag>().Has(unit));
    EXPECT_TRUE(world->GetStash<TargetComponent>().Get(unit).current.IsNull());
    EXPECT_TRUE(world->GetStash<TargetComponent>().Get(victim).chasers.empty());
    EXPECT_FALSE(world->GetStash<IsChasedFlag>().Has(victim));
    EXPECT_FALSE(view.IsActive());
    EXPECT_TRUE(world->GetStash<ShouldDieFlag>().Has(unit)) << "left for the kind's own death";
}

// A unit as the destroy system takes it: transform, canvas and target.
Entity Corpse(Testing::CombatScene& scene, Kestrel::Ecs::World& world, Entity team, Units::UnitCanvasView& view) {
    // The height of 2 lies off the curve, so a first height of 0 shows that decay writes the
    // curve's value as y instead of adding it. The values 5 and 7 must survive, as only y may
    // change.
    const Entity unit = scene.Unit(world, team, {5, 2, 7});
    world.GetStash<Units::UnitCanvasComponent>().Set(unit, {&view, nullptr});
    world.GetStash<TargetComponent>().Add(unit);
    world.GetStash<Units::UnitDecaying>().Set(unit, {0});
    return unit;
}

TEST_F(DeathWorld, ACorpseSinksAlongTheCurveAndIsDestroyedWhenItsTimeIsReached) {
    GameObject& canvasObject = GameObject::Create("Canvas");
    auto& view = canvasObject.AddComponent<Units::UnitCanvasView>();
    const Entity unit = Corpse(scene, *world, team, view);
    Kestrel::Engine::Transform* transform = world->GetStash<Ecs::Common::TransformComponent>().Get(unit).Transform();
    const Entity victim = scene.Unit(*world, team);
    world->GetStash<TargetComponent>().Add(victim);
    TargetComponent::UpdateTarget(*world, unit, victim);

    std::vector<float> heights;
    // Four steps of 0.75 s add up to exactly 3 s in floating point, so the end does not hang on
    // rounding. The limit of five frames stops the loop if the corpse is never destroyed, and the
    // transform is read only while the unit lives.
    for (int frame = 0; frame < 5 && unit.IsAlive(); ++frame) {
        Frame(0.75f);
        if (unit.IsAlive()) {
            heights.push_back(transform->Position().y);
            EXPECT_EQ(transform->Position().x, 5);
            EXPECT_EQ(transform->Position().z, 7);
        }
    }
    // Heights before each step: 0, -0.25, -0.5, -0.75; the fourth step reaches 3 s.
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_FLOAT_EQ(heights[0], 0);
    EXPECT_FLOAT_EQ(heights[1], -0.25f);
    EXPECT_FLOAT_EQ(heights[2], -0.5f);
    EXPECT_FALSE(unit.IsAlive());
    EXPECT_TRUE(world->GetStash<TargetComponent>().Get(victim).chasers.empty());
    EXPECT_FALSE(world->GetStash<IsChasedFlag>().Has(victim));
}

TEST_F(DeathWorld, DestructionNeedsCanvasAndTargetAndUnpinsInTheNextFrame) {
    GameObject& canvasObject = GameObject::Create("Canvas");
    auto& view = canvasObject.AddComponent<Units::UnitCanvasView>();
    const Entity bare = scene.Unit(*world, team);
    world->GetStash<Units::ShouldDestroyUnitFlag>().Add(bare);
    const Entity unit = Corpse(scene, *world, team, view);
    // With decay taken away, the destroy flag alone has to bring the unit down, and within a
    // single frame.
    world->GetStash<Units::UnitDecaying>().Remove(unit);
    world->GetStash<Units::ShouldDestroyUnitFlag>().Add(unit);
    Frame();
    EXPECT_TRUE(bare.IsAlive()) << "no canvas, no target: not destroyed";
    EXPECT_FALSE(unit.IsAlive());
    // The request is still waiting after the frame that destroyed the unit. Comparing the whole
    // list shows that exactly one was made and that the surviving unit made none.
    std::vector<Kestrel::Ecs::EntityId> unpinned;
    world->GetRequest<UI::UnpinCanvasRequest>().Consume(
        [&](const UI::UnpinCanvasRequest& request) { unpinned.push_back(request.owner); });
    EXPECT_EQ(unpinned, std::vector<Kestrel::Ecs::EntityId>{unit.Id()});
}

// Uses a world of its own with just the decay system: with UnitDestroySystem in the group, the
// unit would be gone before its height and flag could be read. A time of 0 gives no share to
// compute, so the corpse must go straight to the curve's end, from height 3 to -1.
TEST(DeathWorldSettings, ACorpseTimeOfZeroEndsAtTheCurvesEndInTheFirstFrame) {
    Testing::CombatScene scene;
    auto settings = std::make_shared<Units::UnitSettings>();
    settings->timeBeforeRemoveCorpse = 0;
    settings->displacementY = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, -1);
    auto world = Cobbleton::Testing::MakeWorld();
    auto group = world->CreateSystemsGroup();
    group->AddSystem(std::make_shared<Units::UnitDecaySystem>(settings));
    world->AddSystemsGroup(0, group);
    const Entity unit = scene.Unit(*world, world->CreateEntity(), {0, 3, 0});
    world->GetStash<Units::UnitDecaying>().Set(unit, {0});
    Cobbleton::Testing::RunFrame(*world);
    EXPECT_FLOAT_EQ(world->GetStash<Ecs::Common::TransformComponent>().Get(unit).Position().y, -1);
    EXPECT_TRUE(world->GetStash<Units::ShouldDestroyUnitFlag>().Has(unit));
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Combat
