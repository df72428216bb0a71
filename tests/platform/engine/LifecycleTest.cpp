/*
 * Pins down the order in which components get their callbacks while objects are created,
 * activated, disabled and destroyed. Recorder components write their label and the callback's name
 * to a log, and Take returns the entries and empties it, so each check covers only what happened
 * since the last Take. Frames run only when a test asks for one. Small components defined between
 * the tests act from inside a callback by spawning, throwing or destroying their own object.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Recorder.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::LogCapture;
using Testing::Recorder;
using Testing::RecorderLog;

// One fixed step per frame keeps the expected sequences short.
struct LifecycleTest : ::testing::Test {
    Kestrel::Testing::EngineHarness engine{{}, 0.02f};
    RecorderLog log;

    GameObject& Make(const std::string& name, Transform* parent = nullptr) {
        auto& object = GameObject::Create(name, parent);
        // On an active object this runs Awake and OnEnable before it returns, so tests interested
        // in later callbacks call Take first.
        object.AddComponent<Recorder>();
        return object;
    }
};

TEST_F(LifecycleTest, OneComponentGoesThroughItsCallbacksInTheEngineOrder) {
    auto& object = Make("A");
    EXPECT_THAT(log.Take(), ElementsAre("A.Awake", "A.OnEnable"));

    engine.RunFrame();
    EXPECT_THAT(log.Take(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));

    engine.RunFrame();
    EXPECT_THAT(log.Take(), ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate"));

    // Only marks the object. The next frame still gives it a full round of updates and then ends
    // with OnDisable and OnDestroy.
    Object::Destroy(&object);
    EXPECT_THAT(log.Take(), IsEmpty());
    engine.RunFrame();
    EXPECT_THAT(log.Take(),
                ElementsAre("A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"));
    engine.RunFrame();
    EXPECT_THAT(log.Take(), IsEmpty());
}

// Records, in Awake, whether its first child is already active in the hierarchy.
class ChildProbe : public Component {
public:
    bool childActiveAtAwake = false;
    void Awake() override {
        // Needs at least one child by the time Awake runs. A true result means that the active
        // state had already reached the child before the parent's first callback.
        childActiveAtAwake = GetTransform().GetChild(0).GetGameObject().ActiveInHierarchy();
    }
};

TEST_F(LifecycleTest, ActivatingATreeAwakensParentFirstAndEachComponentEnablesRightAfterItsAwake) {
    auto& parent = GameObject::Create("P");
    parent.SetActive(false);
    // Added while the object is inactive, so neither Awake nor OnEnable runs until the activation
    // below.
    parent.AddComponent<Recorder>();
    auto& probe = parent.AddComponent<ChildProbe>();
    auto& first = Make("C1", &parent.GetTransform());
    Make("G", &first.GetTransform());
    Make("C2", &parent.GetTransform());
    // Added after the children, yet expected to awake before C1: all components of an object come
    // before its children. The label can be set afterwards because nothing has been logged yet.
    parent.AddComponent<Recorder>().label = "P2";
    EXPECT_THAT(log.Take(), IsEmpty());

    parent.SetActive(true);
    // The walk is depth first, so G, the child of C1, comes before C2.
    EXPECT_THAT(log.Take(), ElementsAre("P.Awake", "P.OnEnable", "P2.Awake", "P2.OnEnable", "C1.Awake",
                                        "C1.OnEnable", "G.Awake", "G.OnEnable", "C2.Awake", "C2.OnEnable"));
    EXPECT_TRUE(probe.childActiveAtAwake);

    parent.SetActive(false);
    EXPECT_THAT(log.Take(),
                ElementsAre("P.OnDisable", "P2.OnDisable", "C1.OnDisable", "G.OnDisable", "C2.OnDisable"));
    engine.RunFrame();
    EXPECT_THAT(log.Take(), IsEmpty());

    // Awake and Start happen once in a component's life.
    parent.SetActive(true);
    engine.RunFrame();
    parent.SetActive(false);
    parent.SetActive(true);
    const auto entries = log.Take();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "G.Awake"), 0);
    // The only frame runs during the first of the two activations, which accounts for one Start
    // against two OnEnable calls.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "G.Start"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "G.OnEnable"), 2);
}

TEST_F(LifecycleTest, AChildUnderAnInactiveParentWaitsForItsActivation) {
    auto& parent = GameObject::Create("P");
    auto& child = Make("C", &parent.GetTransform());
    log.Take();
    parent.SetActive(false);
    // The parent is already inactive, so this changes only the child's own flag.
    child.SetActive(false);
    log.Take();

    parent.SetActive(true);  // the child stays inactive itself
    EXPECT_THAT(log.Take(), IsEmpty());
    // Awake already ran when the child was made, so only OnEnable is left to come.
    child.SetActive(true);
    EXPECT_THAT(log.Take(), ElementsAre("C.OnEnable"));
}

TEST_F(LifecycleTest, ADisabledComponentAwakesButStartsOnlyOnceEnabled) {
    auto& object = GameObject::Create("A");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>();
    // Set before the component has awoken. The activation then brings Awake but holds back
    // OnEnable and Start.
    recorder.SetEnabled(false);
    object.SetActive(true);
    EXPECT_THAT(log.Take(), ElementsAre("A.Awake"));
    engine.RunFrame();
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_FALSE(recorder.IsActiveAndEnabled());

    recorder.SetEnabled(true);
    EXPECT_THAT(log.Take(), ElementsAre("A.OnEnable"));
    engine.RunFrame();
    EXPECT_THAT(log.Take(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, AComponentDisabledBeforeItsFirstFrameNeverStartsUntilEnabledAgain) {
    // The chain leads back to object A and adds a second recorder to it, so the enabled first one
    // keeps logging beside B.
    auto& recorder = Make("A").GetComponent<Recorder>()->GetGameObject().AddComponent<Recorder>();
    recorder.label = "B";
    // The component has had OnEnable but not yet Start, which waits for the first frame. Disabling
    // it in between must hold that Start back.
    recorder.SetEnabled(false);
    log.Take();
    engine.RunFrames(2);
    auto entries = log.Take();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "B.Start"), 0);
    recorder.SetEnabled(true);
    engine.RunFrame();
    entries = log.Take();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "B.Start"), 1);
}

// Makes a recorded object during its first Update.
class Spawner : public Component {
public:
    void Update() override {
        // Without the flag each frame would add another object and spoil the second expected
        // sequence.
        if (!spawned_) {
            spawned_ = true;
            GameObject::Create("New").AddComponent<Recorder>();
        }
    }

private:
    bool spawned_ = false;
};

TEST_F(LifecycleTest, AComponentEnabledDuringUpdateStartsBeforeTheLateUpdateAndUpdatesNextFrame) {
    GameObject::Create("S").AddComponent<Spawner>();
    engine.RunFrame();
    // New appears in the middle of the Update round, so it misses this frame's FixedUpdate and
    // Update, but its Start still runs ahead of LateUpdate.
    EXPECT_THAT(log.Take(), ElementsAre("New.Awake", "New.OnEnable", "New.Start", "New.LateUpdate"));
    engine.RunFrame();
    EXPECT_THAT(log.Take(), ElementsAre("New.FixedUpdate", "New.Update", "New.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAtTheEndOfTheFrameAndTheirHandlesReportIt) {
    auto& parent = Make("P");
    auto& child = Make("C", &parent.GetTransform());
    auto& grandchild = Make("G", &child.GetTransform());
    auto& sleeper = Make("S", &parent.GetTransform());
    // S has awoken and is disabled now, so on destruction it gets OnDestroy without a further
    // OnDisable.
    sleeper.SetActive(false);
    auto& neverActive = GameObject::Create("N", &parent.GetTransform());
    // Switched off before the recorder is added, so that recorder never awakes and N must not show
    // up in the log at all.
    neverActive.SetActive(false);
    neverActive.AddComponent<Recorder>();
    const Ref<GameObject> childRef = &child;
    const Ref<Recorder> grandchildRecorder = grandchild.GetComponent<Recorder>();
    engine.RunFrame();
    log.Take();

    Object::Destroy(&parent);
    Object::Destroy(&parent);  // harmless
    EXPECT_TRUE(parent.IsDestroyPending());
    // Until the frame ends the children are fully alive, even though their parent's destruction is
    // pending.
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(child.IsDestroyed());

    engine.frames.loop.RunFrame(0.02f);
    // Every OnDisable (of those enabled), then every OnDestroy (of those that awoke), parent first.
    EXPECT_THAT(log.Take(), ElementsAre("P.FixedUpdate", "C.FixedUpdate", "G.FixedUpdate", "P.Update",
                                        "C.Update", "G.Update", "P.LateUpdate", "C.LateUpdate",
                                        "G.LateUpdate", "P.OnDisable", "C.OnDisable", "G.OnDisable",
                                        "P.OnDestroy", "C.OnDestroy", "G.OnDestroy", "S.OnDestroy"));
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(childRef.IsDestroyed());
    EXPECT_EQ(grandchildRecorder.Get(), nullptr);
    // Following a dead handle throws, where Get returns null.
    EXPECT_THROW((void)grandchildRecorder->Name(), NullReferenceException);
    EXPECT_EQ(engine.runtime.GetSceneManager().GetActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    auto& object = Make("A");
    auto& second = object.AddComponent<Recorder>();
    second.label = "B";
    engine.RunFrame();
    log.Take();
    Object::Destroy(&second);
    engine.RunFrame();
    const auto entries = log.Take();
    // The frame's update entries of A and B come first, so only the last two entries are compared.
    EXPECT_THAT(std::vector<std::string>(entries.end() - 2, entries.end()),
                ElementsAre("B.OnDisable", "B.OnDestroy"));
    // The two that remain are the transform and the first recorder.
    EXPECT_EQ(object.ComponentCount(), 2u);
    EXPECT_FALSE(object.IsDestroyed());
}

TEST_F(LifecycleTest, ATransformCannotBeDestroyedOrDisabled) {
    LogCapture capture;
    auto& object = GameObject::Create("A");
    // Refused with a log line instead of an exception, whereas disabling the transform below
    // throws.
    Object::Destroy(&object.GetTransform());
    engine.RunFrame();
    EXPECT_FALSE(object.GetTransform().IsDestroyed());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_THAT(capture.Lines()[0], ::testing::HasSubstr("Can't destroy Transform component"));
    EXPECT_THROW(object.GetTransform().SetEnabled(false), InvalidOperationException);
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    // Created before A, so its exception comes while A's Update is still due in the same round.
    GameObject::Create("T").AddComponent<Thrower>();
    Make("A");
    log.Take();
    engine.RunFrame();
    EXPECT_THAT(log.Take(), ElementsAre("A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
    // One frame means one throw and one line. The check also guards the access to the first line
    // that follows.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_THAT(capture.Lines()[0], ::testing::HasSubstr("boom"));
}

// Destroys its own object at once from its Update.
class SelfDestroyer : public Component {
public:
    void Update() override {
        Object::DestroyImmediate(&GetGameObject());
        // Still safe to touch until the frame ends.
        touched = IsDestroyed();
    }
    // Written after the object has been destroyed, so the store itself needs the component's
    // memory to be still there.
    bool touched = false;
};

TEST_F(LifecycleTest, DestroyImmediateFromInsideAnUpdateIsSafeAndSkipsWhatIsGone) {
    auto& doomed = GameObject::Create("D");
    auto& destroyer = doomed.AddComponent<SelfDestroyer>();
    // Sits behind the destroyer on the same object, so its Update is still due when the object
    // goes and has to be skipped.
    doomed.AddComponent<Recorder>();
    Make("A");
    const Ref<SelfDestroyer> ref = &destroyer;
    log.Take();
    engine.RunFrame();
    // D.Update and D.LateUpdate are absent, and D's OnDisable and OnDestroy come before A.Update,
    // because the destruction happens inside the Update round and not at the end of the frame.
    EXPECT_THAT(log.Take(), ElementsAre("D.Start", "A.Start", "D.FixedUpdate", "A.FixedUpdate", "D.OnDisable",
                                        "D.OnDestroy", "A.Update", "A.LateUpdate"));
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Kestrel::Engine
