#pragma once

#include <concepts>
#include <functional>
#include <string_view>
#include <utility>

namespace Kestrel::Tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

std::string_view ToString(Ease ease);

// Eased progress (0 at the start, 1 at the end; back and elastic eases overshoot) at `time` of
// `duration` seconds. A zero duration is at its end.
float Evaluate(Ease ease, float time, float duration);

// A custom ease: eased progress at `time` of `duration`.
using EaseFunction = std::function<float(float time, float duration)>;

// An animation curve the tween layer can ease by: anything with Evaluate(time). Its length (the
// time of its last key) comes from LastKeyTime() or from the last of Keys(), else it is 1.
template <class C>
concept EaseCurve = requires(const C& curve, float time) {
    { curve.Evaluate(time) } -> std::convertible_to<float>;
};

template <EaseCurve C>
float CurveLength(const C& curve) {
    if constexpr (requires {
                      { curve.LastKeyTime() } -> std::convertible_to<float>;
                  }) {
        return curve.LastKeyTime();
    } else if constexpr (requires { curve.Keys().back().time; }) {
        const auto& keys = curve.Keys();
        return keys.empty() ? 0.0f : static_cast<float>(keys.back().time);
    } else {
        return 1.0f;
    }
}

// Eases by a curve as designers expect: the curve is read over its own length, so a curve whose
// last key is at 2 is stretched over the tween's duration.
template <EaseCurve C>
EaseFunction CurveEase(C curve) {
    return [curve = std::move(curve)](float time, float duration) {
        const float length = CurveLength(curve);
        return static_cast<float>(curve.Evaluate(duration > 0 ? time / duration * length : length));
    };
}

}  // namespace Kestrel::Tween
