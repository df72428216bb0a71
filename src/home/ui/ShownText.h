#pragma once

#include <cstdint>
#include <limits>

namespace Kestrel {
class LocalizedTextArgumentDisplay;
class LocalizedTimer;
}
namespace Kestrel::Engine {
class LocalizeStringEvent;
class LocalizedString;
}

namespace Cobbleton::Home {

// Feeds a countdown label every frame but formats it only when what it shows changes: a
// LocalizedTimer reads the time left to the millisecond and shows nothing finer than whole seconds.
class ShownCountdown {
public:
    // A null timer is skipped; a time it cannot show (NaN, out of range) goes to it as it is.
    void Update(Kestrel::LocalizedTimer* timer, float timeLeft);
    // The next update formats again (the label was shown something else meanwhile).
    void Reset() { shown = Unknown; }

private:
    static constexpr std::int64_t Unknown = std::numeric_limits<std::int64_t>::min();
    std::int64_t shown = Unknown;
};

// Shows `value` as the display's one argument; refreshes the text only when it changes, and then
// writes over the argument in place. Views set their level this way on every refresh.
void ShowNumber(Kestrel::LocalizedTextArgumentDisplay& display, int value);
void ShowNumber(Kestrel::Engine::LocalizeStringEvent& label, int value);
// Shows the string (with its arguments) unless the label shows it already.
void ShowString(Kestrel::Engine::LocalizeStringEvent& label, const Kestrel::Engine::LocalizedString& string);

}  // namespace Cobbleton::Home
