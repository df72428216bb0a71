/*
 * Evaluates keyframed curves by cubic Hermite interpolation and keeps their keys in time order.
 * Construction and SetKeys sort, while AddKey and RemoveKey edit without disturbing the order, so
 * Evaluate can find a segment by binary search. Evaluate first maps the time into the key range
 * through WrapTime, then blends the two keys around it.
 */
#include "platform/engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/math/Mathf.h"

namespace Kestrel::Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    }
    // With both inner tangents equal to the slope the cubic collapses to a line: (0, 1) to (2, 5)
    // gives slope 2, and time 0.5 evaluates to 2.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve({Keyframe(timeStart, valueStart)});
    }
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

void AnimationCurve::Sort() {
    // Stable, so keys sharing a time keep their given order; Evaluate at exactly that time uses
    // the last of them.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound stops at the first key that is not earlier, so this one exact comparison is
    // enough to find a duplicate.
    if (at != keys_.end() && at->time == key.time) {
        return -1;
    }
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    return AddKey(Keyframe(time, value));
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) {
        throw std::out_of_range("Keyframe index out of range");
    }
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::WrapTime(float time) const {
    // Needs at least one key; Evaluate returns before calling this when there is none.
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float length = end - start;
    if (length <= 0) {
        return start;
    }
    // A time exactly on the last key takes Clamp, so a looping curve still reaches its final value
    // there. With keys from 0 to 2, time 2.5 becomes 0.5 under Loop and 1.5 under PingPong.
    const WrapMode mode = time < start ? preWrap_ : (time > end ? postWrap_ : WrapMode::Clamp);
    switch (mode) {
        case WrapMode::Loop:
            return start + Mathf::Repeat(time - start, length);
        case WrapMode::PingPong:
            return start + Mathf::PingPong(time - start, length);
        case WrapMode::Clamp:
            break;
    }
    return std::clamp(time, start, end);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0;
    }
    if (keys_.size() == 1) {
        return keys_.front().value;
    }
    time = WrapTime(time);
    // The segment [k0, k1] holding `time`.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    if (right == keys_.end()) {
        return keys_.back().value;
    }
    if (right == keys_.begin()) {
        return keys_.front().value;
    }
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    const float dt = k1.time - k0.time;
    if (dt <= 0) {
        return k1.value;
    }
    // Must come before the polynomial, where an infinite tangent times a zero weight would give
    // NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value;
    }
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit while s runs from 0 to 1 over the segment, hence the
    // factor dt on both.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace Kestrel::Engine
