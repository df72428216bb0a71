/*
 * Checks the components that turn game events into sounds: cue sources, footsteps, category cues,
 * ambience zones, listener anchors and the animator broadcaster. Sound requests go through an
 * AudioCueSource into a recording scheduler, so the tests compare lists of cue names and play
 * nothing. The zone test uses a real controller instead, and the anchor and broadcaster tests need
 * engine frames, since their results arrive when a frame runs.
 */
#include "audio/AudioCues.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/AmbienceController.h"
#include "audio/AnimatorCues.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorStateInfo.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/vcam/PositionConstraint.h"

namespace Cobbleton::Audio {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// Keeps the cues asked for and where.
class RecordingScheduler final : public IAudioScheduler {
public:
    // The handler is left as it came, so callers of this double get no playback they could cancel.
    Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 at, Vector3, PlaybackHandler&) override {
        played.push_back(cue->ID());
        positions.push_back(at);
        return Result::Success;
    }
    Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 at, Vector3, const Settings&,
                       PlaybackHandler&) override {
        // The prefix tells which overload was called: plain for TrySchedule, "override" when
        // settings are passed, "force" for ForceSchedule, and both words for a forced call with
        // settings.
        played.push_back("override " + cue->ID());
        positions.push_back(at);
        return Result::Success;
    }
    // Forced requests keep no position, so positions can be shorter than played and the two must
    // not be matched by index once a forced call was made.
    void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3, Vector3, PlaybackHandler&) override {
        played.push_back("force " + cue->ID());
    }
    void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3, Vector3, const Settings&,
                       PlaybackHandler&) override {
        played.push_back("force override " + cue->ID());
    }
    std::vector<std::string> played;
    std::vector<Vector3> positions;
};

struct AudioCuesTest : Testing::AudioFixture, ::testing::Test {
    // Must stay above source, whose initializer passes this scheduler on; members are initialized
    // in the order they are declared.
    std::shared_ptr<RecordingScheduler> scheduler = std::make_shared<RecordingScheduler>();
    std::shared_ptr<AudioCueSource> source = std::make_shared<AudioCueSource>(scheduler);
};

TEST_F(AudioCuesTest, TheCueSourcePicksTheScheduleByItsState) {
    auto& at = GameObject::Create("Emitter").GetTransform();
    at.SetPosition({1, 2, 3});
    auto cue = Testing::Cue("Hit");
    struct Case {
        bool force;
        bool override;
        const char* expected;
    };
    // Two flags give four combinations, one for each scheduler method, so a swapped pair of calls
    // shows up in the recorded prefix.
    for (const Case c : {Case{false, false, "Hit"}, Case{false, true, "override Hit"}, Case{true, false, "force Hit"},
                         Case{true, true, "force override Hit"}}) {
        AudioCueSource::State state;
        state.forcePlayback = c.force;
        state.shouldOverridePlaybackSettings = c.override;
        source->Handle(cue, state, at);
        EXPECT_EQ(scheduler->played.back(), c.expected);
    }
    source->Handle(nullptr, {}, at);
    EXPECT_EQ(scheduler->played.size(), 4u) << "no cue, no sound";
    // The first position belongs to the plain "Hit" request and shows that the transform's place
    // is passed on.
    EXPECT_EQ(scheduler->positions.front(), (Vector3{1, 2, 3}));
}

TEST_F(AudioCuesTest, FootstepsPlayTheProbedSurfaceOrTheDefault) {
    auto& bridge = GameObject::Create("Bridge");
    auto& box = bridge.AddComponent<Kestrel::Engine::BoxCollider>();
    // The box is 0.2 high around the origin, so its top lies at y = 0.1: a walker at 0.9 is 0.8 m
    // above it, one at 1.5 is 1.4 m above.
    box.SetSize({4, 0.2F, 4});
    bridge.AddComponent<FootstepsSurface>().surfaceType = "Wood";
    auto& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({20, 0, 0});
    ground.AddComponent<Kestrel::Engine::BoxCollider>().SetSize({4, 0.2F, 4});
    ground.AddComponent<FootstepsSurface>().surfaceType = "Sand";  // no entry for it

    auto& walker = GameObject::Create("Walker");
    auto& steps = walker.AddComponent<FootstepsCue>();
    steps.Construct(source);
    // Called before any surface is set, to show that an empty list is tolerated. The OnFootstep
    // counter is attached later, so this call is not among the four counted at the end.
    steps.Play_Footsteps();
    EXPECT_TRUE(scheduler->played.empty()) << "no surfaces, nothing to play";
    steps.surfaces = {{"Grass", Testing::Cue("StepGrass")}, {"Wood", Testing::Cue("StepWood")}};
    int raised = 0;
    steps.OnFootstep = [&] { ++raised; };

    struct Case {
        Vector3 at;
        const char* expected;
    };
    // The order matters: the miss at 1.5 follows the hit on Wood, so it also proves that a probe
    // finding nothing drops the earlier surface instead of keeping it. Grass, the first entry, is
    // what the misses fall back to.
    const Case cases[] = {
        {{0, 0.9F, 0}, "StepWood"},    // less than 1 m above the bridge
        {{0, 1.5F, 0}, "StepGrass"},   // too high: the default
        {{20, 0.5F, 0}, "StepGrass"},  // a surface without an entry
        {{50, 0.5F, 0}, "StepGrass"},  // nothing below
    };
    for (const auto& c : cases) {
        walker.GetTransform().SetPosition(c.at);
        // Probing and playing are separate calls, and the step uses what the last probe found, so
        // the probe must come after the move.
        steps.ProbeSurface();
        steps.Play_Footsteps();
        EXPECT_EQ(scheduler->played.back(), c.expected) << c.at.x << ", " << c.at.y;
    }
    EXPECT_EQ(raised, 4);
}

TEST_F(AudioCuesTest, CategoryCuesPlayTheFirstMatchOnly) {
    auto& tree = GameObject::Create("Tree").AddComponent<SfxCategoryCue>();
    tree.Construct(source);
    // TreeChop is listed twice on purpose: one request gives "Chop" and never "Chop2". The unknown
    // id in the middle adds nothing to the list and does not disturb the request after it.
    tree.categories = {{"TreeChop", Testing::Cue("Chop")}, {"TreeChop", Testing::Cue("Chop2")},
                       {"TreeGrow", Testing::Cue("Grow")}};
    tree.Play_SFX("TreeChop");
    tree.Play_SFX("Unknown");
    tree.Play_SFX("TreeGrow");
    EXPECT_EQ(scheduler->played, (std::vector<std::string>{"Chop", "Grow"}));
}

TEST_F(AudioCuesTest, AnExplicitAmbienceZoneWaitsForItsCategory) {
    container->Bind<AmbienceController>().AsSingle();
    auto controller = container->Resolve<AmbienceController>();
    controller->Enable();
    auto& object = GameObject::Create("River");
    // The object is inactive while the component is added and filled in, so the zone first becomes
    // active with its explicit flag and category already set.
    object.SetActive(false);
    auto& zone = object.AddComponent<AmbienceZone>();
    zone.requireExplicitAwake = true;
    zone.categoryId = "Night";
    zone.cue = std::make_shared<AmbienceCue>();
    zone.cue->SetName("River");
    object.SetActive(true);
    zone.Construct(controller);
    controller->Tick();
    EXPECT_EQ(controller->SourceOf(zone), nullptr);
    // An exit before any enter must be harmless, and an enter for a category other than "Night"
    // must not wake the zone.
    zone.Exit("Day");
    zone.Enter("Day");
    controller->Tick();
    EXPECT_EQ(controller->SourceOf(zone), nullptr) << "another category";
    zone.Enter("Night");
    controller->Tick();
    EXPECT_NE(controller->SourceOf(zone), nullptr);
    zone.Exit("Day");
    EXPECT_NE(controller->SourceOf(zone), nullptr) << "leaving another category leaves it on";
    zone.Exit("Night");
    // Leaving the zone's own category gives the source back at once; no Tick stands between the
    // exit and this check.
    EXPECT_EQ(controller->SourceOf(zone), nullptr);
}

TEST_F(AudioCuesTest, AnchorsHoldTheListenerAtTheirMeanAndRemoveTheirOwnSource) {
    auto& listenerObject = GameObject::Create("AudioListener");
    // The game object owns the component, so the shared_ptr gets a deleter that does nothing; the
    // default one would delete it a second time.
    auto listenerComponent = std::shared_ptr<Kestrel::Engine::AudioListener>(
        &listenerObject.AddComponent<Kestrel::Engine::AudioListener>(), [](auto*) {});
    auto& a = GameObject::Create("A");
    a.GetTransform().SetPosition({2, 0, 0});
    auto& b = GameObject::Create("B");
    b.GetTransform().SetPosition({4, 0, 2});
    auto& anchorA = a.AddComponent<AudioListenerAnchor>();
    anchorA.Construct(listenerComponent);
    auto& anchorB = b.AddComponent<AudioListenerAnchor>();
    anchorB.Construct(listenerComponent);
    auto* constraint = listenerObject.GetComponent<Kestrel::VCam::PositionConstraint>();
    ASSERT_NE(constraint, nullptr);
    engine->RunFrame();
    // The mean of (2, 0, 0) and (4, 0, 2) is (3, 0, 1); the constraint moves the listener during
    // the frame, not when an anchor is added.
    EXPECT_EQ(listenerObject.GetTransform().Position(), (Vector3{3, 0, 1}));

    anchorA.SetEnabled(false);  // the first goes first: B's source moves to index 0
    // B has to find its source where it is now. Removing by the index it had when added, 1, would
    // miss it and leave the count at 1.
    anchorB.SetEnabled(false);
    EXPECT_EQ(constraint->SourceCount(), 0);
    // After coming back, B is the sole source, so the listener lands exactly on it at (6, 0, 6)
    // with no trace of A.
    anchorB.SetEnabled(true);
    b.GetTransform().SetPosition({6, 0, 6});
    engine->RunFrame();
    EXPECT_EQ(listenerObject.GetTransform().Position(), (Vector3{6, 0, 6}));
}

}  // namespace
}  // namespace Cobbleton::Audio

namespace Cobbleton::Audio {
namespace {

// Writes down the category calls in order. It sits on a child of the animator's object, so it also
// shows that the broadcast reaches children.
struct ListeningZone final : Kestrel::Engine::Component, ICategoryCueListener {
    void Enter(std::string_view category) override { calls.push_back("enter " + std::string(category)); }
    void Exit(std::string_view category) override { calls.push_back("exit " + std::string(category)); }
    std::vector<std::string> calls;
};

TEST_F(AudioCuesTest, ABroadcasterLeftAndEnteredInOneFrameSendsNothing) {
    auto& object = GameObject::Create("Camp");
    auto& animator = object.AddComponent<Kestrel::Engine::Animator>();
    auto& child = GameObject::Create("Zone");
    child.GetTransform().SetParent(&object.GetTransform());
    auto& zone = child.AddComponent<ListeningZone>();
    // The state callbacks are called by hand, without a running animator state machine, so the
    // test decides which of them fall within one frame.
    AnimatorCategoryBroadcaster broadcaster;
    broadcaster.categoryId = "Camp";
    const Kestrel::Engine::AnimatorStateInfo info{};

    broadcaster.OnStateEnter(animator, info, 0);
    broadcaster.OnStateExit(animator, info, 0);
    broadcaster.OnStateEnter(animator, info, 0);
    // The exit is held back and the second enter cancels it, so of three callbacks just the first
    // is heard. The extra frames give a wrongly kept exit time to arrive.
    engine->RunFrames(3);
    EXPECT_EQ(zone.calls, (std::vector<std::string>{"enter Camp"}));

    broadcaster.OnStateExit(animator, info, 0);
    EXPECT_EQ(zone.calls.size(), 1u) << "the exit waits a frame";
    engine->RunFrames(2);
    EXPECT_EQ(zone.calls, (std::vector<std::string>{"enter Camp", "exit Camp"}));
}

}  // namespace
}  // namespace Cobbleton::Audio
