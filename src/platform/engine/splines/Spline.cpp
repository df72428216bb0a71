/*
 * Evaluates a smooth curve through a list of knots and moves an object along it over time.
 * SplineContainer keeps running lengths beside its knots, which turn a normalized t into a stretch
 * and a fraction of it. SplineAnimate advances its elapsed time in Update, and Place turns that
 * into t and sets the object's world position.
 */
#include "platform/engine/splines/Spline.h"

#include <algorithm>

#include "platform/engine/math/Mathf.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

SplineContainer::SplineContainer() {
    DropAllMessages();
}

void SplineContainer::DeclareFields(FieldList<SplineContainer>& fields) {
    // Reading and copying both go through SetKnots, because storing the knots directly would leave
    // lengths_ out of step.
    fields.Add(
        "knots",
        [](SplineContainer& spline, const FieldValue& value) {
            std::vector<Vector3> knots;
            value.Read(knots);
            spline.SetKnots(std::move(knots));
        },
        [](const SplineContainer& from, SplineContainer& to, const CopyMap&) { to.SetKnots(from.knots_); });
}

void SplineContainer::SetKnots(std::vector<Vector3> knots) {
    knots_ = std::move(knots);
    Measure();
}

// Keeps lengths_ the same size as knots_, which the evaluation relies on. Knots at x 0, 3 and 7
// give 0, 3 and 7.
void SplineContainer::Measure() {
    lengths_.assign(knots_.size(), 0.0f);
    for (std::size_t i = 1; i < knots_.size(); ++i) {
        lengths_[i] = lengths_[i - 1] + Vector3::Distance(knots_[i - 1], knots_[i]);
    }
}

Vector3 SplineContainer::EvaluateLocalPosition(float t) const {
    if (knots_.empty()) {
        return {};
    }
    const std::size_t last = knots_.size() - 1;
    if (last == 0) {
        return knots_[0];
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // The stretch that holds t, and how far along it; knots on one spot share t evenly.
    const float total = lengths_[last];
    std::size_t segment = 0;
    float u = 0;
    // With all knots practically on one spot there is no length to divide by. For four knots, t
    // 0.5 gives 1.5, so segment 1 and u 0.5; t 1 gives 3, which is held to segment 2 with u 1.
    if (total <= 1e-6f) {
        const float scaled = t * static_cast<float>(last);
        segment = std::min(static_cast<std::size_t>(scaled), last - 1);
        u = scaled - static_cast<float>(segment);
    } else {
        const float at = t * total;
        // For lengths 0, 3, 7 and t 0.5, at is 3.5: the first greater length has index 2, so the
        // segment is 1 and u is 0.5 / 4 = 0.125. At t 1 the search runs off the end and the clamp
        // brings it back to the last stretch.
        segment = static_cast<std::size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), at) - lengths_.begin());
        segment = std::clamp<std::size_t>(segment, 1, last) - 1;
        const float length = lengths_[segment + 1] - lengths_[segment];
        u = length > 1e-6f ? (at - lengths_[segment]) / length : 0.0f;
    }
    u = std::clamp(u, 0.0f, 1.0f);
    const Vector3 p1 = knots_[segment];
    const Vector3 p2 = knots_[segment + 1];
    // Mirrored neighbours at the ends keep the first and last stretches straight.
    const Vector3 p0 = segment > 0 ? knots_[segment - 1] : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 <= last ? knots_[segment + 2] : p2 * 2.0f - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // The Catmull-Rom polynomial yields p1 at u 0 and p2 at u 1. With just two knots the mirrored
    // neighbours cancel the u2 and u3 terms, leaving a straight line.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 SplineContainer::EvaluatePosition(float t) const {
    return GetTransform().TransformPoint(EvaluateLocalPosition(t));
}

void SplineAnimate::DeclareFields(FieldList<SplineAnimate>& fields) {
    fields.Add("container", &SplineAnimate::container_)
        .Add("duration", &SplineAnimate::duration_)
        .Add("playOnAwake", &SplineAnimate::playOnAwake_);
}

void SplineAnimate::SetDuration(float seconds) {
    duration_ = std::max(seconds, 0.0f);
    // Shortening a ride from 5 to 2 seconds at second 4 puts it at its end, 2.
    elapsed_ = std::min(elapsed_, duration_);
}

float SplineAnimate::NormalizedTime() const {
    if (duration_ <= 0) {
        return begun_ ? 1.0f : 0.0f;
    }
    return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
}

void SplineAnimate::Restart(bool autoPlay) {
    elapsed_ = 0;
    // Set before Place, which reads it through NormalizedTime: a zero duration then lands on the
    // end of the spline.
    begun_ = true;
    playing_ = autoPlay;
    Place();
}

void SplineAnimate::Awake() {
    if (playOnAwake_) {
        Restart(true);
    }
}

void SplineAnimate::Update() {
    if (!playing_) {
        return;
    }
    elapsed_ = std::min(elapsed_ + CurrentDeltaTime(), duration_);
    if (elapsed_ >= duration_) {
        playing_ = false;
    }
    // Also runs on the frame that stops the ride, so the object lands exactly on the end. Without
    // a container it stays put while time still advances.
    Place();
}

void SplineAnimate::Place() {
    if (const SplineContainer* spline = container_.Get()) {
        GetTransform().SetPosition(spline->EvaluatePosition(NormalizedTime()));
    }
}

}  // namespace Kestrel::Engine
