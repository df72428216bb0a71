#pragma once

#include <memory>
#include <optional>

#include "platform/addressables/AsyncOperation.h"
#include "platform/async/CancellationToken.h"
#include "platform/base/IDisposable.h"

namespace Kestrel::Engine {
class AsyncOperation;
}

namespace Cobbleton::Ui {

class ILoadingProgress;

// Polls an operation once a frame and feeds its progress into a progress line until the operation
// is done or the returned disposable is disposed. Writes no final value.
class ProgressReporter : public std::enable_shared_from_this<ProgressReporter> {
public:
    // Stops the polling when disposed.
    class Reporter final : public Kestrel::IDisposable {
    public:
        explicit Reporter(std::shared_ptr<ProgressReporter> parent);
        ~Reporter() override;
        void Dispose() override;

    private:
        friend class ProgressReporter;
        std::shared_ptr<ProgressReporter> parent;
        std::optional<Kestrel::CancellationTokenSource> cts;
    };

    explicit ProgressReporter(std::shared_ptr<ILoadingProgress> progress) : progress(std::move(progress)) {}
    virtual ~ProgressReporter() = default;

    virtual bool IsDone() const = 0;
    virtual float Progress01() const = 0;

    // Starts polling; the reporter must be owned by a shared pointer.
    std::shared_ptr<Kestrel::IDisposable> Report();

protected:
    std::shared_ptr<ILoadingProgress> progress;
};

// Over a content operation handle: done and percent complete.
class AsyncOperationHandleProgressReporter final : public ProgressReporter {
public:
    AsyncOperationHandleProgressReporter(std::shared_ptr<ILoadingProgress> progress,
                                         Kestrel::Content::AsyncOperationHandle<void> asyncOperationHandle);

    bool IsDone() const override;
    float Progress01() const override;

private:
    Kestrel::Content::AsyncOperationHandle<void> asyncOperationHandle;
};

// Over an engine asynchronous operation (a scene load): done and progress.
class AsyncOperationProgressReporter final : public ProgressReporter {
public:
    AsyncOperationProgressReporter(std::shared_ptr<ILoadingProgress> progress,
                                   std::shared_ptr<Kestrel::Engine::AsyncOperation> asyncOperation);

    bool IsDone() const override;
    float Progress01() const override;

private:
    std::shared_ptr<Kestrel::Engine::AsyncOperation> asyncOperation;
};

}  // namespace Cobbleton::Ui
