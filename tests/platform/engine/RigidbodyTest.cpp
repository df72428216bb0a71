/*
 * Drives physics bodies and splines through a running engine and compares positions, velocities
 * and trigger callbacks with values worked out by hand. Each frame is one fixed step of 0.02 s,
 * which turns a time in seconds into a known number of steps. The body tests build their objects
 * with the fixture's helpers, run frames and read the state; the spline tests use the fixture for
 * its engine and clock.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/splines/Spline.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Testing::Recorder;
using Testing::RecorderLog;

// Frames of one fixed step each.
struct RigidbodyTest : ::testing::Test {
    Kestrel::Testing::EngineHarness engine{{}, 0.02f};

    // The box is one unit on each side, so a crate lying flat on a surface has its centre half a
    // unit above it.
    Rigidbody& Crate(const char* name, Vector3 position, Transform* parent = nullptr) {
        auto& object = GameObject::Create(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        return object.AddComponent<Rigidbody>();
    }
    static BoxCollider& Floor(Vector3 center, Vector3 size) {
        auto& box = GameObject::Create("Floor").AddComponent<BoxCollider>();
        box.GetTransform().SetPosition(center);
        box.SetSize(size);
        return box;
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s gives 25 frames and 3 s gives
    // 150, even if the float division lands just below the whole number.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }
};

TEST_F(RigidbodyTest, TheFixedStepMovesABodyByGravityAndImpulsesUnlessItIsKinematic) {
    struct Case {
        const char* name;
        bool kinematic;
        bool gravity;
        Vector3 impulse;
        Vector3 after;  // where it is after one second
    };
    // Velocity first, then position, every 0.02 s: 50 steps of gravity fall 9.81 × 0.02² × 50 × 51 / 2.
    const float fall = -9.81f * 0.0004f * 1275.0f;
    // fall is about -5.003. The continuous formula would give -4.905, which the tolerance of 0.02
    // tells apart, so the order of the two updates is pinned as well.
    const Case cases[] = {
        {"it falls under gravity", false, true, {}, {0, fall, 0}},
        {"without gravity it keeps still", false, false, {}, {0, 0, 0}},
        {"an impulse over the mass of 2 is its velocity", false, false, {2, 0, 1}, {1, 0, 0.5f}},
        {"a kinematic body stays where it is put", true, true, {2, 0, 0}, {0, 0, 0}},
    };
    // Each case starts 10 further along x and destroys its body at the end, so no case can touch
    // another. The start is subtracted again before comparing.
    float x = 0;
    for (const auto& c : cases) {
        Rigidbody& body = Crate(c.name, {x, 0, 0});
        body.SetMass(2);
        body.SetIsKinematic(c.kinematic);
        body.SetUseGravity(c.gravity);
        body.AddForce(c.impulse, ForceMode::Impulse);
        RunSeconds(1);
        const Vector3 moved = body.GetTransform().Position() - Vector3{x, 0, 0};
        EXPECT_NEAR(moved.x, c.after.x, 0.02f) << c.name;
        EXPECT_NEAR(moved.y, c.after.y, 0.02f) << c.name;
        EXPECT_NEAR(moved.z, c.after.z, 0.02f) << c.name;
        Object::DestroyImmediate(&body.GetGameObject());
        x += 10;
    }
    // Zero is refused, since an impulse is divided by the mass.
    EXPECT_THROW(Crate("massless", {}).SetMass(0), Kestrel::ArgumentOutOfRangeException);
}

TEST_F(RigidbodyTest, ABodyRestsOnSolidCollidersAndFallsThroughTriggersAndIgnoredLayers) {
    // The top of this slab is at y = 0: the centre at -0.5 plus half the height of 1. It reaches
    // from -5 to 5 in x and z.
    Floor({0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& resting = Crate("resting", {0, 3, 0});
    resting.SetVelocity({2, 0, 0});
    Rigidbody& spinning = Crate("spinning", {3, 3, 3});
    spinning.AddTorque({100, 0, 0}, ForceMode::Impulse);
    // No frame has run yet, so the limit already holds when AddTorque returns.
    EXPECT_FLOAT_EQ(spinning.AngularVelocity().Magnitude(), Rigidbody::DefaultMaxAngularVelocity);

    // The slabs are 10 wide and 20 apart, so a crate over one of them cannot end up on the next.
    Floor({20, -0.5f, 0}, {10, 1, 10}).SetIsTrigger(true);
    Rigidbody& throughTrigger = Crate("through a trigger", {20, 3, 0});
    auto& ignoredFloor = Floor({40, -0.5f, 0}, {10, 1, 10});
    ignoredFloor.GetGameObject().SetLayer(8);
    // This switches off the pair of layers 0 and 8 for the scene; the floor alone was moved to
    // layer 8.
    engine.runtime.GetPhysicsScene().IgnoreLayerCollision(0, 8, true);
    Rigidbody& throughLayer = Crate("through an ignored layer", {40, 3, 0});
    Rigidbody& noCollisions = Crate("without collisions", {-3, 3, -3});
    noCollisions.SetDetectCollisions(false);

    RunSeconds(3);
    EXPECT_NEAR(resting.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(resting.Velocity().y, 0.0f, 0.2f);
    EXPECT_LT(resting.Velocity().Magnitude(), 0.1f);          // ground friction stopped the slide
    EXPECT_GT(resting.GetTransform().Position().x, 0.05f);     // after it slid a little
    EXPECT_LT(spinning.AngularVelocity().Magnitude(), 0.1f);  // and the spin
    // Lying flat puts the centre at 0.5, so a value below 0.4 would mean that the crate sank into
    // the floor.
    EXPECT_GT(spinning.GetTransform().Position().y, 0.4f);
    // Free fall over 150 steps covers about 44 units, from 3 down to about -41, so -10 leaves
    // plenty of room.
    for (const Rigidbody* body : {&throughTrigger, &throughLayer, &noCollisions}) {
        EXPECT_LT(body->GetTransform().Position().y, -10.0f) << body->Name();
    }
}

TEST_F(RigidbodyTest, ABodyInAHierarchyIsATriggerSideOfItsOwnAndItsObjectHearsItsColliders) {
    RecorderLog log;
    // A zone and a body under one root: without the body they would never touch.
    auto& root = GameObject::Create("root");
    auto& zone = GameObject::Create("zone", &root.GetTransform());
    auto& zoneTrigger = zone.AddComponent<SphereCollider>();
    zoneTrigger.SetIsTrigger(true);
    zoneTrigger.SetRadius(2);
    // At x = 5 the box begins at 4.5, well outside the zone's radius of 2.
    Rigidbody& body = Crate("crate", {5, 0, 0}, &root.GetTransform());
    // Without gravity the crate stays where the test puts it, so contacts change only when the
    // test changes something.
    body.SetUseGravity(false);
    body.GetGameObject().AddComponent<Recorder>();
    auto& part = GameObject::Create("part", &body.GetTransform());
    part.AddComponent<Recorder>();
    auto& partTrigger = part.AddComponent<SphereCollider>();
    partTrigger.SetIsTrigger(true);
    partTrigger.SetRadius(0.5f);
    // This frame lets the new objects go through their first callbacks, which are then thrown
    // away.
    engine.RunFrame();
    log.Take();

    const auto triggers = [&] { return log.TakeTriggers(); };
    // The box now spans 0.5 to 1.5 in x, inside the zone. The list below has no entry between the
    // box and the part's sphere, although they overlap too: they belong to the same body.
    body.GetTransform().SetPosition({1, 0, 0});
    engine.RunFrame();
    // The crate's box and its part's sphere both touch the zone; the part's contact reaches the crate too.
    EXPECT_THAT(triggers(), UnorderedElementsAre("crate.Enter:zone", "part.Enter:zone", "crate.Enter:zone"));

    // Contacts end without any movement here, and each Enter from before gets its Exit.
    body.SetDetectCollisions(false);
    engine.RunFrame();
    EXPECT_THAT(triggers(), UnorderedElementsAre("crate.Exit:zone", "part.Exit:zone", "crate.Exit:zone"));
    // One more frame shows that the exits are reported once and not repeated.
    engine.RunFrame();
    EXPECT_THAT(triggers(), IsEmpty());
}

// --- Splines -----------------------------------------------------------------------------------

TEST_F(RigidbodyTest, ASplinePassesThroughItsKnotsInItsObjectsSpace) {
    auto& spline = GameObject::Create("Spline").AddComponent<SplineContainer>();
    spline.GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(spline.EvaluatePosition(0.5f), Vector3(10, 0, 0));  // no knots: the object's place
    spline.SetKnots({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
    struct Case {
        float t;
        Vector3 at;
    };
    // Two stretches of 4: each knot sits at its share of t; t is clamped to 0..1.
    const Case cases[] = {{-1, {10, 0, 0}}, {0, {10, 0, 0}}, {0.5f, {14, 0, 0}}, {1, {14, 0, 4}}, {2, {14, 0, 4}}};
    for (const auto& c : cases) {
        const Vector3 at = spline.EvaluatePosition(c.t);
        EXPECT_NEAR((at - c.at).Magnitude(), 0.0f, 1e-4f) << c.t;
    }
    // Between knots it bends smoothly: a quarter of the way lies near the first stretch, past its middle.
    const Vector3 quarter = spline.EvaluateLocalPosition(0.25f);
    // A quarter of the whole length of 8 is 2; the tolerance of 0.5 leaves room for the bend.
    EXPECT_NEAR(quarter.x, 2.0f, 0.5f);
    EXPECT_NEAR(quarter.z, 0.0f, 0.5f);
    // Knots all on one spot.
    spline.SetKnots({{1, 1, 1}, {1, 1, 1}});
    // The exact comparison also rules out NaN, which dividing by the zero distance between the
    // knots would give.
    EXPECT_EQ(spline.EvaluateLocalPosition(0.3f), Vector3(1, 1, 1));
}

TEST_F(RigidbodyTest, ASplineAnimatorRidesOnceForItsDurationAndRestarts) {
    auto& spline = GameObject::Create("Spline").AddComponent<SplineContainer>();
    spline.SetKnots({{0, 0, 0}, {10, 0, 0}});
    auto& rider = GameObject::Create("Rider");
    // Kept inactive during setup, so that playing on awake finds the container and the duration in
    // place.
    rider.SetActive(false);
    auto& animate = rider.AddComponent<SplineAnimate>();
    animate.SetContainer(&spline);
    animate.SetDuration(2);
    rider.SetActive(true);  // plays on awake
    EXPECT_TRUE(animate.IsPlaying());
    RunSeconds(1);
    EXPECT_NEAR(animate.ElapsedTime(), 1.0f, 0.03f);
    EXPECT_NEAR(animate.NormalizedTime(), 0.5f, 0.02f);
    EXPECT_NEAR(rider.GetTransform().Position().x, 5.0f, 0.2f);
    // That makes three seconds for a ride of two: the time stops at the duration and the rider
    // stays on the last knot.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(animate.NormalizedTime(), 1.0f);
    EXPECT_FLOAT_EQ(animate.ElapsedTime(), 2.0f);
    EXPECT_FALSE(animate.IsPlaying());
    EXPECT_NEAR(rider.GetTransform().Position().x, 10.0f, 1e-4f);

    animate.Restart(false);
    // No frame ran in between, so Restart itself puts the rider back at the start.
    EXPECT_EQ(rider.GetTransform().Position(), Vector3(0, 0, 0));
    RunSeconds(0.5f);
    EXPECT_EQ(animate.ElapsedTime(), 0.0f);  // restarted without auto-play: it waits
    animate.Restart(true);
    RunSeconds(0.5f);
    // Half a second of a two-second ride is a quarter; the tolerance of 0.02 is worth two frames.
    EXPECT_NEAR(animate.NormalizedTime(), 0.25f, 0.02f);

    // A ride of no time is over at once, never a division by zero.
    animate.SetDuration(0);
    animate.Restart(true);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(animate.NormalizedTime(), 1.0f);
    EXPECT_NEAR(rider.GetTransform().Position().x, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace Kestrel::Engine
