/*
 * Logs one fixed line per call and returns, without looking at the handle or the token.
 */
#include "core/addressables/IDownloadReport.h"
#include "platform/engine/Debug.h"

namespace Kestrel::AddressableAssets {

void DebugConsoleDownloadReporter::Report(Content::AsyncOperationHandle<void> /*handle*/,
                                          CancellationToken /*token*/) {
    Engine::Debug::Log("Start reporting..");
}

}  // namespace Kestrel::AddressableAssets
