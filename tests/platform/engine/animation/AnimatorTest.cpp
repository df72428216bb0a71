/*
 * Drives animators through state machines written as JSON and checks what they report frame by
 * frame. A test parses a text into a controller, gives it to an Animator, sets parameters, runs
 * frames and then reads the state info, a log or the calls that arrived. Setting a trigger only
 * stores it; the transition is taken in the animator's update, so a frame has to run before a new
 * state can be expected. Further tests cover broken controller files, clip overrides, state
 * behaviours, clip events and the Animation component, which plays clips without a state machine.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/ContentPack.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationEventRegistry.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Frames of 0.1 s: a clip of 0.5 s takes five.
constexpr float Frame = 0.1f;

// The controller of the fixture. OpenWindow goes back to Idle by itself once its clip is through;
// CloseWindow has no clip, only a length of 0.4 s, and its own transition waits for IsActive. Both
// are entered from any state by a trigger of the same name, OpenWindow at once and CloseWindow
// over 0.2 s. The second layer starts at weight 0 and has one state with neither clip nor length.
constexpr const char* WindowController = R"({
  "parameters": [{"name": "OpenWindow", "type": "Trigger"}, {"name": "CloseWindow", "type": "Trigger"},
                 {"name": "CurrentState", "type": "Int", "default": 2}, {"name": "IsActive", "type": "Bool"},
                 {"name": "Speed", "type": "Float", "default": 1}],
  "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Open", "length": 0.5}],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [{"name": "Idle", "clip": "Idle"},
                {"name": "OpenWindow", "clip": "Open", "speedParameter": "Speed",
                 "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
                {"name": "CloseWindow", "length": 0.4,
                 "transitions": [{"to": "Idle", "conditions": [{"parameter": "IsActive", "mode": "If"}]}]}],
     "anyStateTransitions": [{"to": "OpenWindow", "conditions": [{"parameter": "OpenWindow", "mode": "If"}]},
                             {"to": "CloseWindow", "duration": 0.2, "canTransitionToSelf": false,
                              "conditions": [{"parameter": "CloseWindow", "mode": "If"}]}]},
    {"name": "Carry_Item", "weight": 0, "states": [{"name": "Empty"}]}
  ]})";

// The path is fixed because the test of broken files looks for it in the error text.
std::shared_ptr<RuntimeAnimatorController> Controller(const char* text) {
    return RuntimeAnimatorController::FromJson(text, "animators/Test.json", "Test");
}

struct AnimatorTest : ::testing::Test {
    // Declared first, so the engine is running before the object and the animator are made in it.
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    GameObject& object = GameObject::Create("Window");
    Animator& animator = object.AddComponent<Animator>();

    AnimatorTest() { animator.SetRuntimeAnimatorController(Controller(WindowController)); }
    AnimatorStateInfo Current() const { return animator.GetCurrentAnimatorStateInfo(0); }
};

TEST_F(AnimatorTest, ATriggerLeadsToTheStateOfItsNameWhoseTimeReachesOneAtTheClipsEnd) {
    const int open = Animator::StringToHash("OpenWindow");
    EXPECT_TRUE(Current().IsName("Idle"));
    animator.SetTrigger(open);
    EXPECT_TRUE(animator.IsTriggerSet(open));

    engine.RunFrame();
    EXPECT_EQ(Current().shortNameHash, open) << "the trigger and its state share the hash";
    EXPECT_EQ(Current().fullPathHash, Animator::StringToHash("Base Layer.OpenWindow"));
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.2f) << "it plays from the update that entered it";
    EXPECT_FLOAT_EQ(Current().length, 0.5f);
    EXPECT_FALSE(Current().loop);
    EXPECT_FALSE(animator.IsTriggerSet(open)) << "the transition used the trigger";

    // Entered at 0.2, the state is at 0.8 after three more frames and at 1 after the fourth. The
    // exit-time transition is not taken in that same update, so the finished state can be seen for
    // one frame before Idle follows.
    engine.RunFrames(3);
    EXPECT_LT(Current().normalizedTime, 1);
    engine.RunFrame();
    EXPECT_TRUE(Current().IsName("OpenWindow"));
    EXPECT_EQ(Current().normalizedTime, 1) << "five frames of 0.1 s end a clip of 0.5 s exactly";
    engine.RunFrame();
    EXPECT_TRUE(Current().IsName("Idle")) << "the exit-time transition left the finished state";
}

TEST_F(AnimatorTest, ASpeedParameterScalesTheLengthAndTheRate) {
    animator.SetFloat("Speed", 2);
    animator.SetTrigger("OpenWindow");
    engine.RunFrame();
    // 0.5 s at double speed lasts 0.25 s, so a frame of 0.1 s adds 0.4 and the second one reaches
    // 0.8.
    EXPECT_FLOAT_EQ(Current().length, 0.25f);
    EXPECT_FLOAT_EQ(Current().speedMultiplier, 2);
    engine.RunFrame();
    EXPECT_NEAR(Current().normalizedTime, 0.8f, 1e-5f);
}

TEST_F(AnimatorTest, ALoopingStateKeepsCountingItsPasses) {
    // 2.5 s of a clip of 1 s: the whole part of the time counts the passes done, and the rest is
    // the place in the current pass.
    engine.RunFrames(25);
    EXPECT_TRUE(Current().loop);
    EXPECT_NEAR(Current().normalizedTime, 2.5f, 1e-5f);
}

TEST_F(AnimatorTest, ATransitionWithADurationReportsTheNextStateUntilItEnds) {
    animator.SetTrigger("CloseWindow");
    // The first frame covers 0.1 s of the 0.2 s transition, so Idle is still current and
    // CloseWindow is only next.
    engine.RunFrame();
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(Current().IsName("Idle"));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("CloseWindow"));
    EXPECT_FLOAT_EQ(animator.GetNextAnimatorStateInfo(0).length, 0.4f);

    // The second frame completes the 0.2 s. The time of CloseWindow ran from the start of the
    // transition, so it stands at 0.2 / 0.4 = 0.5 when the state becomes current.
    engine.RunFrame();
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(Current().IsName("CloseWindow"));
    EXPECT_NEAR(Current().normalizedTime, 0.5f, 1e-5f) << "it played while the transition ran";
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).fullPathHash, 0);
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).length, 0);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesItOrItIsReset) {
    // With IsActive true, CloseWindow would go back to Idle. Five frames outlast both the 0.2 s
    // transition and the state's 0.4 s, and it still stays: without an exit-time transition a
    // state does not leave at its end.
    animator.SetBool("IsActive", false);
    animator.SetTrigger("CloseWindow");
    engine.RunFrames(5);
    ASSERT_TRUE(Current().IsName("CloseWindow"));

    animator.SetTrigger("CloseWindow");  // no transition out of CloseWindow uses it: it waits
    // The any-state transition that takes this trigger has canTransitionToSelf set to false, so it
    // cannot enter CloseWindow again and the trigger is left over.
    engine.RunFrames(3);
    EXPECT_TRUE(animator.IsTriggerSet(Animator::StringToHash("CloseWindow")));
    animator.ResetTrigger("CloseWindow");
    EXPECT_FALSE(animator.IsTriggerSet(Animator::StringToHash("CloseWindow")));
}

TEST_F(AnimatorTest, ADeactivatedOrDisabledAnimatorForgetsItsParametersAndState) {
    animator.SetInteger("CurrentState", 3);
    animator.SetBool("IsActive", true);
    animator.SetTrigger("OpenWindow");
    engine.RunFrame();
    ASSERT_TRUE(Current().IsName("OpenWindow"));

    // No frame runs between the two calls, so the reset comes from the switch itself and not from
    // an update.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(animator.GetInteger("CurrentState"), 2) << "back to the default";
    EXPECT_FALSE(animator.GetBool("IsActive"));
    EXPECT_TRUE(Current().IsName("Idle"));

    animator.SetInteger("CurrentState", 5);
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.GetInteger("CurrentState"), 2);

    animator.SetKeepAnimatorStateOnDisable(true);
    animator.SetInteger("CurrentState", 5);
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.GetInteger("CurrentState"), 5);
}

TEST_F(AnimatorTest, SettersOfAnInactiveAnimatorOrAnUnknownParameterAreIgnoredWithAWarning) {
    Kestrel::Testing::LogCapture log;
    object.SetActive(false);
    animator.SetInteger("CurrentState", 7);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator is not playing an AnimatorController"));
    object.SetActive(true);
    EXPECT_EQ(animator.GetInteger("CurrentState"), 2);

    animator.SetFloat("Missing", 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Parameter 'Missing' does not exist."));
    animator.SetTrigger(Animator::StringToHash("CurrentState"));  // an int, not a trigger
    EXPECT_EQ(animator.GetInteger("CurrentState"), 2);
}

TEST_F(AnimatorTest, LayerWeightsAreFoundByName) {
    // Layers are numbered from 0 in file order, so the second one is 1; its weight of 0 comes from
    // the file.
    const int carry = animator.GetLayerIndex("Carry_Item");
    EXPECT_EQ(carry, 1);
    EXPECT_EQ(animator.GetLayerWeight(carry), 0);
    animator.SetLayerWeight(carry, 1);
    EXPECT_EQ(animator.GetLayerWeight(carry), 1);

    Kestrel::Testing::LogCapture log;
    EXPECT_EQ(animator.GetLayerIndex("Nope"), -1);
    // The -1 of an unknown name may be passed on: setting a weight then logs an error, and reading
    // the state of a layer out of range gives an info with hash 0. Neither throws.
    animator.SetLayerWeight(animator.GetLayerIndex("Nope"), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Invalid Layer Index '-1'"));
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(5).fullPathHash, 0);
}

TEST_F(AnimatorTest, AnEmptyStateHasNoLengthAndCountsAsPlayedThrough) {
    // Read before a frame has run: the start state is current as soon as the controller is set. A
    // length of 0 allows no fraction of it, so the time is reported as 1, like that of a finished
    // state.
    const auto empty = animator.GetCurrentAnimatorStateInfo(1);
    EXPECT_TRUE(empty.IsName("Empty"));
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.normalizedTime, 1);
}

TEST_F(AnimatorTest, ADampedFloatMovesPartOfTheWayAndPlayWaitsForTheNextUpdate) {
    animator.SetFloat(Animator::StringToHash("Speed"), 3, 0.1f, 0.05f);
    const float speed = animator.GetFloat("Speed");
    EXPECT_GT(speed, 1);
    EXPECT_LT(speed, 3);

    animator.Play("CloseWindow", 0, 0.5f);
    // Play only leaves a request, so the old state is reported until the next update.
    EXPECT_TRUE(Current().IsName("Idle"));
    engine.RunFrame();
    EXPECT_TRUE(Current().IsName("CloseWindow"));
    EXPECT_FLOAT_EQ(Current().normalizedTime, 0.75f) << "from 0.5, then this update's 0.1 s of 0.4 s";
}

// Records the engine's frame points around an animator.
class TriggerInUpdate final : public Component {
public:
    std::vector<std::string>* log = nullptr;

private:
    void Update() override {
        // The state is read right after the trigger is set; Idle at this point shows that the
        // setter alone changes no state.
        GetComponent<Animator>()->SetTrigger("OpenWindow");
        log->push_back(GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle") ? "Update:Idle"
                                                                                               : "Update:?");
    }
    void LateUpdate() override {
        const bool open = GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("OpenWindow");
        log->push_back(open ? "LateUpdate:OpenWindow" : "LateUpdate:?");
        // Switches itself off, so one pair of entries is recorded however many frames run.
        SetEnabled(false);
    }
};

TEST_F(AnimatorTest, ATriggerSetInUpdateIsPlayedBeforeLateUpdateOfTheSameFrame) {
    std::vector<std::string> log;
    object.AddComponent<TriggerInUpdate>().log = &log;
    // One frame runs Update, then the animators, then LateUpdate, so a state asked for in Update
    // is visible later in the same frame.
    engine.RunFrame();
    EXPECT_THAT(log, ElementsAre("Update:Idle", "LateUpdate:OpenWindow"));
}

// One row of the condition test. The parameter field picks which of the three values is compared;
// the other two are set as well but do not matter. The last field is the outcome expected after
// one frame.
struct ConditionCase {
    const char* mode;
    const char* parameter;
    float threshold;
    int intValue;
    float floatValue;
    bool boolValue;
    bool transitions;
};

class AnimatorConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(AnimatorConditionTest, ConditionsCompareParametersWithTheirThresholds) {
    const ConditionCase& c = GetParam();
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    // Puts parameter, mode and threshold into a controller with two states. A is listed first and
    // no default is named, so it is the start; its transition has neither duration nor exit time,
    // so a single frame decides. A threshold of 0.5 is written as 0.500000, still a valid JSON
    // number.
    const std::string text =
        std::string(R"({"parameters": [{"name": "I", "type": "Int"}, {"name": "F", "type": "Float"},
                                                           {"name": "B", "type": "Bool"}],
      "layers": [{"name": "L", "states": [{"name": "A", "length": 1, "transitions": [
          {"to": "B", "conditions": [{"parameter": ")") +
        c.parameter + R"(", "mode": ")" + c.mode + R"(", "threshold": )" + std::to_string(c.threshold) +
        R"(}]}]},
        {"name": "B", "length": 1}]}]})";
    auto& animator = GameObject::Create("X").AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(Controller(text.c_str()));
    animator.SetInteger("I", c.intValue);
    animator.SetFloat("F", c.floatValue);
    animator.SetBool("B", c.boolValue);
    engine.RunFrame();
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).IsName("B"), c.transitions);
}

// Greater and Less are strict: 3 against 3 and 0.5 against 0.5 do not pass. The same true Bool
// passes If and fails IfNot.
INSTANTIATE_TEST_SUITE_P(Modes, AnimatorConditionTest,
                         ::testing::Values(ConditionCase{"Greater", "I", 2, 3, 0, false, true},
                                           ConditionCase{"Greater", "I", 3, 3, 0, false, false},
                                           ConditionCase{"Less", "F", 0.5f, 0, 0.25f, false, true},
                                           ConditionCase{"Less", "F", 0.5f, 0, 0.5f, false, false},
                                           ConditionCase{"Equals", "I", 4, 4, 0, false, true},
                                           ConditionCase{"NotEqual", "I", 4, 4, 0, false, false},
                                           ConditionCase{"If", "B", 0, 0, 0, true, true},
                                           ConditionCase{"IfNot", "B", 0, 0, 0, true, false}));

TEST(AnimatorControllerFileTest, MistakesAreReportedWithTheFileAndField) {
    Kestrel::Testing::EngineHarness engine;
    // Pairs a text with a part of the message it must produce. The rest of the text has to be
    // valid, or another mistake could be reported first.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "transitions":
             [{"to": "A", "conditions": [{"parameter": "Nope", "mode": "If"}]}]}]}]})",
         "unknown parameter \"Nope\""},
        {R"({"parameters": [{"name": "T", "type": "Trigger"}], "layers": [{"name": "L", "states": [{"name": "A", "length": 1,
             "transitions": [{"to": "A", "conditions": [{"parameter": "T", "mode": "Greater"}]}]}]}]})",
         "wrong kind"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 1, "transitions": [{"to": "Z", "hasExitTime": true}]}]}]})",
         "no state \"Z\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "Missing"}]}]})",
         "no clip \"Missing\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
         "a second state named \"A\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "behaviours": [{"type": "Nope"}]}]}]})",
         "unknown state machine behaviour type \"Nope\""},
        {R"({"layers": []})", "at least one layer"},
    };
    for (const auto& [text, problem] : cases) {
        try {
            // Getting past this call means the text was accepted, which is the failure. An
            // exception of another type is not caught here and fails the test too.
            Controller(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const FormatException& error) {
            EXPECT_THAT(error.what(), HasSubstr("animators/Test.json")) << text;
            EXPECT_THAT(error.what(), HasSubstr(problem)) << text;
        }
    }
}

TEST(AnimatorOverrideTest, OverriddenClipsReplaceTheStatesClipsByName) {
    Testing::ContentPack pack;
    // The files have to be there before LoadScene reads them. The chain runs from the scene's
    // controller Sword to its base Unit and to the clip key Sword/Slash, which is the file
    // clips/Sword/Slash.json.
    pack.Write("animators/Unit.json", R"({"parameters": [{"name": "Attack", "type": "Trigger"}],
        "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Attack", "length": 0.6}],
        "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Attack", "clip": "Attack"}],
                    "anyStateTransitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]}]}]})");
    pack.Write("animators/Sword.json", R"({"base": "Unit", "overrides": {"Attack": "Sword/Slash"}})");
    pack.Write("clips/Sword/Slash.json", R"({"length": 0.9})");
    pack.Write(
        "scenes/Camp.json",
        R"({"objects": [{"name": "Knight", "components": [{"type": "Animator", "fields": {"controller": "Sword"}}]}]})");
    Kestrel::Testing::EngineHarness engine({pack.Path()}, Frame);
    engine.runtime.GetSceneManager().LoadScene("Camp");
    engine.RunFrame();
    auto* animator = GameObject::Find("Knight")->GetComponent<Animator>();
    auto sword =
        std::dynamic_pointer_cast<AnimatorOverrideController>(animator->GetRuntimeAnimatorController());
    ASSERT_TRUE(sword);

    animator->SetTrigger("Attack");
    engine.RunFrame();
    // Unit gives Attack 0.6 s, so 0.9 shows that Slash is playing.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.9f);

    std::vector<AnimatorOverrideController::ClipPair> pairs;
    sword->GetOverrides(pairs);
    // One pair for each clip of the base, in file order, with a null second where nothing is
    // overridden: Idle has none, Attack has Slash.
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first->Name(), "Idle");
    EXPECT_EQ(pairs[0].second, nullptr);
    EXPECT_EQ(pairs[1].second->Name(), "Slash");
    // The list is changed and handed back whole. No frame runs before the length is read, so the
    // new clip counts at once.
    pairs[1].second = std::make_shared<AnimationClip>("Stab", 0.3f);
    sword->ApplyOverrides(pairs);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.3f)
        << "overrides apply to the state playing";
    EXPECT_FALSE(sword->Set("NoSuchClip", nullptr));
    // Idle is included in this count although it has no override.
    EXPECT_EQ(sword->OverridesCount(), 2);
}

// Writes what the animator tells its states into a shared log.
class StateLogger final : public StateMachineBehaviour {
public:
    // Static because the copies are made from the controller and not by the test, which has no
    // instance to hand a log to. It must be set before the first frame, as entering the start
    // state already writes to it.
    static inline std::vector<std::string>* log = nullptr;
    std::string label;
    // Belongs to one copy: if two animators shared a copy, the second to enter would log #2 and
    // not #1.
    int enters = 0;

    // Ties the label entry under "fields" in the JSON to the member, so the log can tell the
    // states apart.
    static void DeclareFields(FieldList<StateLogger>& fields) { fields.Add("label", &StateLogger::label); }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        ++enters;
        log->push_back(animator.Name() + ":enter " + label + " #" + std::to_string(enters));
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
        log->push_back(animator.Name() + ":exit " + label);
    }
};

TEST(StateMachineBehaviourTest, EachAnimatorHasItsOwnCopiesCalledAsStatesAreEnteredAndLeft) {
    // The type name in the JSON is looked up while the controller is parsed, and an unknown one is
    // an error, so registering comes first.
    StateMachineBehaviourRegistry::Global().Register<StateLogger>("StateLogger");
    std::vector<std::string> log;
    StateLogger::log = &log;
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    auto controller =
        Controller(R"({"parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Fade", "type": "Trigger"}],
        "layers": [{"name": "L", "states": [
            {"name": "A", "length": 1, "behaviours": [{"type": "StateLogger", "fields": {"label": "A"}}]},
            {"name": "B", "length": 1, "behaviours": [{"type": "StateLogger", "fields": {"label": "B"}}]}],
          "anyStateTransitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]},
                                  {"to": "A", "duration": 0.2, "conditions": [{"parameter": "Fade", "mode": "If"}]}]}]})");
    auto& first = GameObject::Create("first").AddComponent<Animator>();
    auto& second = GameObject::Create("second").AddComponent<Animator>();
    first.SetRuntimeAnimatorController(controller);
    second.SetRuntimeAnimatorController(controller);

    engine.RunFrame();
    EXPECT_THAT(log, ElementsAre("first:enter A #1", "second:enter A #1"));
    log.clear();
    first.SetTrigger("Go");
    engine.RunFrame();
    EXPECT_THAT(log, ElementsAre("first:exit A", "first:enter B #1"))
        << "an instant switch leaves, then enters";
    log.clear();
    // Fade takes 0.2 s, which is two frames: the first logs the entry and the second the exit, the
    // reverse of the instant switch. The #2 shows that this animator's copy of A has kept its
    // count since the start.
    first.SetTrigger("Fade");
    engine.RunFrame();
    EXPECT_THAT(log, ElementsAre("first:enter A #2")) << "a timed one enters at its start";
    engine.RunFrame();
    EXPECT_THAT(log, ElementsAre("first:enter A #2", "first:exit B")) << "and leaves at its end";
    EXPECT_EQ(second.GetBehaviour<StateLogger>()->enters, 1);
    // The vector ends with this test, but the static pointer does not.
    StateLogger::log = nullptr;
}

// Keeps the events in order of arrival. One method takes the event's string and the other takes
// nothing, so both shapes are registered.
class EventSink final : public Component {
public:
    std::vector<std::string> calls;
    void Play_VFX(const std::string& key) { calls.push_back("vfx:" + key); }
    void EVT_1() { calls.push_back("evt1"); }
};

TEST(AnimationEventTest, ClipEventsReachTheRegisteredMethodsOfTheObjectOncePerPass) {
    // Ties the function name used in a clip to a method of a component type. Nobody is not
    // registered, which leads to the error checked below.
    AnimationEventRegistry::Register<EventSink>("Play_VFX", &EventSink::Play_VFX);
    AnimationEventRegistry::Register<EventSink>("EVT_1", &EventSink::EVT_1);
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    auto& object = GameObject::Create("Unit");
    auto& sink = object.AddComponent<EventSink>();
    auto& animator = object.AddComponent<Animator>();
    animator.SetRuntimeAnimatorController(
        Controller(R"({"layers": [{"name": "L", "states": [{"name": "Walk", "length": 1,
        "loop": true, "events": [{"time": 0.25, "function": "Play_VFX", "string": "dust"}, {"time": 0.75, "function": "EVT_1"},
                                 {"time": 0.5, "function": "Nobody"}]}]}]})"));
    Kestrel::Testing::LogCapture log;
    engine.RunFrames(3);
    EXPECT_THAT(sink.calls, ElementsAre("vfx:dust"));
    // Moves the clip from 0.3 s to 1.3 s, past 0.75 once and past 0.25 a second time, at 1.25. The
    // event at 0.5 finds no receiver, and the later ones still arrive.
    engine.RunFrames(10);
    EXPECT_THAT(sink.calls, ElementsAre("vfx:dust", "evt1", "vfx:dust"));
    EXPECT_TRUE(log.Contains(LogType::Error, "AnimationEvent 'Nobody' on animation 'Walk' has no receiver"));
    animator.SetFireEvents(false);
    // Runs from 1.3 s to 2.3 s, past 1.75 and 2.25, so two more calls would come if events still
    // fired.
    engine.RunFrames(10);
    EXPECT_EQ(sink.calls.size(), 3u);
}

TEST(LegacyAnimationTest, AClipThatDoesNotLoopStopsAtItsEnd) {
    Kestrel::Testing::EngineHarness engine{{}, Frame};
    auto& animation = GameObject::Create("Workplace").AddComponent<Animation>();
    animation.AddClip(std::make_shared<AnimationClip>("Hammer", 0.3f), "Hammer");
    animation.AddClip(std::make_shared<AnimationClip>("Saw", 1.0f, true), "Saw");
    EXPECT_TRUE(animation.Play("Hammer"));
    // This plays 0.2 s of 0.3 s. The next frame reaches the end, where the clip stops and its time
    // goes back to 0.
    engine.RunFrames(2);
    EXPECT_TRUE(animation.IsPlaying("Hammer"));
    engine.RunFrame();
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(animation["Hammer"]->time, 0);

    animation.Play("Saw");
    // 1.5 s of a clip of 1 s: the time wraps to 0.5, unlike an animator's normalizedTime, which
    // goes on counting past 1.
    engine.RunFrames(15);
    EXPECT_TRUE(animation.IsPlaying("Saw"));
    EXPECT_NEAR(animation["Saw"]->time, 0.5f, 1e-4f);
    animation.Rewind();
    EXPECT_EQ(animation["Saw"]->time, 0);
    EXPECT_FALSE(animation.Play("Missing"));
}

}  // namespace
}  // namespace Kestrel::Engine
