#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Cobbleton::App {

// The player's settings: sound, music and vibration switches and the exchange confirmation (kept in
// the "game-state" chunk), and graphics fidelity (kept by the graphics fidelity service).
class ISettingsService {
public:
    virtual ~ISettingsService() = default;
    virtual bool IsSoundActive() const = 0;
    virtual void SetIsSoundActive(bool value) = 0;
    virtual bool IsMusicActive() const = 0;
    virtual void SetIsMusicActive(bool value) = 0;
    virtual bool IsVibrationActive() const = 0;
    virtual void SetIsVibrationActive(bool value) = 0;
    virtual bool IsHighGraphicsFidelity() const = 0;
    virtual void SetIsHighGraphicsFidelity(bool value) = 0;
    virtual bool ShouldShowExchangeConfirmation() const = 0;
    // Reads the chunk and applies the stored switches; every operation but graphics fidelity needs it.
    virtual Kestrel::Task<> Initialize(Kestrel::CancellationToken token) = 0;
    virtual void DontShowExchangeConfirmation() = 0;
};

}  // namespace Cobbleton::App
