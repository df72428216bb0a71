#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ReloadableCancellationTokenSource.h"
#include "platform/addressables/AsyncOperation.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Ref.h"
#include "ui/loading/ILoadingUIController.h"

namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Ui {

class LoadingUI;
class LoadingScreenSettings;

// The one loading screen controller: counts the guards, owns the loading bar for the load or for
// downloads, and animates the downloads the content system reports.
class LoadingUIController final : public ILoadingUIController, public Kestrel::IDisposable {
public:
    // Without a repository (a boot without data models) the settings' defaults apply.
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<LoadingUI>, Kestrel::Di::Optional<App::IModelsRepository>>;

    LoadingUIController(std::shared_ptr<LoadingUI> loadingUI, std::shared_ptr<App::IModelsRepository> modelsRepository);
    ~LoadingUIController() override;

    // ILoadingProgress
    void UpdateText(const std::string& message) override;
    void SetProgress(float progress01) override;
    Kestrel::Task<> AnimateProgress(float progress01) override;

    // ILoadingUIController
    std::shared_ptr<Kestrel::IDisposable> ShowLoadingScreen() override;
    void ShowLoadingBar() override;
    void HideLoadingBar() override;
    Kestrel::Task<> AnimateFakeProgress() override;
    std::shared_ptr<ILoadingSegments> GetLoadingSegments() override;

    // IDownloadReport
    void Report(Kestrel::Content::AsyncOperationHandle<void> handle, Kestrel::CancellationToken token) override;

    void Dispose() override;

    void EnableDownloadAmount();
    void DisableDownloadAmount();
    bool IsLoading() const { return lockCounter > 0; }
    bool HasDownload() const { return !downloadingQueue.empty(); }
    bool IsShowingLoad() const { return isShowingLoad; }

    // The weights of the three slices for an animatedProgress (clamped to 0..1 when it is not).
    static std::vector<int> LoadingSegmentWeights(float animatedProgress);
    // The container's float comparer: equal within 0.00001.
    static bool FloatEquals(float a, float b);

private:
    class LoadingProgressDisposableGuard;
    struct QueuedDownload {
        Kestrel::Content::AsyncOperationHandle<void> handle;
        Kestrel::CancellationToken token;
    };

    void RemoveLocker();
    void HideScreen();
    const LoadingScreenSettings& Settings();
    Kestrel::Task<> ReportWithAnimation();

    // The scene's component: it may go before the controller.
    Kestrel::Engine::Ref<LoadingUI> loadingUI;
    std::shared_ptr<App::IModelsRepository> modelsRepository;
    std::shared_ptr<LoadingScreenSettings> settings;
    int lockCounter = 0;
    // In report order; a handle is queued once.
    std::vector<QueuedDownload> downloadingQueue;
    bool isShowingLoad = false;
    Kestrel::ReloadableCancellationTokenSource downloadingAnimationCts;
    Kestrel::ReloadableCancellationTokenSource showProgressCancellation;
};

}  // namespace Cobbleton::Ui
