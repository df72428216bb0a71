#pragma once

#include "core/ILockable.h"
#include "platform/base/Event.h"
#include "ui/IWindowsEventBus.h"

namespace Kestrel::Ui {

// Tells the HUD and other views that windows open and close, and (as a door) that the UI is
// hidden or shown again.
class WindowsEventBus final : public IWindowsEventBus, public ILockable {
public:
    WindowsEventBus();

    void OnAfterSubwindowClosed(BaseWindow& window) override { (void)window; }
    void OnAfterSubwindowOpened(BaseWindow& window) override { OnAfterWindowOpened.Raise(window); }
    void OnBeforeSubwindowClosed(BaseWindow& window) override { OnBeforeWindowClosed.Raise(window); }
    void OnBeforeSubwindowOpened(BaseWindow& window) override { OnBeforeWindowOpened.Raise(window); }

    void Lock() override { OnToggleUI.Raise(false); }
    void Unlock() override { OnToggleUI.Raise(true); }

    Event<BaseWindow&> OnBeforeWindowOpened;
    Event<BaseWindow&> OnAfterWindowOpened;
    Event<BaseWindow&> OnBeforeWindowClosed;
    // True shows the UI, false hides it.
    Event<bool> OnToggleUI;
};

}  // namespace Kestrel::Ui
