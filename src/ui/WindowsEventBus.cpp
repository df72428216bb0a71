/*
 * Gives each of the bus's four events a handler that does nothing at construction.
 */
#include "ui/WindowsEventBus.h"

namespace Kestrel::Ui {

WindowsEventBus::WindowsEventBus() {
    OnBeforeWindowOpened.Add([](BaseWindow&) {});
    OnAfterWindowOpened.Add([](BaseWindow&) {});
    OnBeforeWindowClosed.Add([](BaseWindow&) {});
    OnToggleUI.Add([](bool) {});
}

}  // namespace Kestrel::Ui
