/*
 * Supplies real time and UTC either from the system clocks or from a counter moved by hand, whose
 * UTC is an anchor plus the seconds advanced.
 */
#include "platform/engine/Clock.h"

namespace Kestrel::Engine {

double SystemClock::RealSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point SystemClock::UtcNow() const { return std::chrono::system_clock::now(); }

ManualClock::ManualClock() : utcStart_(std::chrono::seconds(DefaultUtcStartUnixSeconds)) {}

std::chrono::system_clock::time_point ManualClock::UtcNow() const {
    using namespace std::chrono;
    return utcStart_ + duration_cast<system_clock::duration>(duration<double>(realSeconds_));
}

void ManualClock::SetUtcNow(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // With 10 s already advanced, setting 12:00:00 stores 11:59:50, so UtcNow answers 12:00:00.
    utcStart_ = now - duration_cast<system_clock::duration>(duration<double>(realSeconds_));
}

}  // namespace Kestrel::Engine
