#pragma once

#include "core/ILockable.h"

namespace Cobbleton::Ui {

// The on-screen joystick of the exploration HUD, as far as locking it goes: while locked it takes
// no drags. Locked only through the door keeper (the joystick locker).
class OnScreenJoystick : public Kestrel::ILockable {
public:
    void Lock() override { isLocked = true; }
    void Unlock() override { isLocked = false; }

    bool IsLocked() const { return isLocked; }

private:
    bool isLocked = false;
};

}  // namespace Cobbleton::Ui
