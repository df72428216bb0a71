/*
 * Checks the engine's math types against values worked out by hand, one small group of behaviours
 * per test. Float results are compared within a tolerance, while exact comparison is kept for
 * results that must land on a precise value, such as a clamp, a fallback for degenerate input or a
 * rounding rule. The tests share no objects of their own, but Random keeps its state behind static
 * calls, so the random test seeds it before drawing.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {
namespace {

// Compares per axis, so a failure shows which component is off while still printing both whole
// vectors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

TEST(QuaternionTest, EulerAnglesTurnTheWayTheEngineDoesAndApplyZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The two-angle rows tell the orders apart. With {90, 90, 0}, pitching first takes forward to
    // down, which the yaw then leaves alone; yawing first would give right, which the pitch leaves
    // alone.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},   // yaw right
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},    // pitch down
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},        // roll
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},   // x before y
        {{0, 90, 90}, Vector3::Up(), Vector3::Forward()},     // z before y
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // z before x
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
    };
    for (const auto& c : cases) {
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionTest, EulerAnglesComeBackInZeroTo360AndDescribeTheSameRotation) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    // Each angle comes back wrapped by whole turns: -30 becomes 330 and 400 becomes 40.
    const Case cases[] = {
        {{30, 60, 10}, {30, 60, 10}},
        {{-30, 400, 10}, {330, 40, 10}},
        {{0, 0, -45}, {0, 0, 315}},
        {{10, 200, 350}, {10, 200, 350}},
        // Beyond 90 degrees of pitch the same rotation has a shorter name.
        {{100, 0, 0}, {80, 180, 180}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        ExpectNear(q.EulerAngles(), c.expected, 2e-3f);
        // Several angle triples can name one rotation, so the round trip is judged by the angle
        // between the rotations and not by their numbers.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q), 0.01f);
    }
    // Straight down: yaw and roll turn about one axis; the rotation survives the round trip.
    const Quaternion gimbal = Quaternion::Euler(90, 30, 20);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(gimbal.EulerAngles()), gimbal), 0.01f);
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpInItsPlane) {
    // The direction need not be of unit length. {1, 0, 1} lies halfway between forward and right,
    // hence the yaw of 45 below.
    const Quaternion q = Quaternion::LookRotation({1, 0, 1}, Vector3::Up());
    ExpectNear(q * Vector3::Forward(), Vector3{1, 0, 1}.Normalized());
    ExpectNear(q * Vector3::Up(), Vector3::Up());
    ExpectNear(q.EulerAngles(), {0, 45, 0}, 1e-3f);

    // A zero direction gives nothing to look along and falls back to the identity. For a look
    // straight up only the forward axis is checked, since the roll about it is a matter of choice.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
}

TEST(QuaternionTest, InterpolationAndAnglesBetweenRotations) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, a), 0, 1e-6f);
    ExpectNear(Quaternion::Slerp(a, b, 0.5f).EulerAngles(), {0, 45, 0}, 1e-3f);
    ExpectNear(Quaternion::Lerp(a, b, 2.0f).EulerAngles(), {0, 90, 0}, 1e-3f);  // t clamped
    // The step is in degrees: 30 of the 90 are covered. A step of 120 is more than what remains,
    // so the result stops at b and does not turn past it.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30, 1e-3f);
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 120), b);
    // The same rotation with every sign flipped: no angle between them, yet == compares the
    // components' dot product as the engine does, so they are not equal.
    const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NE(negated, b);
    EXPECT_NEAR(Quaternion::Angle(b, negated), 0, 1e-3f);
    // Opposite vectors have a zero cross product, so it cannot supply the axis of the half turn.
    // Any perpendicular axis will do, and only the turned vector is checked.
    ExpectNear(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(),
               Vector3::Back());
}

TEST(MatrixTest, TrsAndItsInverseUndoEachOther) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3});
    const Matrix4x4 identity = m * m.Inverse();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(identity(row, column), row == column ? 1.0f : 0.0f, 1e-5f);
        }
    }
    const Vector3 p{0.5f, -1, 2};
    // Scale acts first, then rotation, then translation: {0.5, -1, 2} times {2, 0.5, 3} is {1,
    // -0.5, 6}, which is rotated and then moved by {1, 2, 3}.
    ExpectNear(m.MultiplyPoint3x4(p),
               Vector3{1, 2, 3} + Quaternion::Euler(10, 20, 30) * Vector3{1, -0.5f, 6});
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // A scale of zero on one axis flattens space and cannot be undone; the result is the zero
    // matrix, not infinities or NaN.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4::Zero());
}

TEST(MathfTest, ApproximatelyIsRelativeWithAFloorNearZero) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    // Around 1e6 a gap of 0.5 is 5e-7 of the value and passes, while 1e-5 of the value around 1
    // fails. At zero the floor takes over: the smallest float passes, but a gap of exactly 8 *
    // Epsilon is already too large.
    const Case cases[] = {
        {1.0f, 1.0000001f, true}, {1.0f, 1.00001f, false},           {1e6f, 1e6f + 0.5f, true},
        {0.0f, 1e-45f, true},     {0.0f, 8 * Mathf::Epsilon, false}, {0.0f, 1e-30f, false},
        {-2.0f, -2.0f, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
    }
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Half of Epsilon rounds to zero, so it is the smallest float above zero and not
    // std::numeric_limits<float>::epsilon(), the gap between 1 and the next float.
    EXPECT_EQ(Mathf::Epsilon / 2, 0.0f);
}

TEST(MathfTest, ScalarHelpersFollowTheEngine) {
    // Ties go to the even neighbour, unlike std::round, which would give 3 for 2.5 and -3 for
    // -2.5.
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // An empty range yields 0 where the plain formula would divide by zero.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 3), 0.0f);
    // The shortest way from 350 to 10 crosses 360, so it is +20 and not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20, 1e-4f);
    // Repeat wraps negatives up into the range, where std::fmod(-1, 3) would stay at -1. PingPong
    // turns back at 3, so 4 comes out as 2.
    EXPECT_NEAR(Mathf::Repeat(-1, 3), 2, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(4, 3), 2, 1e-6f);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndKeepsItsVelocity) {
    float velocity = 0;
    float value = 0;
    float previous = 0;
    for (int i = 0; i < 120; ++i) {
        // SmoothDamp reads and updates velocity through the reference, so the same variable must
        // be passed on each step. The loop covers two seconds of 1/60 steps, several times the
        // smooth time of 0.3.
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 0.01f);
    EXPECT_GE(velocity, 0);

    // A speed limit caps the change per step.
    velocity = 0;
    // At most 5 units per second over a step of 0.1 seconds allows a move of 0.5, however far away
    // the target is.
    const float limited = Mathf::SmoothDamp(0, 100, velocity, 1, 5, 0.1f);
    EXPECT_LE(limited, 0.5f + 1e-4f);

    // Overshoot clamps to the target and stops.
    velocity = 50;
    // Only 0.1 is left to go, but the speed is 50 and the step half a second long. The value lands
    // exactly on 10 and the velocity is cleared, so a later step does not carry it past.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, velocity, 0.1f, Mathf::Infinity, 0.5f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    Vector3 velocity3;
    Vector3 position;
    for (int i = 0; i < 120; ++i) {
        position = Vector3::SmoothDamp(position, {3, 0, 4}, velocity3, 0.2f, Mathf::Infinity, 1.0f / 60);
    }
    ExpectNear(position, {3, 0, 4}, 1e-3f);
}

TEST(VectorTest, EngineSemanticsOfLengthsAnglesAndEquality) {
    // A vector this short has no dependable direction and normalises to zero.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    // The == operator allows a small difference, whereas Equals compares the components exactly.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3).Equals(Vector3(1, 2, 3.000001f)));
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90, 1e-4f);
    ExpectNear(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The last argument limits the change in length. At 0 the result keeps length 2 although the
    // target has length 1; only the direction turns, by 45 degrees.
    ExpectNear(Vector3::RotateTowards(Vector3::Forward() * 2, Vector3::Right(), Mathf::PI / 4, 0),
               Vector3{1, 0, 1}.Normalized() * 2);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90, 1e-4f);
}

TEST(BoundsTest, DistancesClosestPointsAndRays) {
    // The second argument is the full size, so the box runs from -1 to 1 on each axis.
    const Bounds box({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(box.SqrDistance({0.5f, 0, 0}), 0.0f);
    // The point is 2 beyond the face on x and 1 beyond on z, and within the box on y.
    EXPECT_NEAR(box.SqrDistance({3, 0, 2}), 4 + 1, 1e-5f);
    ExpectNear(box.ClosestPoint({3, 0.5f, -5}), {1, 0.5f, -1});
    float distance = 0;
    EXPECT_TRUE(box.IntersectRay(Ray({-5, 0, 0}, Vector3::Right()), distance));
    EXPECT_NEAR(distance, 4, 1e-5f);
    EXPECT_TRUE(box.IntersectRay(Ray({0, 0, 0}, Vector3::Right()), distance));
    EXPECT_NEAR(distance, -1, 1e-5f);  // from inside: where it entered, behind the origin
    EXPECT_FALSE(box.IntersectRay(Ray({-5, 3, 0}, Vector3::Right())));
    // The box lies wholly behind this origin, which is a miss, unlike the origin inside it above.
    EXPECT_FALSE(box.IntersectRay(Ray({5, 0, 0}, Vector3::Right())));
    Bounds grown = box;
    grown.Encapsulate(Vector3{3, 0, 0});
    ExpectNear(grown.Min(), {-1, -1, -1});
    ExpectNear(grown.Max(), {3, 1, 1});
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsWithTheirTangents) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(-1), 0, 1e-6f);  // clamped
    EXPECT_NEAR(linear.Evaluate(3), 4, 1e-6f);

    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // With flat tangents the segment is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);

    AnimationCurve shaped({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
    // h10 * out tangent adds 2 * 0.5^3 ... : 0.5 + 0.125 * 2
    EXPECT_NEAR(shaped.Evaluate(0.5f), 0.75f, 1e-6f);

    // An infinite tangent turns the segment into a step: it holds 1 right up to the next key,
    // whose own value applies from its exact time.
    AnimationCurve step({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5, 0, 0)});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);

    AnimationCurve looped = AnimationCurve::Linear(0, 0, 1, 1);
    looped.SetPostWrapMode(WrapMode::Loop);
    // A quarter past the end is 0.25 into the second pass when looping, but 0.25 back from the
    // end, 0.75, when it reverses.
    EXPECT_NEAR(looped.Evaluate(1.25f), 0.25f, 1e-5f);
    looped.SetPostWrapMode(WrapMode::PingPong);
    EXPECT_NEAR(looped.Evaluate(1.25f), 0.75f, 1e-5f);

    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-3), 7.0f);

    AnimationCurve keyed;
    // AddKey returns the index in time order, so the key at 0 goes in front of the one at 1 and
    // also gets index 0. A second key at time 1 is refused with -1 and the stored value stays.
    EXPECT_EQ(keyed.AddKey(1, 1), 0);
    EXPECT_EQ(keyed.AddKey(0, 0), 0);
    EXPECT_EQ(keyed.AddKey(1, 3), -1);
    EXPECT_EQ(keyed.Keys().back().value, 1.0f);
}

TEST(RandomTest, SeededDrawsRepeatAndStayInTheirRanges) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(Random::Range(0, 1000));
    }
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), first[static_cast<std::size_t>(i)]);
    }

    std::set<int> seen;
    bool sawZero = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::Range(0, 5);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 5);
        seen.insert(value);
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        const float v = Random::Value();
        // True once a draw falls below 0.01, not only at exactly zero. Missing that in 2000
        // uniform draws has a chance of about two in a billion.
        sawZero = sawZero || v < 0.01f;
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-6f);
        const Quaternion q = Random::RotationUniform();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
        const Vector3 euler = q.EulerAngles();
        EXPECT_GE(std::min({euler.x, euler.y, euler.z}), 0.0f);
        EXPECT_LT(std::max({euler.x, euler.y, euler.z}), 360.0f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(sawZero);
    EXPECT_EQ(Random::Range(7, 7), 7);
    for (int i = 0; i < 200; ++i) {
        // With the bounds reversed the first is still included and the second still excluded: 10
        // down to 1.
        const int reversed = Random::Range(10, 0);
        EXPECT_GT(reversed, 0);
        EXPECT_LE(reversed, 10);
    }
    const Random::State state = Random::GetState();
    // The wide range makes it very unlikely that the two draws match by chance without the state
    // having been restored.
    const int next = Random::Range(0, 1 << 30);
    Random::SetState(state);
    EXPECT_EQ(Random::Range(0, 1 << 30), next);
}

}  // namespace
}  // namespace Kestrel::Engine
