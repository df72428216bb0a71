#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "core/addressables/IAddressableRequest.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel::AddressableAssets::Client {

// Runs content requests with bounded retries of network-like failures; callers get the request's
// result or one failure. The caller owns the request (and disposes it when it is disposable).
class IAddressableClient {
public:
    virtual ~IAddressableClient() = default;

    // R is a request class (or the request interface itself).
    template <class R>
    Task<typename R::ResultType> RequestAsync(std::shared_ptr<R> request, CancellationToken token = {});

protected:
    // One request with its result type erased: the typed front keeps the result.
    class IAttempts {
    public:
        virtual ~IAttempts() = default;
        virtual Task<> SendAsync(CancellationToken token) = 0;
        virtual Task<> ClearAsync(CancellationToken token) = 0;
    };

    // The attempts of one request, until one succeeds or the failure is final. `attempts` outlives
    // the call: the typed front awaits it.
    virtual Task<> RunAsync(IAttempts& attempts, CancellationToken token) = 0;

private:
    template <class T>
    class TypedAttempts final : public IAttempts {
    public:
        explicit TypedAttempts(std::shared_ptr<Requests::IAddressableRequest<T>> request)
            : request_(std::move(request)) {}

        Task<> SendAsync(CancellationToken token) override { return Send(this, std::move(token)); }
        Task<> ClearAsync(CancellationToken token) override { return request_->ClearAsync(std::move(token)); }

        T TakeResult() { return std::move(*result_); }

    private:
        static Task<> Send(TypedAttempts* self, CancellationToken token) {
            auto send = self->request_->SendAsync(std::move(token));
            auto result = co_await send;
            self->result_.emplace(std::move(result));
        }

        std::shared_ptr<Requests::IAddressableRequest<T>> request_;
        std::optional<T> result_;
    };
};

template <class R>
Task<typename R::ResultType> IAddressableClient::RequestAsync(std::shared_ptr<R> request,
                                                              CancellationToken token) {
    using T = typename R::ResultType;
    TypedAttempts<T> attempts(std::shared_ptr<Requests::IAddressableRequest<T>>(std::move(request)));
    auto run = RunAsync(attempts, std::move(token));
    co_await run;
    co_return attempts.TakeResult();
}

}  // namespace Kestrel::AddressableAssets::Client
