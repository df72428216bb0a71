/*
 * Counts the holds on the loading screen, showing it on the first and hiding it on the last, and
 * lets the load and the downloads take turns on its progress bar. A hold is a guard whose Dispose
 * leads to RemoveLocker. Reported downloads join a queue that a coroutine plays from the front;
 * while isShowingLoad is set they wait there until HideLoadingBar starts it. Hiding the screen
 * cancels both token sources and empties the queue.
 */
#include "ui/loading/LoadingUIController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/async/FrameWaits.h"
#include "platform/engine/Debug.h"
#include "ui/loading/LoadingScreenSettings.h"
#include "ui/loading/LoadingSegments.h"
#include "ui/loading/LoadingUI.h"

namespace Cobbleton::Ui {

namespace {

using Kestrel::Engine::Debug;

constexpr const char* ProgressWithoutScreen = "Попытка обновить загрузку когда LoadingScreen не был показан";
constexpr const char* AnimationWithoutScreen = "Попытка показать анимацию загрузки когда LoadingScreen не был показан";
constexpr const char* HideWithoutScreen = "Попытка скрыть загрузку когда LoadingScreen не был показан";

}  // namespace

// Releases its hold on the screen once.
class LoadingUIController::LoadingProgressDisposableGuard final : public Kestrel::IDisposable {
public:
    explicit LoadingProgressDisposableGuard(std::weak_ptr<ILoadingProgress> controller)
        : controller(std::move(controller)) {}

    void Dispose() override {
        // The member is emptied before the release, so a second Dispose locks an empty pointer and
        // does not count down again. A controller already gone is skipped.
        auto held = std::exchange(controller, {}).lock();
        if (held) {
            static_cast<LoadingUIController&>(*held).RemoveLocker();
        }
    }

private:
    std::weak_ptr<ILoadingProgress> controller;
};

// Keeps the component in a Ref without sharing its ownership. The download source starts
// cancelled, as no animation runs until ReportWithAnimation reloads it.
LoadingUIController::LoadingUIController(std::shared_ptr<LoadingUI> loadingUI,
                                         std::shared_ptr<App::IModelsRepository> modelsRepository)
    : loadingUI(loadingUI.get()), modelsRepository(std::move(modelsRepository)),
      downloadingAnimationCts(Kestrel::ReloadableCancellationTokenSource::CreateCancelled()) {}

LoadingUIController::~LoadingUIController() = default;

void LoadingUIController::Dispose() {
    downloadingAnimationCts.Cancel();
    showProgressCancellation.Cancel();
}

bool LoadingUIController::FloatEquals(float a, float b) {
    return std::fabs(a - b) <= 0.00001F;
}

std::vector<int> LoadingUIController::LoadingSegmentWeights(float animatedProgress) {
    // Clamped first (NaN as 0), so that the product converts to an int and the weights stay
    // 0..100 with a positive sum.
    float share = animatedProgress;
    // Written as a negation because a comparison with NaN is false: share <= 0 would let NaN
    // through to the conversion.
    if (!(share > 0)) {
        share = 0;
    } else if (share > 1) {
        share = 1;
    }
    const int a = static_cast<int>(share * 100.0F);
    // The remainder is halved in integers, so an odd one loses 1: 0.5 gives {50, 25, 25}, while
    // 0.75 gives {75, 12, 12} with a sum of 99.
    const int b = (100 - a) / 2;
    return {a, b, b};
}

const LoadingScreenSettings& LoadingUIController::Settings() {
    // Read on first use and kept; while the read yields nothing, each call tries again and answers
    // with the defaults. Those are static because the method returns a reference.
    if (!settings) {
        settings = ReadLoadingScreenSettings(modelsRepository);
    }
    static const LoadingScreenSettings defaults;
    return settings ? *settings : defaults;
}

std::shared_ptr<Kestrel::IDisposable> LoadingUIController::ShowLoadingScreen() {
    auto guard = std::make_shared<LoadingProgressDisposableGuard>(weak_from_this());
    if (lockCounter <= 0 && loadingUI) {
        loadingUI->ShowScreen();
        loadingUI->ResetProgress();
    }
    // Counted even without a LoadingUI, so the guards stay balanced. With two guards the count
    // goes 1, 2, then back to 1 on the first Dispose with the screen still up, and to 0 on the
    // second, which hides it.
    ++lockCounter;
    return guard;
}

void LoadingUIController::RemoveLocker() {
    --lockCounter;
    if (lockCounter < 0) {
        throw std::out_of_range("LoadingUIController: more releases than guards");
    }
    if (lockCounter == 0) {
        HideScreen();
    }
}

void LoadingUIController::HideScreen() {
    // This source is reloaded because ReportWithAnimation just takes its token; the download
    // source can stay cancelled, since each run reloads it first.
    showProgressCancellation.CancelAndReload();
    downloadingAnimationCts.Cancel();
    isShowingLoad = false;
    downloadingQueue.clear();
    if (loadingUI) {
        loadingUI->HideScreen();
    }
}

void LoadingUIController::UpdateText(const std::string&) {
    if (loadingUI) {
        loadingUI->ShowProgress();
    }
}

void LoadingUIController::SetProgress(float progress01) {
    if (lockCounter <= 0) {
        Debug::LogError(ProgressWithoutScreen);
        return;
    }
    if (loadingUI) {
        loadingUI->SetProgress(progress01);
    }
}

Kestrel::Task<> LoadingUIController::AnimateProgress(float progress01) {
    if (lockCounter <= 0) {
        Debug::LogError(AnimationWithoutScreen);
        return Kestrel::Task<>::CompletedTask();
    }
    if (!loadingUI) {
        return Kestrel::Task<>::CompletedTask();
    }
    return loadingUI->AnimateLoadingProgress(progress01);
}

Kestrel::Task<> LoadingUIController::AnimateFakeProgress() {
    if (!loadingUI) {
        return Kestrel::Task<>::CompletedTask();
    }
    return loadingUI->AnimateLoadingProgress(Settings().animatedProgress);
}

std::shared_ptr<ILoadingSegments> LoadingUIController::GetLoadingSegments() {
    return SplitSequential(LoadingSegmentWeights(Settings().animatedProgress));
}

void LoadingUIController::ShowLoadingBar() {
    if (lockCounter <= 0) {
        return;
    }
    isShowingLoad = true;
    if (loadingUI) {
        loadingUI->ResetProgress();
    }
}

void LoadingUIController::HideLoadingBar() {
    if (lockCounter <= 0) {
        Debug::LogError(HideWithoutScreen);
        return;
    }
    isShowingLoad = false;
    if (HasDownload()) {
        ReportWithAnimation().Forget();
    } else if (loadingUI) {
        loadingUI->HideProgress();
    }
}

void LoadingUIController::EnableDownloadAmount() {
    if (loadingUI) {
        loadingUI->EnableDownloadAmount();
    }
}

void LoadingUIController::DisableDownloadAmount() {
    if (loadingUI) {
        loadingUI->DisableDownloadAmount();
    }
}

void LoadingUIController::Report(Kestrel::Content::AsyncOperationHandle<void> handle, Kestrel::CancellationToken token) {
    if (lockCounter <= 0 || !handle.IsValid() || handle.IsDone() || token.IsCancellationRequested()) {
        return;
    }
    const bool queued = std::any_of(downloadingQueue.begin(), downloadingQueue.end(),
                                    [&](const QueuedDownload& entry) { return entry.handle == handle; });
    if (!queued) {
        downloadingQueue.push_back({handle, token});
    }
    if (!isShowingLoad) {
        ReportWithAnimation().Forget();
    }
}

Kestrel::Task<> LoadingUIController::ReportWithAnimation() {
    // Cancels the token of an earlier run, so that it stops when this one takes over the bar. The
    // new token is copied below, because a later run replaces it in the source.
    downloadingAnimationCts.CancelAndReload();
    if (loadingUI) {
        loadingUI->ShowProgress();
    }
    const Kestrel::CancellationToken downloadToken = downloadingAnimationCts.Token();
    const Kestrel::CancellationToken progressToken =
        showProgressCancellation.IsValid() ? showProgressCancellation.Token() : Kestrel::CancellationToken{};
    while (!downloadingQueue.empty() && !downloadToken.IsCancellationRequested()) {
        // Copied, not referenced: the vector can grow or be cleared while the coroutine waits for
        // a frame.
        const QueuedDownload entry = downloadingQueue.front();
        // Any of three events ends this entry: the reporter's own token, a newer run, or the
        // screen being hidden.
        auto linked = Kestrel::CancellationTokenSource::CreateLinkedTokenSource({entry.token, downloadToken, progressToken});
        const Kestrel::CancellationToken token = linked.Token();
        auto handle = entry.handle;
        if (handle.IsValid() && !handle.IsDone() && !token.IsCancellationRequested()) {
            if (loadingUI) {
                loadingUI->ResetProgress();
            }
            auto status = handle.GetDownloadStatus();
            if (FloatEquals(static_cast<float>(status.totalBytes), 0)) {
                co_await Kestrel::NextFrame(Kestrel::FramePoint::Update, token);
                // The handle may have gone during that frame.
                if (handle.IsValid()) {
                    status = handle.GetDownloadStatus();
                }
            }
            // Bytes already there at the start are left out, so the bar begins at 0: with 30 of
            // 130 at first and 80 later, it reports 50 of 100 and 0.5. With nothing left to count
            // the fraction stays 0, which avoids a division by zero.
            const std::int64_t offset = status.downloadedBytes;
            while (handle.IsValid() && !handle.IsDone() && !token.IsCancellationRequested()) {
                status = handle.GetDownloadStatus();
                if (auto failure = handle.OperationException()) {
                    std::rethrow_exception(failure);
                }
                const std::int64_t downloaded = status.downloadedBytes - offset;
                const std::int64_t total = status.totalBytes - offset;
                const float fraction = total < 1 ? 0.0F : static_cast<float>(downloaded) / static_cast<float>(total);
                if (loadingUI) {
                    loadingUI->Report(downloaded, total, fraction);
                }
                // Cancellation is suppressed so that the loop ends by its own condition and still
                // reaches the Dispose and the erase below.
                const bool canceled =
                    co_await Kestrel::NextFrame(Kestrel::FramePoint::Update, token).SuppressCancellation();
                (void)canceled;
            }
        }
        linked.Dispose();
        // Searched by handle, since HideScreen may have cleared the queue during the waits and the
        // front may be another entry.
        const auto found = std::find_if(downloadingQueue.begin(), downloadingQueue.end(),
                                        [&](const QueuedDownload& queued) { return queued.handle == handle; });
        if (found != downloadingQueue.end()) {
            downloadingQueue.erase(found);
        }
    }
}

}  // namespace Cobbleton::Ui
