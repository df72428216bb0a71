/*
 * Opens the agreement window without awaiting the opening, and returns the completion task of the
 * data object shared with that window.
 */
#include "app/startup/EulaWindowOpener.h"

#include "ui/WindowManager.h"
#include "ui/terms/EULAWindow.h"

namespace Cobbleton::App {

EulaWindowOpener::EulaWindowOpener(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager)
    : windowManager(std::move(windowManager)) {}

Kestrel::Task<bool> EulaWindowOpener::OpenEulaWindow() {
    auto data = std::make_shared<Ui::EULAWindow::Data>();
    windowManager->OpenSubwindow<Ui::EULAWindow>(data, 0).Forget();
    return data->CompletionResult();
}

}  // namespace Cobbleton::App
