/*
 * Copies the progress of a running operation to a progress line, once per frame. Report starts a
 * detached ReportLoop that asks the subclass for IsDone and Progress01, and hands back a Reporter
 * whose cancellation source ends that loop.
 */
#include "ui/loading/ProgressReporter.h"

#include "platform/async/FrameWaits.h"
#include "platform/async/Task.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "ui/loading/ILoadingUIController.h"

namespace Cobbleton::Ui {

namespace {

// Takes shared pointers by value, so both objects stay alive as long as the loop runs, even when
// the caller has dropped them.
Kestrel::Task<> ReportLoop(std::shared_ptr<ProgressReporter> reporter, std::shared_ptr<ILoadingProgress> progress,
                           Kestrel::CancellationToken token) {
    while (!reporter->IsDone()) {
        progress->SetProgress(reporter->Progress01());
        const bool canceled =
            co_await Kestrel::NextFrame(Kestrel::FramePoint::Update, token).SuppressCancellation();
        if (canceled) {
            co_return;
        }
    }
}

}  // namespace

ProgressReporter::Reporter::Reporter(std::shared_ptr<ProgressReporter> parent) : parent(std::move(parent)) {}

ProgressReporter::Reporter::~Reporter() {
    // Dropping the last pointer to the Reporter also stops the polling, so a caller has to keep it
    // for as long as progress is wanted.
    Dispose();
}

void ProgressReporter::Reporter::Dispose() {
    if (cts) {
        // The source leaves the member before it is cancelled, so a repeated or nested Dispose
        // finds nothing to cancel.
        auto source = std::move(*cts);
        cts.reset();
        source.Cancel();
        source.Dispose();
    }
    parent.reset();
}

std::shared_ptr<Kestrel::IDisposable> ProgressReporter::Report() {
    auto reporter = std::make_shared<Reporter>(shared_from_this());
    if (progress) {
        reporter->cts.emplace();
        ReportLoop(shared_from_this(), progress, reporter->cts->Token()).Forget();
    }
    return reporter;
}

AsyncOperationHandleProgressReporter::AsyncOperationHandleProgressReporter(
    std::shared_ptr<ILoadingProgress> progress, Kestrel::Content::AsyncOperationHandle<void> asyncOperationHandle)
    : ProgressReporter(std::move(progress)), asyncOperationHandle(std::move(asyncOperationHandle)) {}

bool AsyncOperationHandleProgressReporter::IsDone() const {
    // A handle released meanwhile has nothing more to report.
    return !asyncOperationHandle.IsValid() || asyncOperationHandle.IsDone();
}

float AsyncOperationHandleProgressReporter::Progress01() const {
    return asyncOperationHandle.IsValid() ? asyncOperationHandle.PercentComplete() : 1.0F;
}

AsyncOperationProgressReporter::AsyncOperationProgressReporter(
    std::shared_ptr<ILoadingProgress> progress, std::shared_ptr<Kestrel::Engine::AsyncOperation> asyncOperation)
    : ProgressReporter(std::move(progress)), asyncOperation(std::move(asyncOperation)) {}

bool AsyncOperationProgressReporter::IsDone() const {
    return !asyncOperation || asyncOperation->IsDone();
}

float AsyncOperationProgressReporter::Progress01() const {
    // With no operation IsDone is true, and 1 agrees with that.
    return asyncOperation ? asyncOperation->Progress() : 1.0F;
}

}  // namespace Cobbleton::Ui
