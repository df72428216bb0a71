#pragma once

namespace Cobbleton::Ui {

class WindowManager;

// Hears of window managers as their scene objects are enabled and disabled.
class IWindowManagerObserver {
public:
    virtual ~IWindowManagerObserver() = default;
    virtual void Register(WindowManager& manager) = 0;
    virtual void Unregister(WindowManager& manager) = 0;
};

}  // namespace Cobbleton::Ui
