#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "analytics/api/AnalyticsEvent.h"
#include "analytics/api/AnalyticsSettings.h"
#include "analytics/api/IAnalyticsService.h"
#include "analytics/api/IAnalyticsSettings.h"
#include "analytics/performance/PerformanceTracker.h"
#include "analytics/service/AnalyticsRecords.h"
#include "app/network/INetworkClient.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "core/storage/PersistentStorage.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel::Analytics {

// Wraps events in envelopes; the split number orders events stamped in the same millisecond.
class KestrellyticEventDataFactory {
public:
    // The envelope as compact JSON text, stamped now.
    std::string Create(const std::string& userId, const AnalyticsEvent& event);
    // The split number of an event stamped at `unixMilliseconds`.
    std::int32_t NextSubsequence(std::int64_t unixMilliseconds);

private:
    std::int64_t lastEventTime_ = INT64_MIN;
    std::int32_t subsequenceCounter_ = 0;
    std::string text_;
};

// The advertising id of the device.
class IAdvertisingIdProvider {
public:
    virtual ~IAdvertisingIdProvider() = default;
    virtual Task<std::string> GetId() = 0;
};

// Asks the platform's bridge for the advertising id; "" when it fails.
class AndroidAdvertisingIdProvider final : public IAdvertisingIdProvider {
public:
    Task<std::string> GetId() override;
};

// The queue of pending entries and its one sending routine.
class AnalyticsNetwork {
public:
    using Dependencies = Di::Inject<std::shared_ptr<NetworkClient::INetworkClient>, std::shared_ptr<IAnalyticsSettings>,
                                    std::shared_ptr<PersistentStorage<AnalyticsNetworkQueue>>,
                                    std::shared_ptr<KestrellyticEventDataFactory>,
                                    Di::Id<CancellationTokenIds::Session, CancellationToken>>;
    AnalyticsNetwork(std::shared_ptr<NetworkClient::INetworkClient> client, std::shared_ptr<IAnalyticsSettings> settings,
                     std::shared_ptr<PersistentStorage<AnalyticsNetworkQueue>> storage,
                     std::shared_ptr<KestrellyticEventDataFactory> factory, CancellationToken token);
    ~AnalyticsNetwork();

    // `clean`: the saved queue of an earlier registration is deleted first.
    void Initialize(bool clean);
    void SendKestrellyticsEvent(const std::string& userId, const AnalyticsEvent& event);
    void SendProfileEvent(std::string document, bool isUpdate);
    void CommitState();

    const AnalyticsNetworkQueue* Queue() const { return queue_.get(); }
    bool IsPumping() const { return pumping_; }

private:
    struct Outcome {
        bool success = false;
        int count = 0;
    };

    void Enqueue(AnalyticsNetworkQueue::Entry entry);
    void StartPump();
    Task<> Pump();
    Task<Outcome> SendFirst(int n);
    Task<Json::OrderedJson> StartRequest(const std::string& endpoint, std::string payload, bool isUpdate,
                                         const CancellationToken& token);

    std::shared_ptr<NetworkClient::INetworkClient> client_;
    std::shared_ptr<IAnalyticsSettings> settings_;
    std::shared_ptr<PersistentStorage<AnalyticsNetworkQueue>> storage_;
    std::shared_ptr<KestrellyticEventDataFactory> factory_;
    CancellationToken sessionToken_;
    // Ends the pump when this object goes.
    CancellationTokenSource lifetime_;
    std::shared_ptr<AnalyticsNetworkQueue> queue_;
    bool pumping_ = false;
};

// Adds each frame's scaled game time to the profile.
class AnalyticsGameTimeProcessor final : public Di::ITickable {
public:
    void Initialize(std::shared_ptr<AnalyticsProfile> profile);
    void Tick() override;
    void Advance(float scaledDelta);

private:
    std::shared_ptr<AnalyticsProfile> profile_;
};

class AnalyticsService final : public IAnalyticsService {
public:
    using Dependencies =
        Di::Inject<std::shared_ptr<PersistentStorage<AnalyticsProfile>>, std::shared_ptr<AnalyticsNetwork>,
                   std::shared_ptr<IAnalyticsSettings>, std::shared_ptr<IAdvertisingIdProvider>,
                   std::shared_ptr<AnalyticsGameTimeProcessor>, std::shared_ptr<IPerformanceTracker>>;
    AnalyticsService(std::shared_ptr<PersistentStorage<AnalyticsProfile>> profileStorage,
                     std::shared_ptr<AnalyticsNetwork> network, std::shared_ptr<IAnalyticsSettings> settings,
                     std::shared_ptr<IAdvertisingIdProvider> advertisingIdProvider,
                     std::shared_ptr<AnalyticsGameTimeProcessor> gameTimeProcessor,
                     std::shared_ptr<IPerformanceTracker> performanceTracker);

    Task<> Initialize(std::string userId, bool isNew) override;
    Task<> SendPermanentProfile(std::string versionName, std::string versionCode) override;
    void SendProfileUpdate(std::string versionName, std::string versionCode) override;
    void AllowSendPerformanceInfo(bool isActive) override { sendPerformance_ = isActive; }
    void Send(std::shared_ptr<AnalyticsEvent> eventData) override;
    void OnStateCommit() override;

    const AnalyticsProfile* Profile() const { return profile_.get(); }

private:
    VolatileProfileEvent VolatileFields(const std::string& versionName, const std::string& versionCode) const;

    std::shared_ptr<PersistentStorage<AnalyticsProfile>> profileStorage_;
    std::shared_ptr<AnalyticsNetwork> network_;
    std::shared_ptr<IAnalyticsSettings> settings_;
    std::shared_ptr<IAdvertisingIdProvider> advertisingIdProvider_;
    std::shared_ptr<AnalyticsGameTimeProcessor> gameTimeProcessor_;
    std::shared_ptr<IPerformanceTracker> performanceTracker_;
    std::shared_ptr<AnalyticsProfile> profile_;
    std::string userId_;
    bool sendPerformance_ = false;
};

// The analytics client in a sub-container with its own kernel; exposes IAnalyticsService. The
// container above must offer INetworkClient, IAnalyticsSettings, IPerformanceTracker and the
// session's cancellation token.
class AnalyticsInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Kestrel::Analytics
