/*
 * Drives the loading screen: a canvas switched on and off, a bar for the load, a bar for downloads
 * and a line of hint text. Values reach the load's bar directly or through a tween, and since a
 * bar drops whatever is not above its fill, only a reset brings it down. The animations share one
 * tween id, so a new animation, a reset or a disable ends the one running. Download reports go to
 * their own bar, which can also put the amounts into the hint text.
 */
#include "ui/loading/LoadingUI.h"

#include <chrono>

#include "app/models/IModelsRepository.h"
#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/Tweens.h"
#include "ui/loading/LoadingScreenSettings.h"

namespace Cobbleton::Ui {

namespace {

// Lives until the program ends, so both Settings() methods can return a reference to it.
const LoadingScreenSettings& DefaultSettings() {
    static const LoadingScreenSettings settings;
    return settings;
}

// Without a tween manager (torn down first) there is nothing to kill.
void KillTween(int id) {
    if (Kestrel::Tween::TweenManager::TryCurrent() != nullptr) {
        Kestrel::Tween::Kill(id);
    }
}

}  // namespace

// The screen is up before the data models have loaded: until they have, its readers see null (and
// use the defaults) and ask again next time.
std::shared_ptr<LoadingScreenSettings> ReadLoadingScreenSettings(
    const std::shared_ptr<App::IModelsRepository>& repository) {
    if (!repository) {
        return nullptr;
    }
    try {
        return repository->GetSettings<LoadingScreenSettings>();
    } catch (const Kestrel::KeyNotFoundException&) {
        // Only a missing key counts as not loaded yet; other exceptions reach the caller.
        return nullptr;
    }
}

// ---- LoadingScreenProgressBar

void LoadingScreenProgressBar::DeclareFields(Kestrel::Engine::FieldList<LoadingScreenProgressBar>& fields) {
    fields.Add("progressSlider", &LoadingScreenProgressBar::progressSlider);
}

bool LoadingScreenProgressBar::IsShown() const {
    return GetGameObject().ActiveSelf();
}

float LoadingScreenProgressBar::Progress() const {
    return progressSlider ? progressSlider->NormalizedValue() : 0.0F;
}

void LoadingScreenProgressBar::SetProgress(float value) {
    // With the fill at 0.6, a value of 0.4 is dropped and 0.7 is written; NaN fails the comparison
    // and is dropped too.
    if (progressSlider && value > progressSlider->NormalizedValue()) {
        progressSlider->SetNormalizedValue(value);
    }
}

void LoadingScreenProgressBar::Show() {
    GetGameObject().SetActive(true);
}

void LoadingScreenProgressBar::Hide() {
    GetGameObject().SetActive(false);
    // Emptied here because SetProgress could not lower the fill for the next load.
    Reset();
}

void LoadingScreenProgressBar::Reset() {
    if (progressSlider) {
        progressSlider->SetNormalizedValue(0);
    }
}

// ---- LoadingScreenHints

void LoadingScreenHints::DeclareFields(Kestrel::Engine::FieldList<LoadingScreenHints>& fields) {
    fields.Add("localizedText", &LoadingScreenHints::localizedText);
}

void LoadingScreenHints::Construct(std::shared_ptr<App::IModelsRepository> repository) {
    modelsRepository = std::move(repository);
}

void LoadingScreenHints::Awake() {
    destroyToken = Kestrel::Engine::GetCancellationTokenOnDestroy(*this);
}

void LoadingScreenHints::OnDestroy() {
    reloadableCts.Cancel();
}

const LoadingScreenSettings& LoadingScreenHints::Settings() {
    // Only a result that was found is kept; after a null the next call asks the repository again.
    if (!loadingScreenSettings) {
        loadingScreenSettings = ReadLoadingScreenSettings(modelsRepository);
    }
    return loadingScreenSettings ? *loadingScreenSettings : DefaultSettings();
}

void LoadingScreenHints::ShowHints() {
    // The object may not have woken yet (it starts inactive): take its token here.
    destroyToken = Kestrel::Engine::GetCancellationTokenOnDestroy(*this);
    // Ends a rotation still running, so that two loops never write the text in turn.
    reloadableCts.CancelAndReload(destroyToken);
    // Nobody awaits the loop; it stops through its token, which Hide, ShowHint and OnDestroy
    // cancel.
    RotateAsync(reloadableCts.Token()).Forget();
    GetGameObject().SetActive(true);
}

Kestrel::Task<> LoadingScreenHints::RotateAsync(Kestrel::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        const auto& texts = Settings().texts;
        // Texts are drawn without putting them back, and the buffer is refilled only once it is
        // empty: three texts appear once each in three rounds. As a member it outlives the loop,
        // so a restarted rotation goes on with the texts still unseen. The last text of one pass
        // may also open the next.
        if (unusedTextsBuffer.empty()) {
            unusedTextsBuffer = texts;
        }
        // Still empty after the refill means the settings hold no texts, as the defaults do. The
        // loop ends, since there is nothing to draw an index from.
        if (unusedTextsBuffer.empty()) {
            co_return;
        }
        // Relies on Range leaving out its upper bound: with three texts the index is 0, 1 or 2.
        const int index = Kestrel::Engine::Random::Range(0, static_cast<int>(unusedTextsBuffer.size()));
        SetText(unusedTextsBuffer[static_cast<std::size_t>(index)]);
        unusedTextsBuffer.erase(unusedTextsBuffer.begin() + index);
        const auto wait = std::chrono::duration<float>(Settings().timeToNextText);
        // Cancellation comes back as a bool, so a stopped rotation leaves quietly instead of
        // throwing.
        const bool canceled =
            co_await Kestrel::Delay(wait, Kestrel::DelayType::DeltaTime, token).SuppressCancellation();
        if (canceled) {
            co_return;
        }
    }
}

void LoadingScreenHints::SetText(const Kestrel::Engine::LocalizedString& text) {
    if (localizedText) {
        localizedText->SetStringReference(text);
    }
}

void LoadingScreenHints::ShowHint(const Kestrel::Engine::LocalizedString& text) {
    // Stopped first, or the rotation would replace this text at its next step.
    reloadableCts.Cancel();
    SetText(text);
    GetGameObject().SetActive(true);
}

void LoadingScreenHints::Hide() {
    GetGameObject().SetActive(false);
    reloadableCts.Cancel();
}

// ---- LoadingScreenDownloadingBar

void LoadingScreenDownloadingBar::DeclareFields(Kestrel::Engine::FieldList<LoadingScreenDownloadingBar>& fields) {
    // Include brings in the base class's progressSlider, which this bar needs for its fill.
    fields.Include<LoadingScreenProgressBar>().Add("downloadingHint", &LoadingScreenDownloadingBar::downloadingHint);
}

void LoadingScreenDownloadingBar::Construct(std::shared_ptr<App::IModelsRepository> repository) {
    modelsRepository = std::move(repository);
}

void LoadingScreenDownloadingBar::Report(long long downloadedMb, long long totalMb, float fraction) {
    Show();
    if (showAmount) {
        // Asked again at each report until the settings are there; from then on the string is
        // kept.
        if (!hasLocalizedString) {
            settings = ReadLoadingScreenSettings(modelsRepository);
            if (settings) {
                localizedString = settings->downloadingHint;
                hasLocalizedString = true;
            }
        }
        // The text changes with whole megabytes only: the frames between write nothing.
        const bool changed = !amountShown || downloadedMb != shownMb[0] || totalMb != shownMb[1];
        if (changed) {
            // A flag of its own, because shownMb starts as zeros and a first report of 0 of 0
            // would look unchanged.
            amountShown = true;
            shownMb = {downloadedMb, totalMb};
            argumentsBuffer[0] = std::to_string(downloadedMb);
            argumentsBuffer[1] = std::to_string(totalMb);
            auto& arguments = localizedString.Arguments();
            // The string keeps its arguments between reports; without the clear, the old amounts
            // would stay in places 0 and 1.
            arguments.clear();
            arguments.emplace_back(argumentsBuffer[0]);
            arguments.emplace_back(argumentsBuffer[1]);
            if (downloadingHint) {
                downloadingHint->ShowHint(localizedString);
            }
        }
    }
    // Runs for every report, so the fill also moves while the amount is off or unchanged.
    SetProgress(fraction);
}

// ---- LoadingUI

void LoadingUI::DeclareFields(Kestrel::Engine::FieldList<LoadingUI>& fields) {
    fields.Add("uiRoot", &LoadingUI::uiRoot)
        .Add("loadingBar", &LoadingUI::loadingBar)
        .Add("downloadingBar", &LoadingUI::downloadingBar)
        .Add("hints", &LoadingUI::hints)
        .Add("back", &LoadingUI::back)
        .Add("hintLabel", &LoadingUI::hintLabel)
        .Method("ShowHints", &LoadingUI::ShowHints)
        .Method("EnableDownloadAmount", &LoadingUI::EnableDownloadAmount)
        .Method("DisableDownloadAmount", &LoadingUI::DisableDownloadAmount);
}

void LoadingUI::Construct(std::shared_ptr<App::IModelsRepository> repository) {
    modelsRepository = std::move(repository);
}

void LoadingUI::Awake() {
    if (uiRoot) {
        uiRoot->SetEnabled(false);
    }
    // Taken from the instance id, so that kills by this id are aimed at this screen's own
    // animation.
    tweenId = static_cast<int>(GetInstanceID());
    if (hintLabel) {
        hintLabel->GetGameObject().SetActive(false);
    }
}

void LoadingUI::OnDisable() {
    KillTween(tweenId);
}

const LoadingScreenSettings& LoadingUI::Settings() {
    if (!loadingScreenSettings) {
        loadingScreenSettings = ReadLoadingScreenSettings(modelsRepository);
    }
    return loadingScreenSettings ? *loadingScreenSettings : DefaultSettings();
}

// The canvas's enabled flag is the only record of the screen being up; without a canvas it counts
// as down.
bool LoadingUI::IsActive() const {
    return uiRoot && uiRoot->Enabled();
}

void LoadingUI::SetActive(bool active) {
    if (uiRoot) {
        uiRoot->SetEnabled(active);
    }
}

void LoadingUI::ShowScreen() {
    // A repeated call must not wipe the progress of a load already on screen.
    if (IsActive()) {
        return;
    }
    HideProgress();
    SetActive(true);
}

void LoadingUI::HideScreen() {
    if (!IsActive()) {
        return;
    }
    SetActive(false);
    HideProgress();
    if (back) {
        back->SetEnabled(false);
    }
}

void LoadingUI::ResetProgress() {
    // Killed before the reset, or the running tween would fill the bar again.
    KillTween(tweenId);
    if (loadingBar) {
        loadingBar->Reset();
    }
}

void LoadingUI::ShowProgress() {
    if (loadingBar && !loadingBar->IsShown()) {
        loadingBar->Show();
    }
}

void LoadingUI::HideProgress() {
    if (loadingBar && loadingBar->IsShown()) {
        // Hide() empties the bar as well, but only this call ends the tween, which would otherwise
        // go on filling the hidden bar.
        ResetProgress();
        loadingBar->Hide();
    }
}

void LoadingUI::SetProgress(float value) {
    if (loadingBar) {
        loadingBar->SetProgress(value);
    }
}

Kestrel::Task<> LoadingUI::AnimateLoadingProgress(float target) {
    KillTween(tweenId);
    const auto& curve = Settings().animationCurve;
    // The last key's time is the duration, and a curve without keys gives 0. The default curve
    // ends at 0.5, so it takes half a second.
    const float duration = curve.Length() == 0 ? 0.0F : curve[curve.Length() - 1].time;
    // Starts at the current fill: from 0.3 to a target of 0.75 the tween covers the remaining
    // 0.45, still over the whole duration.
    const float from = loadingBar ? loadingBar->Progress() : 0.0F;
    // The callback holds its own reference to the bar instead of this object, and tests it at each
    // step because the bar may be gone by then.
    Kestrel::Engine::Ref<LoadingScreenProgressBar> bar = loadingBar;
    auto tween = Kestrel::Tween::Float(from, target, duration,
                                       [bar](float value) {
                                           if (bar) {
                                               bar->SetProgress(value);
                                           }
                                       })
                     .SetEase(curve)
                     .SetId(tweenId);
    // Also when the animation is killed (a reset, the next animation): a caller awaiting the fill
    // must not wait for ever.
    co_await Kestrel::Tween::AwaitEnd(tween);
}

void LoadingUI::Report(long long downloadedBytes, long long totalBytes, float fraction) {
    // Reports arriving while the screen is down are dropped, not kept for when it comes up.
    if (!IsActive() || !downloadingBar) {
        return;
    }
    constexpr long long bytesPerMb = 1048576;
    // Integer division rounds down, so 5767168 bytes (5.5 MB) reads as 5. The fraction passes
    // unrounded, which lets the fill move between whole megabytes.
    downloadingBar->Report(downloadedBytes / bytesPerMb, totalBytes / bytesPerMb, fraction);
}

// Sets a flag only; the amount appears with the next report.
void LoadingUI::EnableDownloadAmount() {
    if (downloadingBar) {
        downloadingBar->SetShowAmount(true);
    }
}

// Later reports stop writing the amount, while the text already shown stays.
void LoadingUI::DisableDownloadAmount() {
    if (downloadingBar) {
        downloadingBar->SetShowAmount(false);
    }
}

void LoadingUI::ShowHints() {
    if (hints) {
        hints->ShowHints();
    }
}

}  // namespace Cobbleton::Ui
