#pragma once

#include <utility>

#include "app/network/MessageResponse.h"
#include "app/network/RequestContext.h"
#include "app/network/ResultType.h"
#include "platform/async/Task.h"

namespace Kestrel::NetworkClient {

// One step of a client's handler chain; each holds the next handler inward. One instance serves
// every request of its client, several possibly in flight.
class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;

    template <class T>
    Task<MessageResponse<T>> SendAsync(RequestContextPtr ctx) {
        return Typed<T>(SendCoreAsync(std::move(ctx), ResultType::Of<T>()));
    }

    // The type-erased core: `result` is the type the caller wants the answer's value in.
    virtual Task<AnyResponse> SendCoreAsync(RequestContextPtr ctx, ResultType result) = 0;

private:
    template <class T>
    static Task<MessageResponse<T>> Typed(Task<AnyResponse> inner) {
        AnyResponse response = co_await std::move(inner);
        co_return MessageResponse<T>(std::move(response));
    }
};

}  // namespace Kestrel::NetworkClient
