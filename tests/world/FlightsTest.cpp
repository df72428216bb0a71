/*
 * Checks how a flight carries an object along a bent path, from the curve arithmetic up to
 * settings read from a template. The first tests use Spline alone: they build a path, then sample
 * it by progress. The fixture then flies a real object on an engine harness and steps time with
 * RunFrame, so position, scale, cancellation and the completion count can be checked between
 * frames. With quarter-second frames and a duration of 1, a flight takes four frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "world/utils/AnimationFollowComponent.h"
#include "world/utils/Spline.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;
using Utils::AnimationFollowComponent;
using Utils::Spline;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The peak of 1.0472 is 60 degrees in radians: with a multiplier of 1 the middle point rises by
// the bend angle itself. The default spline yields five points, so path[2] is the middle and
// path[4] the target.
TEST(SplineTest, TheDefaultBendPeaksHalfWayAndEndsOnTheTarget) {
    Spline spline;
    spline.verticalOffsetMultiplier = 1;
    std::vector<Vector3> path;
    spline.CreateCurve({0, 0, 0}, {4, 0, 0}, path, 0);
    ASSERT_EQ(path.size(), 5u);
    ExpectNear(path[2], {2, 1.0472f, 0});
    ExpectNear(path[4], {4, 0, 0}, 1e-5f);
    ExpectNear(spline.GetPointOnCurve(path, 0.5f), path[2]);
    // Five points make four segments, so progress 0.125 is 0.125 * 4 = 0.5 of a segment, midway
    // between the first two points.
    ExpectNear(spline.GetPointOnCurve(path, 0.125f), (path[0] + path[1]) * 0.5f);
    // Progress outside 0..1 (an overshooting ease) is held at the ends.
    ExpectNear(spline.GetPointOnCurve(path, 1.7f), path[4]);
    ExpectNear(spline.GetPointOnCurve(path, -0.2f), path[0]);
}

// The spline's own angle and the additive one are summed before the bound applies: 60 + 50 = 110
// is held at 90 degrees, which is 1.5708 radians, while 10 + 20 = 30 passes through as 0.5236.
TEST(SplineTest, BendAngleIsBoundedToAQuarterTurn) {
    struct Case {
        float angle;
        float additive;
        float peak;  // height of the middle point, multiplier 1
    };
    const Case cases[] = {{60, 50, 1.5707964f}, {-60, -50, -1.5707964f}, {60, -60, 0}, {10, 20, 0.5235988f}};
    for (const Case& c : cases) {
        Spline spline;
        spline.angle = c.angle;
        spline.verticalOffsetMultiplier = 1;
        std::vector<Vector3> path;
        spline.CreateCurve({0, 0, 0}, {0, 0, 4}, path, c.additive);
        EXPECT_NEAR(path[2].y, c.peak, 1e-5f) << c.angle << " + " << c.additive;
    }
}

TEST(SplineTest, TooFewStepsGiveTheStartAloneAndSampleAsZero) {
    Spline spline;
    spline.steps = 1;
    // The path starts with two stale points to show that CreateCurve replaces the content of the
    // vector instead of appending to it.
    std::vector<Vector3> path{{9, 9, 9}, {8, 8, 8}};
    spline.CreateCurve({1, 2, 3}, {4, 5, 6}, path, 0);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0], Vector3(1, 2, 3));
    // A lone point has no segment to interpolate in, and sampling answers zero, not that point.
    EXPECT_EQ(spline.GetPointOnCurve(path, 0.5f), Vector3::Zero());
}

// Carries a flight as a feature's settings would, so a file can author it.
class FlightHolder final : public Kestrel::Engine::Component {
public:
    AnimationFollowComponent flight;
    static void DeclareFields(Kestrel::Engine::FieldList<FlightHolder>& fields) {
        // The name given here is the key under "fields" in the template text of the last test; the
        // two have to match.
        fields.Add("flight", &FlightHolder::flight);
    }
};

class FollowTest : public ::testing::Test {
protected:
    // Registration has to come before a template naming "FlightHolder" is loaded. The multiplier
    // of 1 keeps the peak at the plain angle in radians, as in the spline tests.
    FollowTest() {
        Kestrel::Engine::ComponentRegistry::Global().Register<FlightHolder>("FlightHolder");
        follow.duration = 1;
        follow.spline->verticalOffsetMultiplier = 1;
        follow.OnTweenComplete = std::make_shared<Kestrel::Engine::EngineEvent<>>();
        follow.OnTweenComplete->AddListener([this] { ++completions; });
    }

    // Declaration order matters from here on: the tween manager is built on the harness's loop, so
    // the harness has to be constructed first and destroyed last.
    Kestrel::Testing::EngineHarness harness{{}, 0.25f};
    Kestrel::Tween::TweenManager manager{harness.frames.loop};
    GameObject& object = GameObject::Create("Resource");
    Transform& transform = object.GetTransform();
    AnimationFollowComponent follow;
    int completions = 0;
};

TEST_F(FollowTest, AFlightFollowsAMovingTargetAndCompletes) {
    auto& target = GameObject::Create("Counter").GetTransform();
    target.SetPosition({4, 0, 0});
    follow.shouldResetScale = true;
    follow.useScaling = true;
    follow.size = Kestrel::Engine::AnimationCurve::Linear(0, 2, 1, 3);
    auto flight = follow.Follow(transform, Vector3(0, 0, 0), target, {});
    harness.RunFrame();
    harness.RunFrame();  // half-way
    // Two frames of 0.25 are half of the duration, so the object is at the peak of the bend and
    // the size curve, running from 2 to 3, gives 2.5.
    ExpectNear(transform.Position(), {2, 1.0472f, 0});
    ExpectNear(transform.LocalScale(), Vector3::One() * 2.5f);
    // The end point is read again while flying: at progress 0.75 the object is at 0.75 * 8 = 6,
    // where the old target would have put it at 3.
    target.SetPosition({8, 0, 0});
    harness.RunFrame();
    EXPECT_NEAR(transform.Position().x, 6, 1e-4f);  // three quarters of the way to where it is now
    // The fourth frame ends the flight; the fifth shows that completion is not raised a second
    // time.
    harness.RunFrames(2);
    EXPECT_TRUE(flight.IsCompletedSuccessfully());
    ExpectNear(transform.Position(), {8, 0, 0});
    ExpectNear(transform.LocalScale(), Vector3::One());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(follow.IsFlying());
}

TEST_F(FollowTest, ACancelledFlightStopsWhereItIsUprightAndNeverCompletes) {
    follow.useRandomRotation = true;
    follow.useScaling = true;
    follow.size = Kestrel::Engine::AnimationCurve::Constant(0, 1, 0.3f);
    Kestrel::CancellationTokenSource cancel;
    auto flight = follow.MoveTo(transform, Vector3(0, 0, 0), Vector3(0, 0, 8), cancel.Token());
    harness.RunFrames(2);
    const Vector3 stoppedAt = transform.Position();
    // Cancelling takes effect within the call: the task is cancelled and the flight over before
    // another frame runs.
    cancel.Cancel();
    EXPECT_TRUE(flight.IsCanceled());
    EXPECT_FALSE(follow.IsFlying());
    // Four more frames would have carried an uncancelled flight past its end, so an unchanged
    // position proves that the tween is really stopped.
    harness.RunFrames(4);
    EXPECT_EQ(transform.Position(), stoppedAt);
    ExpectNear(transform.LocalScale(), Vector3::One());
    // The target rotation: upright, keeping the random start's heading (half-way there already).
    ExpectNear(transform.Up(), Vector3::Up(), 1e-4f);
    EXPECT_EQ(completions, 0);
}

TEST_F(FollowTest, ANewerFlightReplacesTheRunningOne) {
    auto first = follow.MoveTo(transform, Vector3(0, 0, 0), Vector3(4, 0, 0), {});
    harness.RunFrame();
    auto second = follow.MoveTo(transform, Vector3(0, 0, 0), Vector3(0, 0, 4), {});
    // Starting the second flight cancels the first at once, and the single completion counted at
    // the end belongs to the second.
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_TRUE(follow.IsFlying());
    harness.RunFrames(5);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    ExpectNear(transform.Position(), {0, 0, 4});
    EXPECT_EQ(completions, 1);
}

TEST_F(FollowTest, ReinitializeTakesSettingsSharingTheSpline) {
    AnimationFollowComponent view;
    // Null settings are accepted and leave a duration of zero.
    view.Reinitialize(nullptr);
    EXPECT_EQ(view.Duration(), 0);
    view.Reinitialize(&follow);
    EXPECT_EQ(view.Duration(), 1);
    // These compare pointers: the view holds the same spline and the same event, so a later change
    // to either is seen through both components.
    EXPECT_EQ(view.spline, follow.spline);
    EXPECT_EQ(view.OnTweenComplete, follow.OnTweenComplete);
}

TEST_F(FollowTest, FilesAuthorFlightsAndTooFewStepsWarnNamingFileAndField) {
    // The capture has to exist before the load, since the warning is raised while the template is
    // read.
    Kestrel::Testing::LogCapture log;
    auto& holder = *harness.runtime.GetTemplates()
                        .LoadFromText("Flights/Drop", R"({"root": {"name": "Drop", "components": [
        {"type": "FlightHolder", "fields": {"flight": {"duration": 0.4, "splineAngleDispersion": 15,
            "useScaling": true, "size": {"keys": [[0, 1], [1, 2]]},
            "spline": {"steps": 1, "angle": 30, "verticalOffsetMultiplier": 2}}}}]}})",
                                      "templates/Flights/Drop.json")
                        .Root()
                        .GetComponent<FlightHolder>();
    EXPECT_FLOAT_EQ(holder.flight.duration, 0.4f);
    EXPECT_TRUE(holder.flight.useScaling);
    // The warning does not correct the value: the single step stays as authored.
    EXPECT_EQ(holder.flight.spline->steps, 1);
    EXPECT_FLOAT_EQ(holder.flight.spline->angle, 30);
    EXPECT_FLOAT_EQ(holder.flight.size.Evaluate(1), 2);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "templates/Flights/Drop.json"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "steps"));
}

}  // namespace
}  // namespace Cobbleton::Testing
