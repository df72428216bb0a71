/*
 * Tests that parameter values set through AnimatorStateChanger outlive a switch of their object
 * off and on, which makes the bare animator forget them, and that TimedAnimatorView turns a wanted
 * duration into a playback speed. The tests write through the changer and read back from the
 * animator, so a passing check shows that the value really arrived there. Switching the object off
 * and on with SetActive is what separates a value the changer stored from one the animator merely
 * still held. One further test compares the integer parameter ids with the engine's hashes of
 * their names.
 */
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "world/utilities/AnimatorConstants.h"
#include "world/utilities/AnimatorStateChanger.h"
#include "world/utilities/TimedAnimatorView.h"

namespace Cobbleton::Utils {
namespace {

using Kestrel::Engine::Animator;
using Kestrel::Engine::GameObject;

// No transition takes "Play", so a set trigger stays set until the animator forgets it.
constexpr std::string_view Controller = R"({
  "parameters": [{"name": "Play", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1},
                 {"name": "CurrentState", "type": "Int"}, {"name": "IsActive", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "length": 1, "loop": true}]}]})";

// Fixture for the tests around one controller. Both pointers refer to components of a game object
// and own nothing; they are null until Tree() or the test itself fills them, so a test has to
// build its object before it uses them.
class AnimatorHelpersTest : public ::testing::Test {
protected:
    // An object with an animator and a changer, awake and active.
    GameObject& Tree() {
        GameObject& object = GameObject::Create("Tree");
        // The object is switched off while it is put together, so that the animator already has
        // its controller and the changer finds a complete object when both first become active.
        object.SetActive(false);
        animator = &object.AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(
            Kestrel::Engine::RuntimeAnimatorController::FromJson(Controller, "animators/Tree.json", "Tree"));
        changer = &object.AddComponent<AnimatorStateChanger>();
        // This is the first activation; values set from here on should reach the animator at once.
        object.SetActive(true);
        return object;
    }

    Kestrel::Testing::EngineHarness engine;
    Animator* animator = nullptr;
    AnimatorStateChanger* changer = nullptr;
};

// The ids are plain integers, so a wrong digit would compile and simply address no parameter.
// Hashing each name again ties the number to its text; the name is printed on failure because the
// two integers alone would not tell which constant is off.
TEST_F(AnimatorHelpersTest, TheConstantsAreTheEnginesHashesOfTheirNames) {
    const std::pair<int, const char*> constants[] = {
        {AnimatorConstants::PlayTrigger, "Play"},
        {AnimatorConstants::SpeedParameter, "Speed"},
        {AnimatorConstants::ShowTrigger, "Show"},
        {AnimatorConstants::HideTrigger, "Hide"},
        {AnimatorConstants::ChangeDigIndex, "ChangeDigIndex"},
        {AnimatorConstants::DigIndex, "DigIndex"},
        {AnimatorConstants::IsActiveBoolean, "IsActive"},
        {AnimatorConstants::CurrentStateParameter, "CurrentState"},
        {AnimatorConstants::ChangeStateTrigger, "ChangeState"},
    };
    for (const auto& [value, name] : constants) {
        EXPECT_EQ(value, Animator::StringToHash(name)) << name;
    }
}

TEST_F(AnimatorHelpersTest, ValuesComeBackWhenTheObjectIsSwitchedOnAgain) {
    GameObject& tree = Tree();
    const int state = AnimatorConstants::CurrentStateParameter;
    const int active = AnimatorConstants::IsActiveBoolean;
    const int speed = AnimatorConstants::SpeedParameter;
    changer->SetInteger(state, 3);
    changer->SetBool(active, true);
    // The controller's default for Speed is 1, so reading 0.25 after the object comes back proves
    // a restored value and not a reset to the default.
    changer->SetFloat(speed, 0.25f);
    EXPECT_EQ(animator->GetInteger(state), 3);

    tree.SetActive(false);
    EXPECT_EQ(animator->GetInteger(state), 0);  // what the engine forgets
    tree.SetActive(true);
    EXPECT_EQ(animator->GetInteger(state), 3);
    EXPECT_TRUE(animator->GetBool(active));
    EXPECT_FLOAT_EQ(animator->GetFloat(speed), 0.25f);

    // Set while off: kept, and applied with the next activation only.
    tree.SetActive(false);
    // The changer has to take the value without the animator's help: the animator still reads 0
    // while off, and 5 replaces the earlier 3 at the next activation.
    changer->SetInteger(state, 5);
    EXPECT_EQ(animator->GetInteger(state), 0);
    tree.SetActive(true);
    EXPECT_EQ(animator->GetInteger(state), 5);
}

// Builds the object by hand instead of through Tree(), because the value must be set while the
// changer has not yet been active. It must therefore be able to store 2 before its first
// activation and apply it then.
TEST_F(AnimatorHelpersTest, AValueGivenBeforeTheFirstActivationIsKept) {
    GameObject& object = GameObject::Create("Closed tile's tree");
    object.SetActive(false);
    animator = &object.AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(
        Kestrel::Engine::RuntimeAnimatorController::FromJson(Controller, "animators/Tree.json", "Tree"));
    changer = &object.AddComponent<AnimatorStateChanger>();
    changer->SetInteger(AnimatorConstants::CurrentStateParameter, 2);
    object.SetActive(true);
    EXPECT_EQ(animator->GetInteger(AnimatorConstants::CurrentStateParameter), 2);
}

TEST_F(AnimatorHelpersTest, AStoredTriggerFiresAgainOnEveryEnable) {
    GameObject& tree = Tree();
    changer->SetTrigger(AnimatorConstants::PlayTrigger);
    EXPECT_TRUE(animator->IsTriggerSet(AnimatorConstants::PlayTrigger));
    // Clears the trigger on the animator directly, behind the changer's back. The changer's stored
    // copy stays, so a trigger seen later can come from nothing but the stored one.
    animator->ResetTrigger(AnimatorConstants::PlayTrigger);
    // Two rounds show that applying the stored trigger does not use it up: it is clear while the
    // object is off and set again after both activations.
    for (int i = 0; i < 2; ++i) {
        tree.SetActive(false);
        EXPECT_FALSE(animator->IsTriggerSet(AnimatorConstants::PlayTrigger));
        tree.SetActive(true);
        EXPECT_TRUE(animator->IsTriggerSet(AnimatorConstants::PlayTrigger));
    }
}

TEST_F(AnimatorHelpersTest, AnUndeclaredIdIsNeitherAppliedNorStored) {
    Tree();
    // Capturing starts after the object is built, so the log holds just what the two calls below
    // cause.
    Kestrel::Testing::LogCapture log;
    const int digIndex = AnimatorConstants::DigIndex;  // not in this controller
    changer->SetInteger(digIndex, 4);
    EXPECT_FALSE(changer->TryUpdateParameter(digIndex, 4));
    // Not even tried on the animator, which would have warned.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AnimatorHelpersTest, OneIdSetAsTwoKindsFailsNamingBothAndKeepsTheFirstValue) {
    GameObject& tree = Tree();
    const int state = AnimatorConstants::CurrentStateParameter;
    changer->SetInteger(state, 3);
    // The id already belongs to an Int with value 3. The float must be refused with an exception
    // whose text carries the id and both kinds, and the refusal must leave the stored entry as it
    // was: after off and on the animator reads 3 again.
    try {
        changer->SetFloat(state, 1.5f);
        FAIL() << "no failure";
    } catch (const Kestrel::InvalidCastException& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(std::to_string(state)), std::string::npos) << message;
        EXPECT_NE(message.find("Int"), std::string::npos) << message;
        EXPECT_NE(message.find("Float"), std::string::npos) << message;
    }
    EXPECT_THROW(changer->SetTrigger(state), Kestrel::InvalidCastException);
    tree.SetActive(false);
    tree.SetActive(true);
    EXPECT_EQ(animator->GetInteger(state), 3);
}

TEST_F(AnimatorHelpersTest, WithoutAnAnimatorOneErrorNamesTheObjectAndSettersDoNothing) {
    // Capturing has to begin before the component is added, since the missing animator may be
    // reported as soon as the component wakes on its active object. Two setters, a new activation
    // and a failed update must then still add up to a single entry.
    Kestrel::Testing::LogCapture log;
    GameObject& object = GameObject::Create("Bare rock");
    auto& bare = object.AddComponent<AnimatorStateChanger>();
    bare.SetInteger(AnimatorConstants::CurrentStateParameter, 1);
    bare.SetTrigger(AnimatorConstants::PlayTrigger);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_FALSE(bare.TryUpdateParameter(AnimatorConstants::CurrentStateParameter, 2));
    // An ASSERT, because the lines below index the first entry and must not run on an empty log.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, Kestrel::Engine::LogType::Error);
    EXPECT_NE(log.Entries()[0].message.find("Bare rock"), std::string::npos);
}

TEST_F(AnimatorHelpersTest, TimedPlayStretchesTheClipToTheDuration) {
    struct Case {
        float time;
        int index;
        float speed;
    };
    // Speed is clip length divided by time. With the one length 4, index 0 in 2 seconds gives 4 /
    // 2 = 2; the indices 5 and -1 lie outside the list and count as length 1, giving 1 / 2 = 0.5.
    const Case cases[] = {{2, 0, 2}, {2, 5, 0.5f}, {2, -1, 0.5f}};
    GameObject& tree = Tree();
    auto& view = tree.AddComponent<TimedAnimatorView>();
    view.clipLengths = {4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Without this the trigger left by the previous case would satisfy the check, since
        // nothing in the controller consumes it.
        animator->ResetTrigger(AnimatorConstants::PlayTrigger);
        view.Play(c.time, c.index);
        EXPECT_FLOAT_EQ(animator->GetFloat(AnimatorConstants::SpeedParameter), c.speed);
        EXPECT_TRUE(animator->IsTriggerSet(AnimatorConstants::PlayTrigger));
    }
    // Through the changer: the speed survives a switch off and on.
    view.animationTime = 8;
    // Without arguments the view's own animationTime applies, with the first clip: 4 / 8 = 0.5.
    view.Play();
    tree.SetActive(false);
    tree.SetActive(true);
    EXPECT_FLOAT_EQ(animator->GetFloat(AnimatorConstants::SpeedParameter), 0.5f);
}

}  // namespace
}  // namespace Cobbleton::Utils
