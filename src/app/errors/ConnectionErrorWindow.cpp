/*
 * Shows the text for the failure kind and turns the button press into the completion of the source
 * in the window's data. The opener starts the window and drops the resulting task, so a caller
 * learns of the press through that source, which the window's copy of the data shares.
 */
#include "app/errors/ConnectionErrorWindow.h"

#include "platform/engine/objects/GameObject.h"
#include "ui/WindowManager.h"

namespace Cobbleton::App {

void ConnectionErrorWindow::DeclareFields(Kestrel::Engine::FieldList<ConnectionErrorWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("connectionText", &ConnectionErrorWindow::connectionText_)
        .Add("localFaultText", &ConnectionErrorWindow::localFaultText_)
        .Method("Reload", &ConnectionErrorWindow::Reload);
}

void ConnectionErrorWindow::Initialize(const Data& data) {
    data_ = std::make_shared<Data>(data);
    ShowKind();
}

void ConnectionErrorWindow::ShowKind() {
    // Without data Kind() gives Connection, so the connection text is the fallback.
    const bool local = Kind() == ConnectionErrorKind::DataFault;
    if (auto* text = connectionText_.Get()) {
        text->SetActive(!local);
    }
    if (auto* text = localFaultText_.Get()) {
        text->SetActive(local);
    }
}

void ConnectionErrorWindow::Reload() {
    // A press before the data is set does nothing.
    if (data_ && !data_->completionSource.Task().IsCompleted()) {
        data_->completionSource.TrySetResult();
    }
}

ErrorWindowOpener::ErrorWindowOpener(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager)
    : windowManager(std::move(windowManager)) {}

void ErrorWindowOpener::OpenConnectionErrorWindow(std::shared_ptr<ConnectionErrorWindow::Data> data) {
    windowManager->OpenModalSubwindow<ConnectionErrorWindow>(std::move(data), 0).Forget();
}

}  // namespace Cobbleton::App
