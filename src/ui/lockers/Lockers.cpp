/*
 * Builds input locks that wrap one another. LockInput returns a disposable that stands for the
 * hold: the UI lock takes the HUD lock, which takes the joystick lock where there is one, and a
 * CompositeDisposable gathers the parts so that one object releases them. Each constructor throws
 * ArgumentNullException when a required part is missing.
 */
#include "ui/lockers/Lockers.h"

#include "core/CompositeDisposable.h"
#include "platform/base/Exceptions.h"
#include "ui/WindowsEventBus.h"
#include "ui/hud/OnScreenJoystick.h"

namespace Cobbleton::Locker {

using Kestrel::ArgumentNullException;
using Kestrel::CompositeDisposable;
using Kestrel::IDisposable;

JoystickLocker::JoystickLocker(std::shared_ptr<Kestrel::DoorKeeper> keeper, std::shared_ptr<Ui::OnScreenJoystick> stick)
    : doorKeeper(std::move(keeper)), joystick(std::move(stick)) {
    // The members are tested because the parameters have been moved from by now. If both are
    // missing, the keeper is the one named.
    if (!doorKeeper || !joystick) {
        throw ArgumentNullException(!doorKeeper ? "doorKeeper" : "joystick");
    }
}

std::shared_ptr<IDisposable> JoystickLocker::LockInput() {
    return doorKeeper->Lock(joystick);
}

HUDLocker::HUDLocker(std::shared_ptr<Kestrel::DoorKeeper> keeper, std::shared_ptr<Kestrel::Ui::WindowsEventBus> bus,
                     std::shared_ptr<JoystickLocker> joystick)
    : doorKeeper(std::move(keeper)), eventBus(std::move(bus)), joystickLocker(std::move(joystick)) {
    if (!doorKeeper || !eventBus) {
        throw ArgumentNullException(!doorKeeper ? "doorKeeper" : "eventBus");
    }
}

std::shared_ptr<IDisposable> HUDLocker::LockInput() {
    auto hold = std::make_shared<CompositeDisposable>();
    hold->Add(doorKeeper->Lock(eventBus));
    // Without a joystick locker the hold covers the event bus alone.
    if (joystickLocker) {
        hold->Add(joystickLocker->LockInput());
    }
    return hold;
}

UILocker::UILocker(std::shared_ptr<Kestrel::IInputLocker> uiLocker, std::shared_ptr<HUDLocker> hud)
    : uiInputLocker(std::move(uiLocker)), hudLocker(std::move(hud)) {
    if (!uiInputLocker || !hudLocker) {
        throw ArgumentNullException(!uiInputLocker ? "uiInputLocker" : "hudLocker");
    }
}

std::shared_ptr<IDisposable> UILocker::LockInput() {
    auto hold = std::make_shared<CompositeDisposable>();
    hold->Add(hudLocker->LockInput());
    hold->Add(uiInputLocker->LockInput());
    return hold;
}

}  // namespace Cobbleton::Locker
