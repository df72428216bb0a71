/*
 * Carries the player's acceptance from the confirm button to the code that awaits the window's
 * data. Initialize keeps a copy of the record, and Confirm completes the source that this copy
 * shares with the opener's record, then closes the window. The panel's link handlers are
 * independent of that path and only need the injected links.
 */
#include "ui/terms/EULAWindow.h"

#include "app/settings/EulaURLs.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/injection/RegisterComponent.h"

namespace Cobbleton::Ui {

namespace {

const char* StatusText(Kestrel::TaskStatus status) {
    switch (status) {
        case Kestrel::TaskStatus::Pending:
            return "Pending";
        case Kestrel::TaskStatus::Succeeded:
            return "Succeeded";
        case Kestrel::TaskStatus::Faulted:
            return "Faulted";
        case Kestrel::TaskStatus::Canceled:
            return "Canceled";
    }
    // Reached only with a value outside the four cases; it gives the function a result on that
    // path too.
    return "Pending";
}

}  // namespace

EULAWindowData::EULAWindowData() : completionSource(std::make_shared<Kestrel::CompletionSource<bool>>()) {}

// Const because only the shared source changes, not the pointer held here, so Confirm can call it
// through its pointer to const data.
void EULAWindowData::SetResult() const {
    completionSource->TrySetResult(true);
}

std::string EULAWindowData::ToString() const {
    // After acceptance this gives "Data { CompletionResult = (Succeeded) }".
    return std::string("Data { CompletionResult = (") + StatusText(completionSource->Status()) + ") }";
}

void EULAWindow::DeclareFields(Kestrel::Engine::FieldList<EULAWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>().Method("Confirm", &EULAWindow::Confirm);
}

void EULAWindow::Initialize(const Data& windowData) {
    // Copying the record copies its pointer to the source, so completing this copy also ends the
    // task taken from the opener's record.
    data = std::make_shared<const Data>(windowData);
}

void EULAWindow::Confirm() {
    // Before the close animation: the start-up goes on at once.
    if (data) {
        data->SetResult();
    }
    Close();
}

void EULAPanel::DeclareFields(Kestrel::Engine::FieldList<EULAPanel>& fields) {
    fields.Method("OpenTermsOfUse", &EULAPanel::OpenTermsOfUse)
        .Method("OpenPrivacyPolicy", &EULAPanel::OpenPrivacyPolicy);
}

void EULAPanel::Construct(std::shared_ptr<App::EulaURLs> eulaURLs) {
    eulaUrLs = std::move(eulaURLs);
}

void EULAPanel::OpenTermsOfUse() {
    if (eulaUrLs) {
        Kestrel::Engine::Application::OpenURL(eulaUrLs->termsOfUse);
    }
}

void EULAPanel::OpenPrivacyPolicy() {
    if (eulaUrLs) {
        Kestrel::Engine::Application::OpenURL(eulaUrLs->privacyPolicy);
    }
}

void RegisterTermsComponents() {
    Kestrel::Engine::RegisterComponent<EULAWindow>("EULAWindow");
    Kestrel::Engine::RegisterComponent<EULAPanel>("EULAPanel");
}

}  // namespace Cobbleton::Ui
