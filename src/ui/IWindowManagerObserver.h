#pragma once

namespace Kestrel::Ui {

class WindowManager;

// Learns which window managers are enabled.
class IWindowManagerObserver {
public:
    virtual ~IWindowManagerObserver() = default;
    virtual void Register(WindowManager& manager) = 0;
    virtual void Unregister(WindowManager& manager) = 0;
};

}  // namespace Kestrel::Ui
