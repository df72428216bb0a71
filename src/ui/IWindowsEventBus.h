#pragma once

namespace Kestrel::Ui {

class BaseWindow;

// What containers report of their opens and closes.
class IWindowsEventBus {
public:
    virtual ~IWindowsEventBus() = default;
    virtual void OnAfterSubwindowClosed(BaseWindow& window) = 0;
    virtual void OnAfterSubwindowOpened(BaseWindow& window) = 0;
    virtual void OnBeforeSubwindowClosed(BaseWindow& window) = 0;
    virtual void OnBeforeSubwindowOpened(BaseWindow& window) = 0;
};

}  // namespace Kestrel::Ui
