/*
 * Tests the wrapper that drives a unit's animator and the system that starts attack animations
 * with their cast effects. The wrapper sets parameters, layer weights and clip replacements on the
 * fixture's real animator, and passes mirrored parameters on to the animators of worn items. The
 * attack system reads the components of an attacking entity, fires a trigger through that wrapper
 * and hands an effect to the player, which is a recording double here. The test worlds register no
 * systems, so the tests add and remove the attack frames themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/attack/AttackProcess.h"
#include "fx/NullVFXPlayer.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/Unit.h"
#include "units/animation/UnitAnimationSystems.h"
#include "units/animation/UnitAnimator.h"
#include "world/WorldTestSupport.h"
#include "world/common/EffectsComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Engine::AnimationClip;
using Kestrel::Engine::Animator;
using Kestrel::Engine::AnimatorOverrideController;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::RuntimeAnimatorController;

// Holds the parameters, clips and layers the tests touch. Carry_Item starts at weight 0, so
// raising it to 1 is visible, and the clip names Attack and Run are the keys that overrides are
// matched against.
constexpr const char* UnitController = R"({
  "parameters": [{"name": "attackTrigger", "type": "Trigger"}, {"name": "stopInteractTrigger", "type": "Trigger"},
                 {"name": "luckyAttackTrigger", "type": "Trigger"}, {"name": "attackSpeedFloat", "type": "Float"},
                 {"name": "isMovingBool", "type": "Bool"}, {"name": "movementSpeedFloat", "type": "Float"},
                 {"name": "velocityForwardFloat", "type": "Float"}],
  "clips": [{"name": "Attack", "length": 1}, {"name": "Run", "length": 1, "loop": true}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Run",
     "states": [{"name": "Run", "clip": "Run"}, {"name": "Attack", "clip": "Attack"}]},
    {"name": "Carry_Item", "weight": 0, "states": [{"name": "Empty"}]}
  ]})";

class UnitAnimatorTest : public ::testing::Test {
protected:
    UnitAnimatorTest() {
        animator.SetRuntimeAnimatorController(
            RuntimeAnimatorController::FromJson(UnitController, "animators/Unit.json", "Unit"));
        unit.settings.animator = Kestrel::Engine::Ref<Animator>(&animator);
    }

    // Null means that the installed controller is not an override, so this also serves to ask
    // whether one is in place.
    std::shared_ptr<AnimatorOverrideController> Override() const {
        return std::dynamic_pointer_cast<AnimatorOverrideController>(animator.GetRuntimeAnimatorController());
    }

    // The order matters: object needs the harness, and animator is a component of object. The
    // constructor body then links unit to that animator.
    Kestrel::Testing::EngineHarness engine;
    GameObject& object = GameObject::Create("Miner");
    Animator& animator = object.AddComponent<Animator>();
    UnitAnimator unit;
    std::shared_ptr<AnimationClip> slash = std::make_shared<AnimationClip>("Slash", 0.5f);
    std::shared_ptr<AnimationClip> sprint = std::make_shared<AnimationClip>("Sprint", 0.5f);
};

TEST_F(UnitAnimatorTest, WithoutAnOverrideControllerClipOverridesAreIgnoredButLayersStillChange) {
    // No OverrideAnimator() call came before, so the plain controller is still installed and there
    // is nothing to put the clip into. Layer weights belong to the animator and need no override;
    // the empty layer name is skipped.
    unit.SetOverrideClips({{"Attack", slash}});
    EXPECT_EQ(Override(), nullptr);
    unit.SetOverrideLayers({"", "Carry_Item"}, 1);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(animator.GetLayerIndex("Carry_Item")), 1);
}

TEST_F(UnitAnimatorTest, OnlyTheLastShownClipListIsInForceAndCleaningRestoresEveryDefault) {
    unit.OverrideAnimator();
    ASSERT_NE(Override(), nullptr);
    EXPECT_EQ(Override(), unit.animatorOverrideController);

    // "Nope" is not a clip of this controller and must not disturb the valid entry beside it.
    unit.SetOverrideClips({{"Attack", slash}, {"Nope", sprint}});
    EXPECT_EQ(Override()->Get("Attack"), slash);
    unit.SetOverrideClips({{"Run", sprint}});
    EXPECT_EQ(Override()->Get("Attack"), nullptr) << "the first list's replacement is dropped";
    EXPECT_EQ(Override()->Get("Run"), sprint);
    unit.CleanOverrideClips();
    EXPECT_EQ(Override()->Get("Run"), nullptr);

    // Installing again wraps the base controller, not the override.
    unit.OverrideAnimator();
    EXPECT_EQ(std::dynamic_pointer_cast<AnimatorOverrideController>(Override()->RuntimeController()),
              nullptr);
}

TEST_F(UnitAnimatorTest, TheLocomotionRatioFollowsTheModelsApplicableSpeedAndSetsTheDamping) {
    unit.settings.movementApplicableSpeed = 4;
    unit.SetMovementAnimationSpeed(6);
    // The ratio is the requested speed over the speed the model is made for: 6 / 4 = 1.5.
    EXPECT_FLOAT_EQ(unit.movementAnimationSpeed, 1.5f);
    EXPECT_FLOAT_EQ(animator.GetFloat("movementSpeedFloat"), 1.5f);

    GameObject& reference = GameObject::Create("Reference");
    Animator& expected = reference.AddComponent<Animator>();
    // The second animator shares the controller but has its own parameter values. It repeats the
    // expected call, a damping time of 0.1 / 1.5, about 0.067, over a step of 0.05, so the test
    // need not copy the damping formula.
    expected.SetRuntimeAnimatorController(animator.GetRuntimeAnimatorController());
    unit.SetLocomotionMovement(1, 0.05f);
    expected.SetFloat(UnitAnimator::VelocityForwardAnimationFloat, 1, 0.1f / 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(animator.GetFloat("velocityForwardFloat"), expected.GetFloat("velocityForwardFloat"));
    // Equality alone would also hold if neither value had moved. The bounds show that the value
    // has left 0 and, being damped, has not reached 1 in one step.
    EXPECT_GT(animator.GetFloat("velocityForwardFloat"), 0);
    EXPECT_LT(animator.GetFloat("velocityForwardFloat"), 1);
}

TEST_F(UnitAnimatorTest, AModelWithoutAnApplicableSpeedWarnsAndKeepsEveryParameterFinite) {
    Kestrel::Testing::LogCapture log;
    // A zero here would make the ratio 6 / 0, and a ratio of 0 would in turn make the damping time
    // 0.1 / 0. The first is answered with a warning and a ratio of 0, the second must still leave
    // finite parameters.
    unit.settings.movementApplicableSpeed = 0;
    unit.SetMovementAnimationSpeed(6);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "Miner"));
    EXPECT_FLOAT_EQ(unit.movementAnimationSpeed, 0);
    unit.SetLocomotionMovement(1, 0.05f);
    EXPECT_TRUE(std::isfinite(animator.GetFloat("movementSpeedFloat")));
    EXPECT_TRUE(std::isfinite(animator.GetFloat("velocityForwardFloat")));
}

TEST_F(UnitAnimatorTest, MirroredParametersReachWornItemsAnimatorsAndStopInteractionIsAlwaysFresh) {
    GameObject& sword = GameObject::Create("Sword");
    Animator& external = sword.AddComponent<Animator>();
    external.SetRuntimeAnimatorController(animator.GetRuntimeAnimatorController());
    // A null animator is ignored, so the count below is 1 and the calls after it have nothing null
    // to mirror to.
    unit.AddExternalAnimator(nullptr);
    unit.AddExternalAnimator(&external);
    EXPECT_EQ(unit.externalAnimators.size(), 1u);
    unit.AnimateAttack();
    unit.SetIsMoving(true);
    EXPECT_TRUE(external.IsTriggerSet(UnitAnimator::AttackTrigger));
    EXPECT_TRUE(external.GetBool("isMovingBool"));
    // From here on the item keeps its last values, so the later false must not reach it.
    unit.RemoveExternalAnimator(&external);
    unit.SetIsMoving(false);
    EXPECT_TRUE(external.GetBool("isMovingBool")) << "a removed animator no longer mirrors";

    unit.StopInteraction();
    unit.StopInteraction();
    EXPECT_TRUE(animator.IsTriggerSet(UnitAnimator::StopInteractTrigger));
}

// Records the overload that follows a transform and ignores the two that take a fixed position.
// The using declaration keeps the inherited overloads visible, which the overrides declared here
// would otherwise hide.
class RecordingVfx final : public Fx::NullVFXPlayer {
public:
    using NullVFXPlayer::PlayVfx;
    std::vector<std::string> played;
    std::vector<Kestrel::CancellationToken> tokens;
    void PlayVfx(GameObject& vfx, Kestrel::Engine::Transform&, float speed,
                 Kestrel::CancellationToken token) override {
        // The speed is cut to a whole number, so 2 gives "Cast x2". Name and token are pushed
        // together, which keeps both lists aligned by index.
        played.push_back(vfx.Name() + " x" + std::to_string(static_cast<int>(speed)));
        tokens.push_back(std::move(token));
    }
    void PlayVfx(GameObject&, Kestrel::Engine::Vector3, float, Kestrel::CancellationToken) override {}
    void PlayVfx(GameObject&, Kestrel::Engine::Vector3, Kestrel::Engine::Quaternion, float,
                 Kestrel::CancellationToken) override {}
};

TEST_F(UnitAnimatorTest, AnAttackPlaysItsOwnCastEffectAtItsSpeedAndFiresItsOwnTrigger) {
    auto world = Testing::MakeWorld();
    auto vfx = std::make_shared<RecordingVfx>();
    UnitAttackAnimationSystem system(vfx, {});
    system.SetWorld(world.get());
    system.OnAwake();
    GameObject& cast = GameObject::Create("Cast");
    GameObject& luckyCast = GameObject::Create("LuckyCast");

    struct Case {
        bool lucky;
        bool withEffects;
        std::vector<std::string> played;
    };
    for (const Case& c :
         {Case{false, true, {"Cast x2"}}, Case{true, true, {"LuckyCast x2"}}, Case{true, false, {}}}) {
        vfx->played.clear();
        // Every case works on the same animator, and a trigger left set by one would spoil the
        // checks of the next.
        animator.ResetTrigger(UnitAnimator::AttackTrigger);
        animator.ResetTrigger(UnitAnimator::LuckyAttackTrigger);
        const Kestrel::Ecs::Entity entity = world->CreateEntity();
        // The component is a copy of unit, but it refers to the same animator, so the triggers can
        // be checked on the fixture's member.
        world->GetStash<UnitAnimator>().Set(entity, unit);
        Ecs::Common::Animations::AnimatorClipTimings timings;
        timings.baseTimings["attack"] = {"attack", 0.5f, 0.4f};
        world->GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(entity, std::move(timings));
        world->GetStash<Combat::AttackProcess>().Set(entity, {"attack", 2, 0});
        world->GetStash<Combat::StartAttackFrame>().Set(entity, {});
        if (c.lucky) {
            world->GetStash<Combat::LuckyAttackFlag>().Set(entity, {});
        }
        if (c.withEffects) {
            Ecs::Common::EffectsComponent effects;
            effects.settings.Edit().points.root =
                Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&object.GetTransform());
            // Both effects are offered in either case, so the lucky flag alone decides which one
            // is played.
            effects.settings.Edit().effects = {
                {"attack_cast", Fx::PointType::Root, Kestrel::Engine::Ref<GameObject>(&cast)},
                {"lucky_attack_cast", Fx::PointType::Root, Kestrel::Engine::Ref<GameObject>(&luckyCast)}};
            world->GetStash<Ecs::Common::EffectsComponent>().Set(entity, std::move(effects));
        }
        world->Commit();
        system.OnUpdate(0.02f);
        EXPECT_EQ(vfx->played, c.played) << c.lucky << c.withEffects;
        EXPECT_EQ(animator.IsTriggerSet(UnitAnimator::LuckyAttackTrigger), c.lucky);
        EXPECT_EQ(animator.IsTriggerSet(UnitAnimator::AttackTrigger), !c.lucky);
        // StartAttackFrame is not removed by anything in this loop. An entity left alive would
        // attack again in the next case and add its effect to the list.
        world->DisposeEntity(entity);
    }
    world->Dispose();
}

// Every cast effect of a unit stops with that unit or with the stage, however many attacks it made,
// and never with another unit.
TEST_F(UnitAnimatorTest, ACastEffectStopsWithItsOwnUnitOrTheStage) {
    auto world = Testing::MakeWorld();
    auto vfx = std::make_shared<RecordingVfx>();
    Kestrel::CancellationTokenSource stage;
    UnitAttackAnimationSystem system(vfx, stage.Token());
    system.SetWorld(world.get());
    system.OnAwake();
    GameObject& cast = GameObject::Create("Cast");
    // One source per unit stands for its lifetime, separate from the stage's source, so each can
    // be cancelled alone.
    Kestrel::CancellationTokenSource lives[2];
    Kestrel::Ecs::Entity units[2];
    for (int i = 0; i < 2; ++i) {
        units[i] = world->CreateEntity();
        world->GetStash<UnitAnimator>().Set(units[i], unit);
        Ecs::Common::Animations::AnimatorClipTimings timings;
        timings.baseTimings["attack"] = {"attack", 0.5f, 0.4f};
        world->GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Set(units[i], std::move(timings));
        world->GetStash<Combat::AttackProcess>().Set(units[i], {"attack", 2, 0});
        world->GetStash<UnitLifecycleTokens>().Set(units[i], {lives[i].Token()});
        Ecs::Common::EffectsComponent effects;
        effects.settings.Edit().points.root =
            Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&object.GetTransform());
        effects.settings.Edit().effects = {
            {"attack_cast", Fx::PointType::Root, Kestrel::Engine::Ref<GameObject>(&cast)}};
        world->GetStash<Ecs::Common::EffectsComponent>().Set(units[i], std::move(effects));
    }
    // Three attacks each: tokens 0, 2, 4 are the first unit's.
    for (int attack = 0; attack < 3; ++attack) {
        for (const auto entity : units) {
            world->GetStash<Combat::StartAttackFrame>().Set(entity, {});
        }
        world->Commit();
        system.OnUpdate(0.02f);
        for (const auto entity : units) {
            // Removing the frame after every round matters most after the last one: the later
            // update must see an attack from units[1] alone and bring the token count to 7, not 8.
            world->GetStash<Combat::StartAttackFrame>().Remove(entity);
        }
    }
    ASSERT_EQ(vfx->tokens.size(), 6u);
    lives[0].Cancel();
    for (std::size_t i = 0; i < 6; ++i) {
        // Each round appends one token per unit in creation order, so even indexes belong to
        // units[0], whose life was cancelled, and odd ones must still be live.
        EXPECT_EQ(vfx->tokens[i].IsCancellationRequested(), i % 2 == 0) << i;
    }
    // A new attack of the unit that lives on still gets a live token; the stage stops them all.
    world->GetStash<Combat::StartAttackFrame>().Set(units[1], {});
    world->Commit();
    system.OnUpdate(0.02f);
    ASSERT_EQ(vfx->tokens.size(), 7u);
    EXPECT_FALSE(vfx->tokens.back().IsCancellationRequested());
    stage.Cancel();
    // This includes the tokens of units[1], whose own source was not cancelled, so the stage alone
    // must be enough to stop them.
    for (const auto& token : vfx->tokens) {
        EXPECT_TRUE(token.IsCancellationRequested());
    }
    world->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
