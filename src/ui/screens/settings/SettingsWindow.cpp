/*
 * Drives four on/off settings (sound, music, vibration, graphics), shows the user id and opens the
 * legal pages. BindToggles wires each toggle once to its look and its Change method, which writes
 * the new value to the settings service and logs it. OnOpen loads the service's values into the
 * toggles first and only then adds the analytics listeners, which OnClose takes off again.
 * Toggles() fixes the order sound, music, vibration, graphics, and the arrays of values, handlers
 * and listeners are matched to it by index alone.
 */
#include "ui/screens/settings/SettingsWindow.h"

#include <algorithm>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/ISettingsService.h"
#include "app/backend/IUserIdProvider.h"
#include "app/interfaces/ILogger.h"
#include "app/settings/EulaURLs.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/ui/Selectable.h"
#include "stages/CurrentStageProvider.h"
#include "ui/common/CommonControls.h"
#include "ui/routing/Routers.h"

namespace Cobbleton::Ui {

namespace {

// Gives the capitalised words that LogSwitch puts at the end of its lines.
const char* Boolean(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The strings are the names under which fields and operations are registered, so a renamed member
// can keep its string, while a changed string must be changed in the data that uses it too.
void SettingsWindow::DeclareFields(Kestrel::Engine::FieldList<SettingsWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("labelId", &SettingsWindow::labelId)
        .Add("sound", &SettingsWindow::sound)
        .Add("music", &SettingsWindow::music)
        .Add("vibration", &SettingsWindow::vibration)
        .Add("graphicsFidelity", &SettingsWindow::graphicsFidelity)
        .Add("closeButtonRouter", &SettingsWindow::closeButtonRouter)
        .Method("ChangeSoundState", &SettingsWindow::ChangeSoundState)
        .Method("ChangeMusicState", &SettingsWindow::ChangeMusicState)
        .Method("ChangeVibrationState", &SettingsWindow::ChangeVibrationState)
        .Method("ChangeGraphicsFidelityState", &SettingsWindow::ChangeGraphicsFidelityState)
        .Method("OpenTermsOfUse", &SettingsWindow::OpenTermsOfUse)
        .Method("OpenPrivacyPolicy", &SettingsWindow::OpenPrivacyPolicy)
        .Method("OpenSupport", &SettingsWindow::OpenSupport)
        .Method("CopyId", &SettingsWindow::CopyId)
        .Method("CloseOnButtonClick", &SettingsWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &SettingsWindow::CloseOnTapOutside);
}

// The settings service is a plain dependency and the other five are optional, which is why their
// users test for null before each call.
void SettingsWindow::Construct(std::shared_ptr<App::ISettingsService> service, std::shared_ptr<App::EulaURLs> urls,
                               std::shared_ptr<App::ILogger> gameLogger,
                               std::shared_ptr<Analytics::IAnalyticEventsSender> sender,
                               std::shared_ptr<Kestrel::Backend::IUserIdProvider> ids,
                               std::shared_ptr<Stages::CurrentStageProvider> stages) {
    settingsService = std::move(service);
    eulaURLs = std::move(urls);
    logger = std::move(gameLogger);
    analyticEventsSender = std::move(sender);
    userIdProvider = std::move(ids);
    currentStageProvider = std::move(stages);
}

void SettingsWindow::OnCreated() {
    BaseWindow::OnCreated();
    BindToggles();
}

// Wires all four toggles or none: with one reference missing it returns before togglesBound is
// set, so a later call can still do the work.
void SettingsWindow::BindToggles() {
    const auto toggles = Toggles();
    if (togglesBound || std::find(toggles.begin(), toggles.end(), nullptr) != toggles.end()) {
        return;
    }
    // Set before the wiring so that a second call adds no second listener, which would write and
    // log each change twice.
    togglesBound = true;
    using Change = void (SettingsWindow::*)(bool);
    // Must stay in the order of Toggles(): index 1 is music in both, and a swap would make the
    // music toggle write another setting.
    constexpr std::array<Change, 4> changes{&SettingsWindow::ChangeSoundState, &SettingsWindow::ChangeMusicState,
                                            &SettingsWindow::ChangeVibrationState,
                                            &SettingsWindow::ChangeGraphicsFidelityState};
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        AnimatedToggle* animated = toggles[i];
        if (Kestrel::Engine::Toggle* control = animated->toggle.Get()) {
            // The look is updated first, then the setting is written. Unlike the listeners of
            // OnOpen, these are not removed in OnClose, so they serve every later opening.
            control->OnValueChanged().AddListener([this, animated, change = changes[i]](bool value) {
                animated->HandleChangeValue(value);
                (this->*change)(value);
            });
        }
    }
}

// An unset reference gives a null entry instead of a shorter list, so that the indices keep their
// meaning.
std::array<AnimatedToggle*, 4> SettingsWindow::Toggles() const {
    return {sound.Get(), music.Get(), vibration.Get(), graphicsFidelity.Get()};
}

Kestrel::Task<void> SettingsWindow::OnOpen(Kestrel::CancellationToken token) {
    // Set without notification, so that an opening writes nothing to the service and reports nothing.
    if (settingsService) {
        // Same order as Toggles(): values[2] is vibration and goes to toggles[2].
        const std::array<bool, 4> values{settingsService->IsSoundActive(), settingsService->IsMusicActive(),
                                         settingsService->IsVibrationActive(),
                                         settingsService->IsHighGraphicsFidelity()};
        const auto toggles = Toggles();
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            if (toggles[i] != nullptr) {
                toggles[i]->SetStateWithoutAnimation(values[i]);
            }
        }
    }
    const auto toggles = Toggles();
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        Kestrel::Engine::Toggle* control = toggles[i] != nullptr ? toggles[i]->toggle.Get() : nullptr;
        // An index that already holds a subscription is skipped. Without this test, a second
        // OnOpen with no OnClose between would report each change twice.
        if (control != nullptr && !listening[i]) {
            listening[i] = control->OnValueChanged().AddListener([this](bool value) { SendGameSettingsChangeEvent(value); });
        }
    }
    // Without a provider, or with no id yet, the id becomes an empty string, and the label is set
    // to it as well, so no id of an earlier opening stays on show.
    userId = userIdProvider && userIdProvider->UserId() ? *userIdProvider->UserId() : std::string();
    if (labelId) {
        labelId->SetText(std::string_view(userId));
    }
    Log("UI: Открыть настройки");
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, Kestrel::Ui::WindowTrigger::OpenButton);
    }
    if (closeButtonRouter) {
        // Without a stage provider this is false, so the close button is routed to "Exploration".
        const bool home = currentStageProvider && currentStageProvider->IsHome();
        closeButtonRouter->SetId(home ? "Home" : "Exploration");
    }
    // The base opening comes last, when the toggles, the label and the router already hold their
    // values.
    return BaseWindow::OnOpen(token);
}

Kestrel::Task<void> SettingsWindow::OnClose(Kestrel::CancellationToken token) {
    Log("UI: Настройки закрыты");
    const auto toggles = Toggles();
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        Kestrel::Engine::Toggle* control = toggles[i] != nullptr ? toggles[i]->toggle.Get() : nullptr;
        if (listening[i] && control != nullptr) {
            control->OnValueChanged().RemoveListener(*listening[i]);
        }
        // Cleared even when the toggle is gone, since a leftover subscription would keep the next
        // OnOpen from listening at this index.
        listening[i].reset();
    }
    return BaseWindow::OnClose(token);
}

// The changed value is ignored: one and the same event is sent for all four toggles and for both
// directions.
void SettingsWindow::SendGameSettingsChangeEvent(bool) {
    if (analyticEventsSender) {
        analyticEventsSender->SendGameSettingsChange();
    }
}

void SettingsWindow::Log(const std::string& line) const {
    if (logger) {
        logger->LogMessage(line);
    }
}

// Builds one log line from label and state: "Звук" with true gives "UI: Звук True".
void SettingsWindow::LogSwitch(const char* label, bool value) const {
    Log(std::string("UI: ") + label + " " + Boolean(value));
}

// The four Change methods share this shape: write to the service if there is one, then log in
// either case.
void SettingsWindow::ChangeSoundState(bool value) {
    if (settingsService) {
        settingsService->SetIsSoundActive(value);
    }
    LogSwitch("Звук", value);
}

void SettingsWindow::ChangeMusicState(bool value) {
    if (settingsService) {
        settingsService->SetIsMusicActive(value);
    }
    LogSwitch("Музыка", value);
}

void SettingsWindow::ChangeVibrationState(bool value) {
    if (settingsService) {
        settingsService->SetIsVibrationActive(value);
    }
    LogSwitch("Вибрация", value);
}

void SettingsWindow::ChangeGraphicsFidelityState(bool value) {
    if (settingsService) {
        settingsService->SetIsHighGraphicsFidelity(value);
    }
    LogSwitch("Качественная графика", value);
}

// Does nothing when no URLs were injected.
void SettingsWindow::OpenTermsOfUse() {
    if (eulaURLs) {
        Kestrel::Engine::Application::OpenURL(eulaURLs->termsOfUse);
    }
}

void SettingsWindow::OpenPrivacyPolicy() {
    if (eulaURLs) {
        Kestrel::Engine::Application::OpenURL(eulaURLs->privacyPolicy);
    }
}

void SettingsWindow::OpenSupport() {}

// Copies the id stored by the last OnOpen, not the text of the label, so it works without a label
// too.
void SettingsWindow::CopyId() {
    Kestrel::Engine::GUIUtility::SetSystemCopyBuffer(userId);
}

// Differs from CloseOnTapOutside only in the trigger it reports. The event goes out before Close
// starts.
void SettingsWindow::CloseOnButtonClick() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::CloseButton);
    }
    Close();
}

void SettingsWindow::CloseOnTapOutside() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::TapOutOfWindow);
    }
    Close();
}

}  // namespace Cobbleton::Ui
