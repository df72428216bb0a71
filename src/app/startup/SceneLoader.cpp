/*
 * Starts scene loads and unloads on the content system and awaits them while a side loop reports
 * their progress. Both operations go through AwaitWithProgress, which ties the loop's lifetime to
 * the await. Loading hands its handle over and leaves it unreleased, whereas unloading releases
 * its own handle at the end.
 */
#include "app/startup/SceneLoader.h"

#include "platform/addressables/AwaitOperation.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/async/FrameWaits.h"
#include "ui/loading/ILoadingUIController.h"

namespace Cobbleton::App {

using namespace Kestrel;
using Content::AsyncOperationHandle;
using Content::SceneInstance;

namespace {

// Copies an operation's completion into a progress line once a frame until the operation is done
// or the copy is stopped; it never writes a last value of its own.
class OperationProgressCopy {
public:
    // Without a progress line no loop is started, and Stop then merely cancels a token nobody
    // waits on.
    OperationProgressCopy(AsyncOperationHandle<SceneInstance> handle, std::shared_ptr<Ui::ILoadingProgress> progress) {
        if (progress) {
            loop_ = Run(std::move(handle), std::move(progress), source_.Token());
        }
    }
    ~OperationProgressCopy() { Stop(); }
    OperationProgressCopy(const OperationProgressCopy&) = delete;
    OperationProgressCopy& operator=(const OperationProgressCopy&) = delete;

    void Stop() { source_.Cancel(); }

private:
    static Task<> Run(AsyncOperationHandle<SceneInstance> handle, std::shared_ptr<Ui::ILoadingProgress> progress,
                      CancellationToken token) {
        // Validity is tested first on each pass, because the handle may have been released during
        // the frame wait.
        while (handle.IsValid() && !handle.IsDone()) {
            progress->SetProgress(handle.PercentComplete());
            // Suppressed cancellation arrives as a bool, so stopping the copy ends the loop
            // quietly instead of throwing inside a task that nobody awaits.
            const bool canceled = co_await NextFrame(token).SuppressCancellation();
            if (canceled) {
                co_return;
            }
        }
    }

    CancellationTokenSource source_;
    Task<> loop_;
};

Task<SceneInstance> AwaitWithProgress(AsyncOperationHandle<SceneInstance> handle,
                                      std::shared_ptr<Ui::ILoadingProgress> progress, CancellationToken token) {
    // Stopped when this ends, however it ends.
    OperationProgressCopy copy(handle, std::move(progress));
    // A failure or cancellation is thrown from the await below; the copy is then destroyed during
    // unwinding, which stops the progress loop.
    auto done = Content::Await(handle, std::move(token));
    SceneInstance scene = co_await done;
    co_return scene;
}

}  // namespace

SceneLoader::SceneLoader(std::shared_ptr<Content::IContentSystem> content) : content(std::move(content)) {}

Task<SceneInstance> SceneLoader::LoadSceneAsync(const Engine::AssetReference& sceneReference,
                                               std::shared_ptr<Ui::ILoadingProgress> progress,
                                               CancellationToken token) {
    // This method is no coroutine: the load is requested during the call itself, and
    // sceneReference is not needed after it returns.
    auto handle =
        content->LoadSceneAsync(sceneReference.RuntimeKey(), Content::LoadSceneMode::Additive, true, LoadPriority);
    return AwaitWithProgress(std::move(handle), std::move(progress), std::move(token));
}

Task<> SceneLoader::UnloadSceneAsync(SceneInstance scene, std::shared_ptr<Ui::ILoadingProgress> progress,
                                     CancellationToken token) {
    // Released here once it ended (an auto-released handle would be gone before its await saw it).
    auto handle = content->UnloadSceneAsync(scene, false);
    // The guard is declared before the await, so its destructor releases the handle after success,
    // failure and cancellation alike.
    struct Release {
        Content::AsyncOperationHandle<SceneInstance> handle;
        ~Release() {
            if (handle.IsValid()) {
                handle.Release();
            }
        }
    } release{handle};
    auto unloaded = AwaitWithProgress(handle, std::move(progress), std::move(token));
    co_await unloaded;
}

}  // namespace Cobbleton::App
