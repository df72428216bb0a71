#pragma once

#include "platform/addressables/AsyncOperation.h"
#include "platform/async/CancellationToken.h"

namespace Kestrel::AddressableAssets {

// Shows a running content operation's progress (the loading screen does) until it completes or the
// token is cancelled. Report returns at once.
class IDownloadReport {
public:
    virtual ~IDownloadReport() = default;
    virtual void Report(Content::AsyncOperationHandle<void> handle, CancellationToken token) = 0;
};

// Only says that reporting started, in the engine log; no installer binds it.
class DebugConsoleDownloadReporter final : public IDownloadReport {
public:
    void Report(Content::AsyncOperationHandle<void> handle, CancellationToken token) override;
};

}  // namespace Kestrel::AddressableAssets
