#pragma once

namespace Cobbleton::App {

// The player's settings. Only the reads the analytics sender makes.
class ISettingsService {
public:
    virtual ~ISettingsService() = default;
    virtual bool IsSoundActive() const = 0;
    virtual bool IsMusicActive() const = 0;
    virtual bool IsVibrationActive() const = 0;
    virtual bool IsHighGraphicsFidelity() const = 0;
};

}  // namespace Cobbleton::App
