#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/network/IRequestHandler.h"
#include "app/network/MessageResponse.h"
#include "app/network/Payload.h"
#include "app/network/QueryParameters.h"
#include "app/network/ResultType.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/web/WebHeaders.h"

namespace Kestrel::NetworkClient {

// The HTTP client of the backend calls. The calls are templates over the result type T (a text,
// or a record read from a JSON answer) and run over virtual, type-erased cores; a failure anywhere
// in the handler chain (a web-request failure, a cancellation, a plain error) fails the task.
// Without a value from the chain the result is the default of T.
class INetworkClient {
public:
    virtual ~INetworkClient() = default;

    // Default headers copied into every request.
    virtual Engine::WebHeaders& Headers() = 0;

    template <class T>
    Task<T> GetAsync(std::string url, CancellationToken cancellationToken, bool requireAuthentication,
                     bool supportCompression, QueryParameters query = {}) {
        return ValueOf<T>(GetCoreAsync(std::move(url), std::move(cancellationToken), requireAuthentication,
                                       supportCompression, std::move(query), ResultType::Of<T>()));
    }

    template <class T>
    Task<T> PutAsync(std::string url, Payload payload, CancellationToken cancellationToken,
                     bool requireAuthentication, bool supportCompression, QueryParameters query = {}) {
        return ValueOf<T>(PutCoreAsync(std::move(url), std::move(payload), std::move(cancellationToken),
                                       requireAuthentication, supportCompression, std::move(query),
                                       ResultType::Of<T>()));
    }

    // Starts a PUT that runs on its own and hands back its handle at once. The caller owns the
    // handle and disposes it once it has ended.
    template <class T = std::string>
    std::shared_ptr<IRequestHandler> PutRequestAsync(std::string url, Payload payload,
                                                     CancellationToken cancellationToken,
                                                     bool requireAuthentication, bool supportCompression,
                                                     QueryParameters query = {}) {
        return PutRequestCore(std::move(url), std::move(payload), std::move(cancellationToken),
                              requireAuthentication, supportCompression, std::move(query),
                              ResultType::Of<T>());
    }

    template <class T>
    Task<T> PostAsync(std::string url, Payload payload, CancellationToken cancellationToken,
                      bool requireAuthentication, bool supportCompression, QueryParameters query = {}) {
        return ValueOf<T>(PostCoreAsync(std::move(url), std::move(payload), std::move(cancellationToken),
                                        requireAuthentication, supportCompression, std::move(query),
                                        ResultType::Of<T>()));
    }

    // The type-erased cores. A test double fills the answer's value with a T of the `result` it is
    // asked for (or leaves it empty for the default).
    virtual Task<AnyResponse> GetCoreAsync(std::string url, CancellationToken cancellationToken,
                                           bool requireAuthentication, bool supportCompression,
                                           QueryParameters query, ResultType result) = 0;
    virtual Task<AnyResponse> PutCoreAsync(std::string url, Payload payload,
                                           CancellationToken cancellationToken, bool requireAuthentication,
                                           bool supportCompression, QueryParameters query,
                                           ResultType result) = 0;
    virtual std::shared_ptr<IRequestHandler> PutRequestCore(std::string url, Payload payload,
                                                            CancellationToken cancellationToken,
                                                            bool requireAuthentication,
                                                            bool supportCompression, QueryParameters query,
                                                            ResultType result) = 0;
    virtual Task<AnyResponse> PostCoreAsync(std::string url, Payload payload,
                                            CancellationToken cancellationToken, bool requireAuthentication,
                                            bool supportCompression, QueryParameters query,
                                            ResultType result) = 0;

private:
    template <class T>
    static Task<T> ValueOf(Task<AnyResponse> inner) {
        AnyResponse answer = co_await std::move(inner);
        co_return MessageResponse<T>(std::move(answer)).Value();
    }
};

}  // namespace Kestrel::NetworkClient
