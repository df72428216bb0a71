#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"

namespace Kestrel::Backend {
class IUserIdProvider;
}

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::App {
class EulaURLs;
class ILogger;
class ISettingsService;
}  // namespace Cobbleton::App

namespace Cobbleton::Stages {
class CurrentStageProvider;
}

namespace Cobbleton::Ui {

class AnimatedToggle;
class BaseRouter;
class FormattedText;

// Sound, music, vibration and graphics switches, the user id with its copy button, and the terms
// and privacy links. The toggles show the service's values at each opening.
class SettingsWindow final : public Kestrel::Ui::BaseWindow {
public:
    static constexpr const char* WindowName = "SettingsWindow";

    static void DeclareFields(Kestrel::Engine::FieldList<SettingsWindow>& fields);

    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<App::ISettingsService>, Kestrel::Di::Optional<App::EulaURLs>,
                            Kestrel::Di::Optional<App::ILogger>, Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                            Kestrel::Di::Optional<Kestrel::Backend::IUserIdProvider>,
                            Kestrel::Di::Optional<Stages::CurrentStageProvider>>;
    void Construct(std::shared_ptr<App::ISettingsService> settingsService, std::shared_ptr<App::EulaURLs> eulaURLs,
                   std::shared_ptr<App::ILogger> logger,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<Kestrel::Backend::IUserIdProvider> userIdProvider,
                   std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider);

    Kestrel::Task<void> OnOpen(Kestrel::CancellationToken token) override;
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override;

    void ChangeSoundState(bool value);
    void ChangeMusicState(bool value);
    void ChangeVibrationState(bool value);
    void ChangeGraphicsFidelityState(bool value);
    void OpenTermsOfUse();
    void OpenPrivacyPolicy();
    void OpenSupport();
    void CopyId();
    void CloseOnButtonClick();
    void CloseOnTapOutside();

    const std::string& UserId() const { return userId; }

    // Each toggle's change runs its look and its change operation (files' listeners pass no value,
    // so the window wires them itself when it is made). Once.
    void BindToggles();

    Kestrel::Engine::Ref<FormattedText> labelId;
    Kestrel::Engine::Ref<AnimatedToggle> sound;
    Kestrel::Engine::Ref<AnimatedToggle> music;
    Kestrel::Engine::Ref<AnimatedToggle> vibration;
    Kestrel::Engine::Ref<AnimatedToggle> graphicsFidelity;
    Kestrel::Engine::Ref<BaseRouter> closeButtonRouter;

protected:
    void OnCreated() override;

private:
    void SendGameSettingsChangeEvent(bool value);
    void Log(const std::string& line) const;
    void LogSwitch(const char* label, bool value) const;
    std::array<AnimatedToggle*, 4> Toggles() const;

    std::shared_ptr<App::ISettingsService> settingsService;
    std::shared_ptr<App::EulaURLs> eulaURLs;
    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<Kestrel::Backend::IUserIdProvider> userIdProvider;
    std::shared_ptr<Stages::CurrentStageProvider> currentStageProvider;
    std::string userId;
    // Listeners on the four toggles while the window is open, in Toggles() order.
    std::array<std::optional<Kestrel::EventSubscription>, 4> listening;
    bool togglesBound = false;
};

}  // namespace Cobbleton::Ui
