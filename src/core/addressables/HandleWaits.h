#pragma once

#include "platform/addressables/AsyncOperation.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/Task.h"

namespace Kestrel::AddressableAssets::Requests {

// Ends once `handle` is no longer valid, looking at the Update point of each frame; at once when it
// is not valid now.
inline Task<> WaitWhileValid(Content::AsyncOperationHandle<void> handle, CancellationToken token) {
    if (!handle.IsValid()) {
        co_return;
    }
    const auto valid = [handle] { return handle.IsValid(); };
    auto wait = WaitWhile(valid, token);
    co_await wait;
}

// Releases the handle's reference when it is valid.
inline void ReleaseIfValid(const Content::AsyncOperationHandle<void>& handle) {
    if (handle.IsValid()) {
        handle.Release();
    }
}

}  // namespace Kestrel::AddressableAssets::Requests
