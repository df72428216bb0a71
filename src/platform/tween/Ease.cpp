/*
 * Turns a time within a tween into eased progress, and an ease into its name. Evaluate settles
 * both ends itself, scales the time to a fraction and lets tweeny's curve bend it. Unknown ease
 * values fall back to linear in both functions.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

namespace Kestrel::Tween {

namespace {

// Tweeny's easings are separate types, hence the template. Running from 0 to 1 makes the result
// the progress itself, which a caller can scale to its own range.
template <class E>
float Run(const E& easing, float position) {
    return easing.template run<float>(position, 0.0f, 1.0f);
}

}  // namespace

std::string_view ToString(Ease ease) {
    static constexpr std::string_view names[] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    const auto index = static_cast<std::size_t>(ease);
    // The table is indexed by the enum's number, so its order must follow the enumerators. A
    // negative value becomes a huge index and gives "Linear" as well.
    return index < std::size(names) ? names[index] : "Linear";
}

float Evaluate(Ease ease, float time, float duration) {
    // Every ease ends exactly at 1 and starts exactly at 0.
    if (duration <= 0 || time >= duration) {
        // Also taken for a zero or negative duration, whatever the time, so the division below
        // never sees one.
        return 1.0f;
    }
    if (time <= 0) {
        return 0.0f;
    }
    // Time 0.5 of 2 gives p = 0.25: InQuad squares it to 0.0625, while OutQuad mirrors that curve,
    // 1 - 0.75 * 0.75 = 0.4375.
    const float p = time / duration;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return p;
        case Ease::InSine:
            return Run(E::sinusoidalIn, p);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, p);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, p);
        case Ease::InQuad:
            return Run(E::quadraticIn, p);
        case Ease::OutQuad:
            return Run(E::quadraticOut, p);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, p);
        case Ease::InCubic:
            return Run(E::cubicIn, p);
        case Ease::OutCubic:
            return Run(E::cubicOut, p);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, p);
        case Ease::InQuart:
            return Run(E::quarticIn, p);
        case Ease::OutQuart:
            return Run(E::quarticOut, p);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, p);
        case Ease::InQuint:
            return Run(E::quinticIn, p);
        case Ease::OutQuint:
            return Run(E::quinticOut, p);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, p);
        case Ease::InExpo:
            return Run(E::exponentialIn, p);
        case Ease::OutExpo:
            return Run(E::exponentialOut, p);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, p);
        case Ease::InCirc:
            return Run(E::circularIn, p);
        case Ease::OutCirc:
            return Run(E::circularOut, p);
        case Ease::InOutCirc:
            return Run(E::circularInOut, p);
        case Ease::InElastic:
            return Run(E::elasticIn, p);
        case Ease::OutElastic:
            return Run(E::elasticOut, p);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, p);
        // The back curves, like the elastic ones, leave the range 0 to 1 on the way: this one dips
        // below 0 first. Callers must not take the result as clamped.
        case Ease::InBack:
            return Run(E::backIn, p);
        case Ease::OutBack:
            return Run(E::backOut, p);
        case Ease::InOutBack:
            return Run(E::backInOut, p);
        case Ease::InBounce:
            return Run(E::bounceIn, p);
        case Ease::OutBounce:
            return Run(E::bounceOut, p);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, p);
    }
    return p;
}

}  // namespace Kestrel::Tween
