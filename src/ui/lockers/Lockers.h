#pragma once

#include <memory>

#include "core/DoorKeeper.h"
#include "core/IInputLocker.h"
#include "platform/di/Inject.h"

namespace Kestrel::Ui {
class WindowsEventBus;
}

namespace Cobbleton::Ui {
class OnScreenJoystick;
}

namespace Cobbleton::Locker {

// Freezes the on-screen joystick while any of its holds lasts.
class JoystickLocker final : public Kestrel::IInputLocker {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::DoorKeeper>, std::shared_ptr<Ui::OnScreenJoystick>>;

    JoystickLocker(std::shared_ptr<Kestrel::DoorKeeper> doorKeeper, std::shared_ptr<Ui::OnScreenJoystick> joystick);

    std::shared_ptr<Kestrel::IDisposable> LockInput() override;

private:
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper;
    std::shared_ptr<Ui::OnScreenJoystick> joystick;
};

// Hides the HUD (through the windows event bus) and, where the stage has one, freezes the joystick.
class HUDLocker final : public Kestrel::IInputLocker {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::DoorKeeper>,
                                             std::shared_ptr<Kestrel::Ui::WindowsEventBus>,
                                             Kestrel::Di::Optional<JoystickLocker>>;

    // `joystickLocker` may be empty (the home stage has no joystick).
    HUDLocker(std::shared_ptr<Kestrel::DoorKeeper> doorKeeper, std::shared_ptr<Kestrel::Ui::WindowsEventBus> eventBus,
              std::shared_ptr<JoystickLocker> joystickLocker);

    std::shared_ptr<Kestrel::IDisposable> LockInput() override;

private:
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper;
    std::shared_ptr<Kestrel::Ui::WindowsEventBus> eventBus;
    std::shared_ptr<JoystickLocker> joystickLocker;
};

// Blocks the whole UI: hides the HUD, then locks the UI's input.
class UILocker final : public Kestrel::IInputLocker {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IInputLocker>, std::shared_ptr<HUDLocker>>;

    // `uiInputLocker` is the UI filter's locker.
    UILocker(std::shared_ptr<Kestrel::IInputLocker> uiInputLocker, std::shared_ptr<HUDLocker> hudLocker);

    std::shared_ptr<Kestrel::IDisposable> LockInput() override;

private:
    std::shared_ptr<Kestrel::IInputLocker> uiInputLocker;
    std::shared_ptr<HUDLocker> hudLocker;
};

}  // namespace Cobbleton::Locker
