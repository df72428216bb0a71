#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/animation/UnitAnimator.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Engine::AnimationClip;
using Kestrel::Engine::Animator;
using Kestrel::Engine::AnimatorOverrideController;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::RuntimeAnimatorController;

constexpr const char* UnitController = R"({
  "parameters": [{"name": "attackTrigger", "type": "Trigger"}, {"name": "stopInteractTrigger", "type": "Trigger"},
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

    std::shared_ptr<AnimatorOverrideController> Override() const {
        return std::dynamic_pointer_cast<AnimatorOverrideController>(animator.GetRuntimeAnimatorController());
    }

    Kestrel::Testing::EngineHarness engine;
    GameObject& object = GameObject::Create("Miner");
    Animator& animator = object.AddComponent<Animator>();
    UnitAnimator unit;
    std::shared_ptr<AnimationClip> slash = std::make_shared<AnimationClip>("Slash", 0.5f);
    std::shared_ptr<AnimationClip> sprint = std::make_shared<AnimationClip>("Sprint", 0.5f);
};

TEST_F(UnitAnimatorTest, WithoutAnOverrideControllerClipOverridesAreIgnoredButLayersStillChange) {
    unit.SetOverrideClips({{"Attack", slash}});
    EXPECT_EQ(Override(), nullptr);
    unit.SetOverrideLayers({"", "Carry_Item"}, 1);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(animator.GetLayerIndex("Carry_Item")), 1);
}

TEST_F(UnitAnimatorTest, OnlyTheLastShownClipListIsInForceAndCleaningRestoresEveryDefault) {
    unit.OverrideAnimator();
    ASSERT_NE(Override(), nullptr);
    EXPECT_EQ(Override(), unit.animatorOverrideController);

    unit.SetOverrideClips({{"Attack", slash}, {"Nope", sprint}});
    EXPECT_EQ(Override()->Get("Attack"), slash);
    unit.SetOverrideClips({{"Run", sprint}});
    EXPECT_EQ(Override()->Get("Attack"), nullptr) << "the first list's replacement is dropped";
    EXPECT_EQ(Override()->Get("Run"), sprint);
    unit.CleanOverrideClips();
    EXPECT_EQ(Override()->Get("Run"), nullptr);

    // Installing again wraps the base controller, not the override.
    unit.OverrideAnimator();
    EXPECT_EQ(std::dynamic_pointer_cast<AnimatorOverrideController>(Override()->RuntimeController()), nullptr);
}

TEST_F(UnitAnimatorTest, TheLocomotionRatioFollowsTheModelsApplicableSpeedAndSetsTheDamping) {
    unit.settings.movementApplicableSpeed = 4;
    unit.SetMovementAnimationSpeed(6);
    EXPECT_FLOAT_EQ(unit.movementAnimationSpeed, 1.5f);
    EXPECT_FLOAT_EQ(animator.GetFloat("movementSpeedFloat"), 1.5f);

    GameObject& reference = GameObject::Create("Reference");
    Animator& expected = reference.AddComponent<Animator>();
    expected.SetRuntimeAnimatorController(animator.GetRuntimeAnimatorController());
    unit.SetLocomotionMovement(1, 0.05f);
    expected.SetFloat(UnitAnimator::VelocityForwardAnimationFloat, 1, 0.1f / 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(animator.GetFloat("velocityForwardFloat"), expected.GetFloat("velocityForwardFloat"));
    EXPECT_GT(animator.GetFloat("velocityForwardFloat"), 0);
    EXPECT_LT(animator.GetFloat("velocityForwardFloat"), 1);
}

TEST_F(UnitAnimatorTest, AModelWithoutAnApplicableSpeedWarnsAndKeepsEveryParameterFinite) {
    Kestrel::Testing::LogCapture log;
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
    unit.AddExternalAnimator(nullptr);
    unit.AddExternalAnimator(&external);
    EXPECT_EQ(unit.externalAnimators.size(), 1u);
    unit.AnimateAttack();
    unit.SetIsMoving(true);
    EXPECT_TRUE(external.IsTriggerSet(UnitAnimator::AttackTrigger));
    EXPECT_TRUE(external.GetBool("isMovingBool"));
    unit.RemoveExternalAnimator(&external);
    unit.SetIsMoving(false);
    EXPECT_TRUE(external.GetBool("isMovingBool")) << "a removed animator no longer mirrors";

    unit.StopInteraction();
    unit.StopInteraction();
    EXPECT_TRUE(animator.IsTriggerSet(UnitAnimator::StopInteractTrigger));
}

}  // namespace
}  // namespace Cobbleton::Units
