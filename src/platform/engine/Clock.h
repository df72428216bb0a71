#pragma once

#include <chrono>
#include <cstdint>

namespace Kestrel::Engine {

// Where the frame loop reads real time and the UTC wall clock from. Tests and scripted runs use
// ManualClock and move both by hand; the wall-clock driver uses SystemClock.
class IClock {
public:
    virtual ~IClock() = default;
    // Seconds on a monotonic clock; only differences matter.
    virtual double RealSeconds() const = 0;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
};

class SystemClock final : public IClock {
public:
    double RealSeconds() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
};

class ManualClock final : public IClock {
public:
    // 2026-01-01T00:00:00Z: a fixed start so that scripted runs repeat exactly.
    static constexpr std::int64_t DefaultUtcStartUnixSeconds = 1767225600;

    ManualClock();
    double RealSeconds() const override { return realSeconds_; }
    std::chrono::system_clock::time_point UtcNow() const override;

    // Moves real time and the UTC clock together, as time passing on a device does.
    void Advance(double seconds) {
        if (seconds > 0) {
            realSeconds_ += seconds;
        }
    }
    void SetUtcNow(std::chrono::system_clock::time_point now);

private:
    double realSeconds_ = 0;
    std::chrono::system_clock::time_point utcStart_;
};

}  // namespace Kestrel::Engine
