#pragma once

namespace Cobbleton::Ui {

// The joystick tutorial hint of the exploration HUD.
class JoystickHint {
public:
    virtual ~JoystickHint() = default;
    virtual void StopHint() = 0;
};

}  // namespace Cobbleton::Ui
