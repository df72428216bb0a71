#pragma once

#include <exception>
#include <type_traits>

#include "platform/addressables/AsyncOperation.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Content {

// Awaits a content operation, looking at it at the frame's Update point once per frame (not at all
// when it is already done). Ends with the operation's result (nothing for untyped handles), its
// failure, InvalidOperationException when the handle was released meanwhile, or a cancellation of
// `token`. Cancelling releases nothing: the handle stays the caller's to release.
//     auto load = Await(content.LoadAssetAsync<TextAsset>(key), token);
//     auto asset = co_await load;
template <class T>
Task<T> Await(AsyncOperationHandle<T> handle, CancellationToken token = {}) {
    const auto ended = [handle] { return !handle.IsValid() || handle.IsDone(); };
    if (!ended()) {
        auto wait = WaitUntil(ended, token);
        co_await wait;
    }
    if (!handle.IsValid()) {
        throw InvalidOperationException("The content operation was released while it was awaited");
    }
    if (handle.Status() == AsyncOperationStatus::Failed) {
        std::rethrow_exception(handle.OperationException());
    }
    if constexpr (!std::is_void_v<T>) {
        co_return handle.Result();
    }
}

}  // namespace Kestrel::Content
