#include <deque>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/service/AnalyticsService.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Container.h"
#include "platform/json/Json.h"
#include "platform/web/WebRequestException.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Kestrel::Analytics {
namespace {

constexpr const char* EventUrl = "https://backend.test/events";
constexpr const char* ProfileUrl = "https://backend.test/profile/user-1";

struct TestSettings final : IAnalyticsSettings {
    std::string Url() const override { return EventUrl; }
    std::string ProfileUrl() const override { return Analytics::ProfileUrl; }
    Analytics::ProfilePropertiesOptions ProfilePropertiesOptions() const override { return options; }
    int MaxEventCount() const override { return maxEventCount; }
    float RetryDelay() const override { return 3; }
    Analytics::ProfilePropertiesOptions options;
    int maxEventCount = 10;
};

// Answers each request as told: at once (success), failing, throwing, or held until released.
struct FakeClient final : NetworkClient::INetworkClient {
    enum class Answer { Ok, Fail, Throw, Hold };
    struct Request {
        std::string method;
        std::string url;
        std::string body;
        bool authenticated;
    };

    Engine::WebHeaders& Headers() override { return headers; }
    Task<NetworkClient::AnyResponse> GetCoreAsync(std::string, CancellationToken, bool, bool,
                                                  NetworkClient::QueryParameters, NetworkClient::ResultType) override {
        throw std::logic_error("no GET expected");
    }
    Task<NetworkClient::AnyResponse> PutCoreAsync(std::string url, NetworkClient::Payload payload, CancellationToken token,
                                                  bool auth, bool, NetworkClient::QueryParameters,
                                                  NetworkClient::ResultType) override {
        return Answer_("PUT", std::move(url), payload.Text(), auth, std::move(token));
    }
    std::shared_ptr<NetworkClient::IRequestHandler> PutRequestCore(std::string, NetworkClient::Payload, CancellationToken,
                                                                   bool, bool, NetworkClient::QueryParameters,
                                                                   NetworkClient::ResultType) override {
        throw std::logic_error("no handle expected");
    }
    Task<NetworkClient::AnyResponse> PostCoreAsync(std::string url, NetworkClient::Payload payload,
                                                   CancellationToken token, bool auth, bool,
                                                   NetworkClient::QueryParameters, NetworkClient::ResultType) override {
        return Answer_("POST", std::move(url), payload.Text(), auth, std::move(token));
    }

    Task<NetworkClient::AnyResponse> Answer_(std::string method, std::string url, std::string body, bool auth,
                                             CancellationToken token) {
        requests.push_back(Request{std::move(method), std::move(url), std::move(body), auth});
        const Answer answer = script.empty() ? fallback : script.front();
        if (!script.empty()) {
            script.pop_front();
        }
        switch (answer) {
            case Answer::Ok:
                return Task<NetworkClient::AnyResponse>::FromResult(NetworkClient::AnyResponse(ByteBuffer{}, 200, {}, ""));
            case Answer::Fail:
                return Task<NetworkClient::AnyResponse>::FromException(std::make_exception_ptr(
                    Engine::WebRequestException(Engine::WebRequestResult::ProtocolError, 500, "HTTP 500", "", {})));
            case Answer::Throw:
                return Task<NetworkClient::AnyResponse>::FromException(
                    std::make_exception_ptr(std::runtime_error("handler bug")));
            case Answer::Hold:
                break;
        }
        held.emplace_back();
        return Held(held.back().Task(), std::move(token));
    }

    static Task<NetworkClient::AnyResponse> Held(Task<NetworkClient::AnyResponse> answer, CancellationToken token) {
        NetworkClient::AnyResponse response = co_await answer.WithCancellation(token);
        co_return response;
    }

    // The number of events in each request body (1 for a lone profile document).
    std::vector<int> Sizes() const {
        std::vector<int> sizes;
        for (const auto& r : requests) {
            const auto document = Json::Parse(r.body);
            sizes.push_back(document.is_array() ? static_cast<int>(document.size()) : 1);
        }
        return sizes;
    }

    Engine::WebHeaders headers;
    std::deque<Answer> script;
    Answer fallback = Answer::Ok;
    std::vector<Request> requests;
    std::deque<CompletionSource<NetworkClient::AnyResponse>> held;
};

struct FakeTracker final : IPerformanceTracker {
    Analytics::Metadata Metadata() override { return {}; }
    Performance GetPerformance() override { return performance; }
    Performance performance{60, 0, 0, 80, Engine::BatteryStatus::Full};
};

struct TestEvent final : AnalyticsEvent {
    std::string_view Name() const override { return "Test"; }
};

Engine::RuntimeOptions Options(const std::filesystem::path& folder) {
    Engine::RuntimeOptions options;
    options.persistentDataPath = folder;
    return options;
}

// The client as its installer builds it, over a scripted client.
struct Client {
    explicit Client(const std::filesystem::path& folder, std::shared_ptr<FakeClient> fake,
                    std::shared_ptr<TestSettings> testSettings, std::shared_ptr<FakeTracker> fakeTracker) {
        container->Bind<NetworkClient::INetworkClient>().FromInstance(fake).AsSingle();
        container->Bind<IAnalyticsSettings>().FromInstance(testSettings).AsSingle();
        container->Bind<IPerformanceTracker>().FromInstance(fakeTracker).AsSingle();
        container->Bind<CancellationToken>().WithId(CancellationTokenIds::Session).FromInstance(session.Token());
        container->Install<AnalyticsInstaller>();
        service = container->Resolve<IAnalyticsService>();
        (void)folder;
    }
    CancellationTokenSource session;
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    std::shared_ptr<IAnalyticsService> service;
};

struct AnalyticsServiceTest : ::testing::Test {
    void Start(bool isNew = false) {
        client = std::make_unique<Client>(folder.Path(), fake, settings, tracker);
        auto task = client->service->Initialize("user-1", isNew);
        ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    }
    IAnalyticsService& Service() { return *client->service; }
    void SendEvents(int count) {
        for (int i = 0; i < count; ++i) {
            Service().Send(std::make_shared<TestEvent>());
        }
    }
    std::filesystem::path QueueFile() const { return folder.Path() / "data_AnalyticsNetworkQueue.dat"; }
    std::filesystem::path ProfileFile() const { return folder.Path() / "data_AnalyticsProfile.dat"; }

    Testing::TempFolder folder;
    Testing::EngineHarness harness{Options(folder.Path())};
    std::shared_ptr<FakeClient> fake = std::make_shared<FakeClient>();
    std::shared_ptr<TestSettings> settings = std::make_shared<TestSettings>();
    std::shared_ptr<FakeTracker> tracker = std::make_shared<FakeTracker>();
    std::unique_ptr<Client> client;
};

TEST(KestrellyticEventDataFactoryTest, EventsOfOneMillisecondAreNumberedInOrder) {
    KestrellyticEventDataFactory factory;
    const std::vector<std::pair<std::int64_t, int>> stamps{{1000, 0}, {1000, 1}, {1000, 2}, {1001, 0}, {1001, 1}};
    for (const auto& [time, split] : stamps) {
        EXPECT_EQ(factory.NextSubsequence(time), split) << time;
    }
}

TEST_F(AnalyticsServiceTest, AnEnvelopeCarriesItsFieldsInOrder) {
    fake->fallback = FakeClient::Answer::Hold;
    Start();
    Service().AllowSendPerformanceInfo(true);
    SendEvents(1);
    ASSERT_EQ(fake->requests.size(), 1u);
    const auto& request = fake->requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, EventUrl);
    EXPECT_TRUE(request.authenticated);
    const auto body = Json::Parse(request.body);
    ASSERT_TRUE(body.is_array());
    std::vector<std::string> keys;
    for (const auto& [key, value] : body[0].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"event_name", "user_id", "event_time", "split_num", "value"}));
    EXPECT_EQ(body[0]["event_name"], "Test");
    EXPECT_EQ(body[0]["user_id"], "user-1");
    // Zero calculators: only the frame rate and the battery.
    EXPECT_EQ(body[0]["value"].dump(), R"({"game_time":0,"performance":{"fps":60,"battery":80.0}})");
}

TEST_F(AnalyticsServiceTest, WithoutPerformanceSendingEventsCarryNoPerformance) {
    fake->fallback = FakeClient::Answer::Hold;
    Start();
    SendEvents(1);
    EXPECT_EQ(Json::Parse(fake->requests[0].body)[0]["value"].dump(), R"({"game_time":0})");
}

TEST_F(AnalyticsServiceTest, SendingBeforeInitializationFails) {
    client = std::make_unique<Client>(folder.Path(), fake, settings, tracker);
    EXPECT_THROW(Service().Send(std::make_shared<TestEvent>()), InvalidOperationException);
    Service().OnStateCommit();
    EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
}

TEST_F(AnalyticsServiceTest, ABacklogDrainsInDoublingBatches) {
    // Held until initialization: the queue file holds 25 events.
    fake->fallback = FakeClient::Answer::Hold;
    Start();
    SendEvents(25);
    Service().OnStateCommit();
    client.reset();
    fake->requests.clear();
    fake->held.clear();
    fake->fallback = FakeClient::Answer::Ok;
    settings->maxEventCount = 10;
    Start();
    EXPECT_EQ(fake->Sizes(), (std::vector<int>{10, 10, 5}));
    SendEvents(1);
    EXPECT_EQ(fake->Sizes().back(), 1);
}

TEST_F(AnalyticsServiceTest, AFailingServerSeesHalvingBatchesAfterEachDelay) {
    settings->maxEventCount = 8;
    fake->fallback = FakeClient::Answer::Hold;
    Start();
    SendEvents(20);
    Service().OnStateCommit();
    client.reset();
    fake->requests.clear();
    fake->held.clear();
    fake->fallback = FakeClient::Answer::Fail;
    Start();
    EXPECT_EQ(fake->Sizes(), std::vector<int>{8});
    // The retry waits 3 s of real time, even in a paused game.
    harness.frames.Time().SetTimeScale(0);
    harness.RunFrames(170);
    EXPECT_EQ(fake->requests.size(), 1u);
    harness.RunFrames(20);
    EXPECT_EQ(fake->requests.size(), 2u);
    harness.RunFrames(3 * 180);
    EXPECT_EQ(fake->Sizes(), (std::vector<int>{8, 4, 2, 1, 1}));
}

TEST_F(AnalyticsServiceTest, ProfileDocumentsTravelAloneAndEventsAroundThemInArrays) {
    fake->fallback = FakeClient::Answer::Hold;
    Start();
    SendEvents(1);
    Service().SendProfileUpdate("1.2.0", "42");
    SendEvents(1);
    // Only one pump: the first request is still in flight.
    EXPECT_EQ(fake->requests.size(), 1u);
    fake->fallback = FakeClient::Answer::Ok;
    fake->held.front().TrySetResult(NetworkClient::AnyResponse(ByteBuffer{}, 200, {}, ""));
    harness.RunFrames(2);
    ASSERT_EQ(fake->requests.size(), 3u);
    EXPECT_EQ(fake->requests[1].method, "PUT");
    EXPECT_EQ(fake->requests[1].url, ProfileUrl);
    EXPECT_TRUE(Json::Parse(fake->requests[1].body).is_object());
    EXPECT_EQ(Json::Parse(fake->requests[1].body)["version_code"], "42");
    EXPECT_EQ(fake->requests[2].method, "POST");
    EXPECT_EQ(fake->Sizes(), (std::vector<int>{1, 1, 1}));
}

TEST_F(AnalyticsServiceTest, AThrowingRoundCountsAsFailedAndSendingGoesOn) {
    fake->script = {FakeClient::Answer::Throw};
    Start();
    SendEvents(1);
    EXPECT_EQ(fake->requests.size(), 1u);
    harness.RunFrames(200);
    EXPECT_EQ(fake->requests.size(), 2u);
    // The queue is empty again and a new event starts a new pump.
    SendEvents(1);
    EXPECT_EQ(fake->requests.size(), 3u);
}

TEST_F(AnalyticsServiceTest, EntriesForOtherAddressesAreDroppedWithAWarning) {
    AnalyticsNetworkQueue queue;
    const std::string event = R"({"event_name":"Old"})";
    queue.eventsQueue = {{event, "", true, false},
                         {event, "https://elsewhere.test/steal", true, false},
                         {event, EventUrl, true, false}};
    PersistentStorage<AnalyticsNetworkQueue>(folder.Path()).SaveData(queue);
    Testing::LogCapture log;
    Start();
    ASSERT_EQ(fake->requests.size(), 1u);
    EXPECT_EQ(fake->requests[0].url, EventUrl);
    EXPECT_EQ(fake->Sizes(), std::vector<int>{1});
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Пропущено 1 ивентов из-за невалидного endpoint\n["));
}

TEST_F(AnalyticsServiceTest, ARegistrationRunDiscardsTheOldQueueAndALaterRunSendsItFirst) {
    for (const bool isNew : {false, true}) {
        SCOPED_TRACE(isNew);
        fake->fallback = FakeClient::Answer::Hold;
        Start();
        SendEvents(2);
        Service().OnStateCommit();
        client.reset();
        fake->requests.clear();
        fake->held.clear();
        fake->fallback = FakeClient::Answer::Ok;
        Start(isNew);
        EXPECT_EQ(fake->requests.size(), isNew ? 0u : 1u);
        client.reset();
        std::filesystem::remove(QueueFile());
    }
}

TEST_F(AnalyticsServiceTest, UnreadableFilesAreReplacedByFreshRecords) {
    for (const auto& file : {QueueFile(), ProfileFile()}) {
        std::ofstream(file) << "\x05garbage";
    }
    Testing::LogCapture log;
    Start();
    SendEvents(1);
    EXPECT_EQ(fake->requests.size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Unreadable data_AnalyticsProfile.dat"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Unreadable data_AnalyticsNetworkQueue.dat"));
}

TEST_F(AnalyticsServiceTest, EventsCarryTheSavedGameTimeAndACommitWritesBothFiles) {
    PersistentStorage<AnalyticsProfile>(folder.Path()).SaveData(AnalyticsProfile{1234});
    fake->fallback = FakeClient::Answer::Hold;
    Start();
    SendEvents(1);
    EXPECT_EQ(Json::Parse(fake->requests[0].body)[0]["value"]["game_time"], 1234);
    std::filesystem::remove(ProfileFile());
    Service().OnStateCommit();
    EXPECT_EQ(PersistentStorage<AnalyticsProfile>(folder.Path()).LoadData()->aggregatedGameTime, 1234);
    const auto queue = PersistentStorage<AnalyticsNetworkQueue>(folder.Path()).LoadData();
    ASSERT_EQ(queue->eventsQueue.size(), 1u);
    EXPECT_EQ(queue->eventsQueue[0].endpoint, EventUrl);
    EXPECT_TRUE(queue->eventsQueue[0].canBatch);
    EXPECT_EQ(Json::Parse(queue->eventsQueue[0].payload)["event_name"], "Test");
}

TEST(AnalyticsGameTimeProcessorTest, FramesAddWholeMillisecondsOfScaledTime) {
    auto profile = std::make_shared<AnalyticsProfile>();
    AnalyticsGameTimeProcessor processor;
    processor.Advance(0.5f);
    EXPECT_EQ(profile->aggregatedGameTime, 0);
    processor.Initialize(profile);
    for (const float step : {0.0166f, 0.0166f, 0.0f, 0.25f}) {
        processor.Advance(step);
    }
    // 16 + 16 + 0 + 250: fractions are dropped frame by frame, a paused frame adds nothing.
    EXPECT_EQ(profile->aggregatedGameTime, 282);
}

}  // namespace
}  // namespace Kestrel::Analytics
