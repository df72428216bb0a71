#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Canvas;
class Image;
class LocalizeStringEvent;
class Slider;
class Text;
}  // namespace Kestrel::Engine

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Ui {

class LoadingScreenSettings;

// A bar whose fill only grows (until Reset or Hide).
class LoadingScreenProgressBar : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<LoadingScreenProgressBar>& fields);

    bool IsShown() const;
    float Progress() const;
    // Written only when above the current fill.
    void SetProgress(float value);
    void Show();
    void Hide();
    void Reset();

    Kestrel::Engine::Ref<Kestrel::Engine::Slider> progressSlider;
};

// A line of localized text: rotating hints, or one text shown on request.
class LoadingScreenHints final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<LoadingScreenHints>& fields);

    // The repository is bound once start-up has it; until then the settings' defaults apply.
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::IModelsRepository>>;
    void Construct(std::shared_ptr<App::IModelsRepository> modelsRepository);

    // Starts the rotation: every hint once, in random order, before any repeats.
    void ShowHints();
    // Stops the rotation and shows `text`.
    void ShowHint(const Kestrel::Engine::LocalizedString& text);
    void Hide();

    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> localizedText;

private:
    void Awake() override;
    void OnDestroy() override;
    const LoadingScreenSettings& Settings();
    Kestrel::Task<> RotateAsync(Kestrel::CancellationToken token);
    void SetText(const Kestrel::Engine::LocalizedString& text);

    std::shared_ptr<App::IModelsRepository> modelsRepository;
    std::shared_ptr<LoadingScreenSettings> loadingScreenSettings;
    std::vector<Kestrel::Engine::LocalizedString> unusedTextsBuffer;
    Kestrel::CancellationToken destroyToken;
    Kestrel::ReloadableCancellationTokenSource reloadableCts = Kestrel::ReloadableCancellationTokenSource::CreateCancelled();
};

// The download bar: the fill of downloads and, when switched on, the amount in megabytes.
class LoadingScreenDownloadingBar final : public LoadingScreenProgressBar {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<LoadingScreenDownloadingBar>& fields);

    // The repository is bound once start-up has it; until then the settings' defaults apply.
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::IModelsRepository>>;
    void Construct(std::shared_ptr<App::IModelsRepository> modelsRepository);

    void Report(long long downloadedMb, long long totalMb, float fraction);
    void SetShowAmount(bool show) { showAmount = show; }
    bool ShowsAmount() const { return showAmount; }

    Kestrel::Engine::Ref<LoadingScreenHints> downloadingHint;

private:
    std::shared_ptr<App::IModelsRepository> modelsRepository;
    std::shared_ptr<LoadingScreenSettings> settings;
    Kestrel::Engine::LocalizedString localizedString;
    bool hasLocalizedString = false;
    std::array<std::string, 2> argumentsBuffer;
    std::array<long long, 2> shownMb{};
    bool amountShown = false;
    bool showAmount = false;
};

// The loading screen in the boot scene: canvas, the load's bar, the download bar, hints.
class LoadingUI final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<LoadingUI>& fields);

    // The repository is bound once start-up has it; until then the settings' defaults apply.
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::IModelsRepository>>;
    void Construct(std::shared_ptr<App::IModelsRepository> modelsRepository);

    bool IsActive() const;
    void SetActive(bool active);
    void ShowScreen();
    void HideScreen();
    void ResetProgress();
    void ShowProgress();
    void HideProgress();
    void SetProgress(float value);
    // Animates the load's bar to `target` (never pulling it back); ends when the animation ends.
    Kestrel::Task<> AnimateLoadingProgress(float target);
    // Bytes; shown only while the screen is up.
    void Report(long long downloadedBytes, long long totalBytes, float fraction);
    void EnableDownloadAmount();
    void DisableDownloadAmount();
    // Starts the hint rotation (for scene bindings; nothing calls it by itself).
    void ShowHints();

    LoadingScreenProgressBar* LoadingBar() const { return loadingBar.Get(); }
    LoadingScreenDownloadingBar* DownloadingBar() const { return downloadingBar.Get(); }
    LoadingScreenHints* Hints() const { return hints.Get(); }
    int TweenId() const { return tweenId; }

    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> uiRoot;
    Kestrel::Engine::Ref<LoadingScreenProgressBar> loadingBar;
    Kestrel::Engine::Ref<LoadingScreenDownloadingBar> downloadingBar;
    Kestrel::Engine::Ref<LoadingScreenHints> hints;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> back;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> hintLabel;

private:
    void Awake() override;
    void OnDisable() override;
    const LoadingScreenSettings& Settings();

    std::shared_ptr<App::IModelsRepository> modelsRepository;
    std::shared_ptr<LoadingScreenSettings> loadingScreenSettings;
    int tweenId = 0;
};

}  // namespace Cobbleton::Ui
