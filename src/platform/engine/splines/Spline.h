#pragma once

#include <vector>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {

template <class T>
class FieldList;

// A smooth path through its knots (points in its object's local space): a Catmull-Rom curve that
// passes through every knot, its ends held straight. A normalized t of 0..1 runs from the first knot
// to the last, each stretch between two knots taking the share of t that its straight length has of
// the whole, so a steady t moves at a nearly steady speed.
class SplineContainer final : public Component {
public:
    SplineContainer();

    // "knots" (a list of points).
    static void DeclareFields(FieldList<SplineContainer>& fields);

    const std::vector<Vector3>& Knots() const { return knots_; }
    void SetKnots(std::vector<Vector3> knots);

    // Local and world positions at t (clamped to 0..1); the object's own position when there are no
    // knots.
    Vector3 EvaluateLocalPosition(float t) const;
    Vector3 EvaluatePosition(float t) const;

private:
    void Measure();

    std::vector<Vector3> knots_;
    // The running straight length up to each knot.
    std::vector<float> lengths_;
};

// Moves its object along a spline: `duration` seconds from t 0 to t 1, then it stops at the end.
// While it plays it puts the object at the spline's world position every frame; with `playOnAwake`
// it starts when its object first wakes.
class SplineAnimate final : public Component {
public:
    // "container", "duration", "playOnAwake".
    static void DeclareFields(FieldList<SplineAnimate>& fields);

    SplineContainer* Container() const { return container_.Get(); }
    void SetContainer(SplineContainer* container) { container_ = container; }
    float Duration() const { return duration_; }
    // Below 0 counts as 0: the ride is over at once.
    void SetDuration(float seconds);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Seconds since the start, at most the duration.
    float ElapsedTime() const { return elapsed_; }
    // Elapsed over duration, 0..1 (1 for a zero duration once started).
    float NormalizedTime() const;
    bool IsPlaying() const { return playing_; }

    void Play() { playing_ = true; }
    void Pause() { playing_ = false; }
    // Back to the start and placed there; plays on when `autoPlay`.
    void Restart(bool autoPlay);

private:
    void Awake() override;
    void Update() override;
    void Place();

    Ref<SplineContainer> container_;
    float duration_ = 1.0f;
    bool playOnAwake_ = true;
    float elapsed_ = 0;
    bool begun_ = false;
    bool playing_ = false;
};

}  // namespace Kestrel::Engine
