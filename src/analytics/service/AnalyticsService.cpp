/*
 * Stamps analytics events, puts them with the profile documents in a saved queue and sends that
 * queue from the front. Initialize must run first: it loads the game time and the queue, and
 * shares one profile object between the service and the tick that advances it. Send completes an
 * event, wraps it as JSON and appends it, which starts the pump if none runs. The pump halves its
 * batch and waits after a failure, and removes entries once they are delivered or refused for
 * their endpoint. OnStateCommit saves both records.
 */
#include "analytics/service/AnalyticsService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/json/Json.h"
#include "platform/json/Writer.h"
#include "app/network/RequestContext.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::Analytics {
namespace {

// Event stamps and the register date both come from the frame loop's clock, cut to whole
// milliseconds.
std::int64_t UnixMillisecondsNow() {
    const auto now = Engine::FrameLoop::Current().Time().UtcNow();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
}

std::string SelectedCultureName() {
    return Engine::LocalizationSettings::Instance().SelectedLocale().code;
}

// A record from its file; an unreadable file is logged and a fresh record is used in its place.
template <class T>
std::shared_ptr<T> LoadOrFresh(PersistentStorage<T>& storage) {
    std::shared_ptr<T> record;
    try {
        record = storage.LoadData();
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning("Unreadable " + storage.File().filename().string() + ", starting afresh: " +
                                  error.what());
    }
    // Storage that answers null also ends here with a fresh record, so callers never receive null.
    return record ? record : std::make_shared<T>();
}

}  // namespace

// Counts up while the stamp repeats and starts again at 0 when it changes: stamps 1000, 1000, 1001
// give 0, 1, 0.
std::int32_t KestrellyticEventDataFactory::NextSubsequence(std::int64_t unixMilliseconds) {
    std::int32_t split = 0;
    if (unixMilliseconds == lastEventTime_) {
        split = subsequenceCounter_;
    } else {
        lastEventTime_ = unixMilliseconds;
    }
    // Holds the number for the next event with the same stamp; after a new stamp that is 1, since
    // this event took 0.
    subsequenceCounter_ = split + 1;
    return split;
}

std::string KestrellyticEventDataFactory::Create(const std::string& userId, const AnalyticsEvent& event) {
    // One reading serves both the split number and event_time. A second reading could fall in the
    // next millisecond and no longer match the split.
    const std::int64_t now = UnixMillisecondsNow();
    const std::int32_t split = NextSubsequence(now);
    std::string text;
    text.reserve(256);
    Json::Writer writer(text, Json::DefaultSettings.With(Json::Formatting::None));
    writer.BeginObject();
    writer("event_name", event.Name());
    writer("user_id", userId);
    writer("event_time", now);
    writer("split_num", split);
    writer.Key("value");
    // The event is serialized here and now, so its player time and performance must be filled in
    // before Create is called.
    writer.Object(event);
    writer.EndObject();
    return text;
}

// Answers the first line of a file under the persistent data path, creating the id on first use.
// The work is done before returning, so the task is already complete, and a failure gives an empty
// id instead of a failed task.
Task<std::string> AndroidAdvertisingIdProvider::GetId() {
    // The platform's advertising-id client answers the id kept for this installation.
    try {
        const auto file = Engine::Application::PersistentDataPath() / "vendors" / "advertising_id";
        std::string id;
        if (std::ifstream in(file); in) {
            std::getline(in, id);
        }
        // A missing file and an empty first line are treated alike: a new id is made and kept.
        if (id.empty()) {
            std::random_device device;
            std::mt19937_64 random(device());
            constexpr char digits[] = "0123456789abcdef";
            for (int i = 0; i < 32; ++i) {
                id += digits[random() % 16];
                // Dashes after digits 8, 12, 16 and 20 give groups of 8-4-4-4-12, 36 characters in
                // all.
                if (i == 7 || i == 11 || i == 15 || i == 19) {
                    id += '-';
                }
            }
            // An output stream does not create missing folders, so on a first run opening the file
            // would fail without this.
            std::filesystem::create_directories(file.parent_path());
            std::ofstream out(file, std::ios::trunc);
            out << id << '\n';
            if (!out) {
                // Caught below, so a file that cannot be opened gives an empty id rather than one
                // the next run would not find.
                throw IOException("the advertising id could not be kept");
            }
        }
        Engine::Debug::Log("Resolved android ads id: " + id);
        return Task<std::string>::FromResult(std::move(id));
    } catch (const std::exception& error) {
        Engine::Debug::Log(std::string("Resolving android id failed with exception ") + error.what());
        return Task<std::string>::FromResult(std::string());
    }
}

AnalyticsNetwork::AnalyticsNetwork(std::shared_ptr<NetworkClient::INetworkClient> client,
                                   std::shared_ptr<IAnalyticsSettings> settings,
                                   std::shared_ptr<PersistentStorage<AnalyticsNetworkQueue>> storage,
                                   std::shared_ptr<KestrellyticEventDataFactory> factory, CancellationToken token)
    : client_(std::move(client)),
      settings_(std::move(settings)),
      storage_(std::move(storage)),
      factory_(std::move(factory)),
      sessionToken_(std::move(token)),
      lifetime_(CancellationTokenSource::CreateLinkedTokenSource(sessionToken_)) {}

// Cancels the token shared by the pump's loop, its retry delay and the request under way.
AnalyticsNetwork::~AnalyticsNetwork() { lifetime_.Cancel(); }

void AnalyticsNetwork::Initialize(bool clean) {
    // Must come before the load below, or the entries of the earlier registration would be read
    // into memory and sent.
    if (clean) {
        storage_->ClearData();
    }
    queue_ = LoadOrFresh(*storage_);
    // Entries left from an earlier run start going out at once, without waiting for a new event.
    StartPump();
}

void AnalyticsNetwork::SendKestrellyticsEvent(const std::string& userId, const AnalyticsEvent& event) {
    // The endpoint is fixed when the event is queued, not when it is sent. Events may share a
    // request and use POST.
    Enqueue(AnalyticsNetworkQueue::Entry{factory_->Create(userId, event), settings_->Url(), true, false});
}

void AnalyticsNetwork::SendProfileEvent(std::string document, bool isUpdate) {
    // Profile documents never join a batch: each is sent as a bare object, not inside an array.
    Enqueue(AnalyticsNetworkQueue::Entry{std::move(document), settings_->ProfileUrl(), false, isUpdate});
}

// Appends only at the back, so the pump's entries at the front keep their places while their
// request is awaited. Throws before Initialize, as there is no queue yet to hold the entry.
void AnalyticsNetwork::Enqueue(AnalyticsNetworkQueue::Entry entry) {
    if (!queue_) {
        throw InvalidOperationException("AnalyticsNetwork: queued before Initialize");
    }
    queue_->eventsQueue.push_back(std::move(entry));
    StartPump();
}

// Does nothing before Initialize, so a commit that early cannot overwrite the saved queue with an
// empty one.
void AnalyticsNetwork::CommitState() {
    if (queue_) {
        storage_->SaveData(*queue_);
    }
}

void AnalyticsNetwork::StartPump() {
    // One pump at a time; a new one starts whenever none runs.
    if (pumping_ || !queue_ || queue_->eventsQueue.empty() || lifetime_.IsCancellationRequested()) {
        return;
    }
    Pump().Forget();
}

// Sends from the front until the queue is empty or the lifetime is cancelled. The batch limit n
// adapts: it halves after a failure and doubles after a full batch, between 1 and maxCount. Failed
// entries stay at the front and are tried again, so order is kept.
Task<> AnalyticsNetwork::Pump() {
    // Set before the first co_await, so an Enqueue during a request sees a running pump and does
    // not start a second one.
    pumping_ = true;
    const CancellationToken token = lifetime_.Token();
    Engine::Debug::Log("Enter eventQueue");
    // Settings are read once per pump run. The lower bound keeps n at 1 or more even if the
    // setting is 0 or negative.
    const int maxCount = std::max(1, settings_->MaxEventCount());
    // The setting is in seconds and Delay takes milliseconds: 2.5 becomes 2500.
    const int retryDelay = static_cast<int>(settings_->RetryDelay() * 1000.0f);
    int n = maxCount;
    while (!queue_->eventsQueue.empty() && !token.IsCancellationRequested()) {
        // Capped by what is queued, so that sending everything counts as a full batch below.
        n = std::min(n, static_cast<int>(queue_->eventsQueue.size()));
        Outcome outcome;
        try {
            outcome = co_await SendFirst(n);
        } catch (const std::exception& error) {
            // Sending must go on for the rest of the run: a faulty round counts as a failed one.
            Engine::Debug::LogWarning(std::string("Analytics round failed: ") + error.what());
            outcome = Outcome{};
        }
        // Checked before the outcome is used: a cancelled request looks like a failed one and
        // would otherwise enter the retry branch.
        if (token.IsCancellationRequested()) {
            break;
        }
        if (outcome.success) {
            Engine::Debug::Log("Sent " + std::to_string(outcome.count) + " events");
            auto& entries = queue_->eventsQueue;
            // The entries just handled are still the first ones, since new ones join at the back.
            // The min keeps the range inside the vector.
            entries.erase(entries.begin(), entries.begin() + std::min<std::size_t>(outcome.count, entries.size()));
            // A file written at an earlier commit still holds what was just delivered: left so, the
            // next run would send it again (a second permanent profile, the events twice).
            try {
                storage_->SaveData(*queue_);
            } catch (const std::exception& error) {
                // A failed save does not stop the pump: the queue in memory is already right and
                // the next round or commit saves again.
                Engine::Debug::LogWarning(std::string("Analytics queue not saved: ") + error.what());
            }
            // Grows only when the limit was what held the batch back. With maxCount 10 and 3
            // entries queued, n is 3; sending all 3 raises it to 6. A batch cut short by an unlike
            // entry leaves n as it is.
            if (outcome.count == n) {
                n = std::min(maxCount, 2 * n);
            }
        } else {
            // Repeated failures take 8 to 4, 2 and 1, so one entry the server refuses ends up
            // tried alone.
            n = std::max(1, n / 2);
            // SuppressCancellation turns a cancelled wait into a return value, so the loop ends
            // normally and pumping_ is still reset.
            const bool cancelled = co_await Delay(retryDelay, DelayType::Realtime, token).SuppressCancellation();
            if (cancelled) {
                break;
            }
        }
    }
    // No co_await lies between the empty check that ends the loop and this line, so an entry
    // queued afterwards finds the flag down and starts a new pump.
    pumping_ = false;
}

// Sends one request made of the first entry and, if it can batch, up to n - 1 like entries behind
// it. Needs a non-empty queue. Leaves the queue untouched: count tells Pump how many entries to
// remove.
Task<AnalyticsNetwork::Outcome> AnalyticsNetwork::SendFirst(int n) {
    const auto& entries = queue_->eventsQueue;
    const AnalyticsNetworkQueue::Entry& first = entries.front();
    // Copied because Enqueue may grow the vector during the request, which would leave references
    // to its entries dangling.
    const std::string endpoint = first.endpoint;
    const bool isUpdate = first.isUpdate;
    int count = 1;
    std::string payload;
    if (!first.canBatch) {
        payload = first.payload;
    } else {
        // Even a single batchable entry is sent as an array of one, so the endpoint gets the same
        // form for every event request.
        payload = "[" + first.payload;
        // Only neighbours are joined; the first unlike entry ends the batch instead of being
        // skipped, which keeps the order. Two events, a profile and another event with n at 4 go
        // out as three requests: 2, 1 and 1 entries.
        while (count < n && count < static_cast<int>(entries.size())) {
            const auto& next = entries[count];
            if (!next.canBatch || next.endpoint != endpoint || next.isUpdate != isUpdate) {
                break;
            }
            payload += ",";
            payload += next.payload;
            ++count;
        }
        payload += "]";
    }
    // Only the current addresses receive the bearer token: a replayed or edited file may name others.
    if (endpoint.empty() || (endpoint != settings_->Url() && endpoint != settings_->ProfileUrl())) {
        Engine::Debug::LogWarning("Пропущено " + std::to_string(count) + " ивентов из-за невалидного endpoint\n" +
                                  payload);
        // Reported as success so that Pump removes the entries. A failure would keep them at the
        // front and block everything behind them. Entries saved under an address the settings no
        // longer name end here too.
        co_return Outcome{true, count};
    }
    const CancellationToken token = lifetime_.Token();
    try {
        // StartRequest is an ordinary function, so its logging scope closes when it returns,
        // before this coroutine suspends. The endpoint passed by reference lives in this
        // coroutine's frame until the answer comes.
        auto request = StartRequest(endpoint, std::move(payload), isUpdate, token);
        Json::OrderedJson answer = co_await std::move(request);
    } catch (const OperationCanceledException&) {
        // If the lifetime was cancelled, Pump stops on its own token check; any other cancellation
        // is retried like a failed request.
        co_return Outcome{false, 0};
    } catch (const Engine::WebRequestException&) {
        co_return Outcome{false, 0};
    }
    co_return Outcome{true, count};
}

Task<Json::OrderedJson> AnalyticsNetwork::StartRequest(const std::string& endpoint, std::string payload,
                                                       bool isUpdate, const CancellationToken& token) {
    // Bodies carry device and advertising ids: the log shows each request's first line only.
    const NetworkClient::RequestContext::FirstLinesOnlyScope firstLinesOnly;
    // The answer is ignored: read as any JSON value, so an object answer draws no warning.
    if (isUpdate) {
        // An update goes out as PUT, everything else as POST below; both take the same arguments
        // and hand the body over by move.
        return client_->PutAsync<Json::OrderedJson>(endpoint, NetworkClient::Payload(std::move(payload)), token, true,
                                                    false);
    }
    return client_->PostAsync<Json::OrderedJson>(endpoint, NetworkClient::Payload(std::move(payload)), token, true,
                                                 false);
}

void AnalyticsGameTimeProcessor::Initialize(std::shared_ptr<AnalyticsProfile> profile) { profile_ = std::move(profile); }

// Runs each frame and does nothing until Initialize has supplied a profile.
void AnalyticsGameTimeProcessor::Tick() {
    if (profile_) {
        Advance(Engine::FrameLoop::Current().Time().DeltaTime());
    }
}

void AnalyticsGameTimeProcessor::Advance(float scaledDelta) {
    if (profile_) {
        // Converts seconds to milliseconds: a delta of 0.25 adds 250. The profile object is shared
        // with the service, so the next Send reads the new total.
        profile_->aggregatedGameTime += static_cast<std::int64_t>(scaledDelta * 1000.0f);
    }
}

AnalyticsService::AnalyticsService(std::shared_ptr<PersistentStorage<AnalyticsProfile>> profileStorage,
                                   std::shared_ptr<AnalyticsNetwork> network, std::shared_ptr<IAnalyticsSettings> settings,
                                   std::shared_ptr<IAdvertisingIdProvider> advertisingIdProvider,
                                   std::shared_ptr<AnalyticsGameTimeProcessor> gameTimeProcessor,
                                   std::shared_ptr<IPerformanceTracker> performanceTracker)
    : profileStorage_(std::move(profileStorage)),
      network_(std::move(network)),
      settings_(std::move(settings)),
      advertisingIdProvider_(std::move(advertisingIdProvider)),
      gameTimeProcessor_(std::move(gameTimeProcessor)),
      performanceTracker_(std::move(performanceTracker)) {}

// Not a coroutine: all the work is done before it returns, and a thrown error is handed over as a
// failed task, so callers handle it in one place when they await.
Task<> AnalyticsService::Initialize(std::string userId, bool isNew) {
    try {
        auto profile = LoadOrFresh(*profileStorage_);
        userId_ = std::move(userId);
        network_->Initialize(isNew);
        gameTimeProcessor_->Initialize(profile);
        // Set last because Send and OnStateCommit take a non-null profile_ as the sign that the
        // service is ready. If a step above throws, a first Initialize leaves it null.
        profile_ = std::move(profile);
    } catch (...) {
        return Task<>::FromException(std::current_exception());
    }
    return Task<>::CompletedTask();
}

// Changes the caller's event: the player time is overwritten, and the performance map too when
// that is allowed. Both must be set before the network call, which serializes the event.
void AnalyticsService::Send(std::shared_ptr<AnalyticsEvent> eventData) {
    if (!profile_) {
        throw InvalidOperationException("AnalyticsService: an event was sent before Initialize");
    }
    eventData->PlayerTime = profile_->aggregatedGameTime;
    if (sendPerformance_) {
        const Performance performance = performanceTracker_->GetPerformance();
        AnalyticsMap map;
        map.reserve(4);
        map.emplace_back("fps", performance.fps);
        map.emplace_back("battery", performance.battery);
        // A zero for ram or disk is left out of the map, while fps and battery are written
        // whatever their value.
        if (performance.ram != 0) {
            map.emplace_back("ram", performance.ram);
        }
        if (performance.disk != 0) {
            map.emplace_back("disk", performance.disk);
        }
        eventData->Performance = std::move(map);
    }
    network_->SendKestrellyticsEvent(userId_, *eventData);
}

// Shared by the update and the permanent profile, so both report these fields alike. The payer
// fields keep their defaults.
VolatileProfileEvent AnalyticsService::VolatileFields(const std::string& versionName,
                                                      const std::string& versionCode) const {
    VolatileProfileEvent fields;
    fields.gameLang = SelectedCultureName();
    fields.versionCode = versionCode;
    fields.osVersion = Engine::Runtime::Current().GetDevice().operatingSystemVersion;
    fields.appVersion = versionName;
    return fields;
}

void AnalyticsService::SendProfileUpdate(std::string versionName, std::string versionCode) {
    // Joins the same queue as the events, so it goes out after everything queued before it.
    network_->SendProfileEvent(Json::Serialize(VolatileFields(versionName, versionCode)), true);
}

// Queues the profile only after the advertising id has been answered, so events sent during that
// wait stand ahead of it. The arguments are taken by value because the coroutine may suspend.
Task<> AnalyticsService::SendPermanentProfile(std::string versionName, std::string versionCode) {
    PermanentProfileEvent profile;
    // Assigns only the inherited part; info, flags and the date are filled in below.
    static_cast<VolatileProfileEvent&>(profile) = VolatileFields(versionName, versionCode);
    const ProfilePropertiesOptions options = settings_->ProfilePropertiesOptions();
    // Filled by position: the order must match the Flags declaration. All are bool, so a swapped
    // pair would still compile and write the wrong property.
    profile.flags = {options.idfa,        options.idfv,        options.advId,      options.attributionSdkDeviceId,
                     options.deviceId,    options.platform,    options.osVersion,  options.deviceBrand,
                     options.deviceModel, options.versionName, options.gameLang,   options.deviceLang,
                     options.metadata};
    const Engine::DeviceInfo& device = Engine::Runtime::Current().GetDevice();
    auto& info = profile.info;
    info.DeviceId = Engine::SystemInfo::DeviceUniqueIdentifier();
    info.Platform = std::string(Engine::ToString(Engine::Application::Platform()));
    info.OSVersion = device.operatingSystemVersion;
    info.DeviceBrand = device.deviceName;
    info.DeviceModel = device.deviceModel;
    info.VersionName = versionName;
    info.GameLang = SelectedCultureName();
    info.DeviceLang = device.systemLanguage;
    const Metadata metadata = performanceTracker_->Metadata();
    // Also filled by position, in the order of the MetadataMap members.
    info.Metadata = {metadata.systemMemorySize,     metadata.processorType,        metadata.processorFrequency,
                     metadata.graphicsDeviceName,   metadata.graphicsDeviceVendor, metadata.graphicsDeviceType,
                     metadata.graphicsMemorySize,   metadata.maxTextureSize};
    // The platform decides which advertising field is set; on others both stay null and are left
    // out even if their flags are on.
    const auto platform = Engine::Application::Platform();
    if (platform == Engine::RuntimePlatform::Android) {
        std::string id = co_await advertisingIdProvider_->GetId();
        info.AdvId = std::move(id);
    } else if (platform == Engine::RuntimePlatform::IPhonePlayer) {
        std::string id = co_await advertisingIdProvider_->GetId();
        info.Idfa = std::move(id);
    }
    // Taken after the wait for the id, so the date is the moment the profile is queued.
    profile.registerDate = std::to_string(UnixMillisecondsNow());
    network_->SendProfileEvent(Json::Serialize(profile), false);
}

// Before Initialize there is nothing loaded, and saving then could replace good files with empty
// records.
void AnalyticsService::OnStateCommit() {
    if (!profile_) {
        return;
    }
    profileStorage_->SaveData(*profile_);
    network_->CommitState();
}

// Binds the whole client in a sub-container and exposes just the service to the container above.
// Single bindings matter here: the network and the time processor given to the service must be the
// ones the kernel and the storage work with.
void AnalyticsInstaller::InstallBindings(Di::Container& c) {
    auto sub = c.CreateSubContainerWithKernel();
    sub->Bind<AnalyticsNetwork>().AsSingle();
    sub->Bind<KestrellyticEventDataFactory>().AsSingle();
    sub->BindInterfacesAndSelfTo<AnalyticsService, IAnalyticsService>().AsSingle();
    // Bound as ITickable too, so the sub-container's kernel can call Tick on the same instance the
    // service initializes.
    sub->BindInterfacesAndSelfTo<AnalyticsGameTimeProcessor, Di::ITickable>().AsSingle();
    sub->Bind<PersistentStorage<AnalyticsProfile>>()
        .FromMethod([](Di::InjectContext&) {
            return std::make_shared<PersistentStorage<AnalyticsProfile>>(Engine::Application::PersistentDataPath());
        })
        .AsSingle();
    sub->Bind<PersistentStorage<AnalyticsNetworkQueue>>()
        .FromMethod([](Di::InjectContext&) {
            return std::make_shared<PersistentStorage<AnalyticsNetworkQueue>>(Engine::Application::PersistentDataPath());
        })
        .AsSingle();
    sub->Bind<IAdvertisingIdProvider>().To<AndroidAdvertisingIdProvider>().AsSingle();
    // Resolving the service from the container above goes through the sub-container, where its own
    // dependencies are bound.
    c.Bind<IAnalyticsService>().FromSubContainerResolve(sub).AsSingle();
}

}  // namespace Kestrel::Analytics
