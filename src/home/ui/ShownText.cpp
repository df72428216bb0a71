/*
 * Writes numbers, strings and countdowns to localized labels, skipping the work when the label
 * would show the same thing. The countdown remembers its last whole second, while the other
 * functions compare with what the label itself holds.
 */
#include "home/ui/ShownText.h"

#include <limits>
#include <vector>

#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "core/localization/LocalizedTimer.h"
#include "platform/engine/localization/LocalizeStringEvent.h"

namespace Cobbleton::Home {

void ShownCountdown::Update(Kestrel::LocalizedTimer* timer, float timeLeft) {
    if (timer == nullptr) {
        return;
    }
    // The timer's own rounding: to the millisecond, half away from zero, then whole seconds.
    const double milliseconds = static_cast<double>(timeLeft) * 1000.0;
    // Adding the half before the cast, which truncates, gives the rounding: 1.9996 s is 1999.6 ms,
    // becomes 2000.1, then 2000, and so shows 2 seconds.
    const double rounded = milliseconds >= 0 ? milliseconds + 0.5 : milliseconds - 0.5;
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 10'000);
    // Written as a negated range test so that NaN, which fails both comparisons, lands here too,
    // before the cast to an integer that could not hold it.
    if (!(rounded < limit && rounded > -limit)) {
        shown = Unknown;
        timer->UpdateTime(timeLeft);
        return;
    }
    const std::int64_t seconds = static_cast<std::int64_t>(rounded) / 1000;
    if (seconds == shown) {
        return;
    }
    timer->UpdateTime(timeLeft);
    shown = seconds;
}

void ShowNumber(Kestrel::Engine::LocalizeStringEvent& label, int value) {
    const Kestrel::Engine::LocalizedArgument argument(value);
    std::vector<Kestrel::Engine::LocalizedArgument>& shown = label.StringReference().Arguments();
    // With any other number of arguments the list is replaced by this single one.
    if (shown.size() == 1) {
        if (shown[0] == argument) {
            return;
        }
        shown[0] = argument;
    } else {
        shown = {argument};
    }
    label.RefreshString();
}

void ShowNumber(Kestrel::LocalizedTextArgumentDisplay& display, int value) {
    ShowNumber(*display.localizeEvent, value);
}

void ShowString(Kestrel::Engine::LocalizeStringEvent& label, const Kestrel::Engine::LocalizedString& string) {
    const Kestrel::Engine::LocalizedString& shown = label.StringReference();
    if (shown == string && shown.Arguments() == string.Arguments()) {
        return;
    }
    label.SetStringReference(string);
}

}  // namespace Cobbleton::Home
