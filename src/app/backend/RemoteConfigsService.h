#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "app/backend/IBackendConfigDeliveryApi.h"
#include "app/backend/IRemoteConfigsService.h"
#include "app/backend/RemoteConfigParser.h"
#include "core/ReloadableCancellationTokenSource.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/base/Exceptions.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Inject.h"
#include "platform/engine/Debug.h"

namespace Kestrel::Backend {

// Loads config sets through the config-delivery API. A failed or cancelled fetch is a warning in
// the engine log, and the load then delivers the default set. A new load cancels the one still
// running; a load so superseded delivers the default set and leaves the service to the newer one.
template <class T>
class RemoteConfigsService final : public IRemoteConfigsService<T>, public IDisposable {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<IBackendConfigDeliveryApi>, std::shared_ptr<RemoteConfigParser<T>>,
                   Di::Id<CancellationTokenIds::Session, CancellationToken>>;
    RemoteConfigsService(std::shared_ptr<IBackendConfigDeliveryApi> configDeliveryApi,
                         std::shared_ptr<RemoteConfigParser<T>> remoteConfigParser, CancellationToken token)
        : configDeliveryApi_(std::move(configDeliveryApi)),
          remoteConfigParser_(std::move(remoteConfigParser)),
          token_(std::move(token)) {
        if (!configDeliveryApi_ || !remoteConfigParser_) {
            throw ArgumentNullException(
                "RemoteConfigsService: a config-delivery API and a parser are needed");
        }
    }
    ~RemoteConfigsService() override { Dispose(); }
    RemoteConfigsService(const RemoteConfigsService&) = delete;
    RemoteConfigsService& operator=(const RemoteConfigsService&) = delete;

    std::shared_ptr<const Backend::RemoteConfigAggregator<T>> RemoteConfigAggregator() const override {
        return aggregator_;
    }
    bool IsLoading() const override { return tokenSource_.IsValid(); }

    Task<std::shared_ptr<const Backend::RemoteConfigAggregator<T>>> LoadConfigs(
        std::string version, CancellationToken cancellationToken) override {
        const std::uint64_t load = ++loads_;
        tokenSource_.CancelAndReload(cancellationToken, token_);
        std::shared_ptr<BackendConfig> answer;
        std::exception_ptr failure;
        try {
            const CancellationToken loadToken = tokenSource_.Token();
            auto fetch = configDeliveryApi_->FetchConfig(std::move(version), loadToken);
            // Ends at once when the load is cancelled, so that nothing waits on a disposed service.
            std::shared_ptr<BackendConfig> fetched = co_await fetch.WithCancellation(loadToken);
            answer = std::move(fetched);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            Engine::Debug::LogWarning(Engine::DescribeException(failure));
            answer.reset();
        }
        const bool current = load == loads_;
        if (current) {
            tokenSource_.Cancel();
        }
        auto sets = remoteConfigParser_->ParseGameConfigs(answer.get());
        if (sets.empty()) {
            throw InvalidOperationException("The delivered config set holds no settings");
        }
        auto result = std::make_shared<const Backend::RemoteConfigAggregator<T>>(std::move(sets.front()));
        if (current) {
            aggregator_ = result;
        }
        co_return result;
    }

    void Dispose() override {
        ++loads_;
        tokenSource_.Cancel();
    }

private:
    std::shared_ptr<IBackendConfigDeliveryApi> configDeliveryApi_;
    std::shared_ptr<RemoteConfigParser<T>> remoteConfigParser_;
    CancellationToken token_;
    std::shared_ptr<const Backend::RemoteConfigAggregator<T>> aggregator_;
    // Counts loads (and disposal), so that a superseded load leaves the holder to the newer one.
    std::uint64_t loads_ = 0;
    ReloadableCancellationTokenSource tokenSource_;
};

}  // namespace Kestrel::Backend
