#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/service/AnalyticsService.h"
#include "app/backend/BackendApiSettings.h"
#include "app/backend/BackendInstaller.h"
#include "app/backend/IBackendSessionApi.h"
#include "app/backend/ISessionAnalytics.h"
#include "app/backend/IUserIdProvider.h"
#include "app/network/NetworkClientSettings.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Container.h"
#include "platform/json/Json.h"
#include "platform/web/CurlWebTransport.h"
#include "platform/web/WebRequestService.h"
#include "support/EngineHarness.h"
#include "support/TempFolder.h"
#include "support/backend/RunUntil.h"
#include "support/backend/TestBackend.h"

namespace Kestrel::Analytics {
namespace {

using Kestrel::Testing::RecordedRequest;
using Kestrel::Testing::Reply;
using Kestrel::Testing::TestBackend;

struct Lines final : IClientLogger {
    void Log(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

struct Tracker final : IPerformanceTracker {
    Analytics::Metadata Metadata() override { return {}; }
    Performance GetPerformance() override { return Performance{60, 0, 0, 100, Engine::BatteryStatus::Full}; }
};

// The backend module with the analytics client, as the application installs them.
struct AnalyticsBackendTest : ::testing::Test {
    AnalyticsBackendTest() {
        std::ofstream(folder.Path() / "device-id") << "0123456789abcdef0123456789abcdef\n";
        backend.Route("POST", "/register", Reply::Json(R"({"user":"u1","auth":"server-auth"})"));
        backend.Route("POST", "/login",
                      Reply::Json(R"({"player_id":"p1","auth":"x","exist_permanent_profile":false,)"
                                  R"("token_type":"bearer","access_token":"secret-access",)"
                                  R"("refresh_token":"secret-refresh","expires_in":)" +
                                  std::to_string(UtcSeconds() + 3600) + "}"));
        backend.Route("POST", "/events", Reply::Json("{}"));
        backend.Route("POST", "/profile/u1", Reply::Json("{}"));
        backend.Route("PUT", "/profile/u1", Reply::Json("{}"));
        apiSettings->loadingMode = Backend::LoadingMode::Develop;
        apiSettings->developUrl = backend.BaseUrl();
        networkSettings->retrySettings.networkRetryCount = 0;
        networkSettings->logLevel = NetworkClient::LogLevel::Verbose;
        settings->maxEventCount = 10;
    }
    ~AnalyticsBackendTest() override {
        if (container) {
            container->Teardown();
        }
    }

    std::int64_t UtcSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(harness.frames.Time().UtcNow().time_since_epoch())
            .count();
    }

    // One run of the application: the session, then the analytics client as the sender starts it.
    void Run() {
        answersBefore = 0;
        answersBefore = Answers();
        if (container) {
            container->Teardown();
        }
        container = Di::Container::Create();
        container->BindInstance(webRequests);
        container->Bind<IClientLogger>().FromInstance(logger);
        container->Bind<IPerformanceTracker>().FromInstance(std::make_shared<Tracker>());
        container->Bind<CancellationToken>().WithId(CancellationTokenIds::Session).FromInstance(session.Token());
        container->Install<Backend::BackendInstaller>(apiSettings, networkSettings, settings,
                                                      std::make_shared<AnalyticsInstaller>());
        container->Start();
        auto start = container->Resolve<Backend::IBackendSessionApi>()->TryInitializeSessionAsync({});
        ASSERT_TRUE(Kestrel::Testing::RunFramesUntil(harness.frames, [&] { return start.IsCompleted(); }, 40));
        const bool isNew = container->Resolve<Backend::ISessionAnalytics>()->IsInitialSession();
        auto service = container->Resolve<IAnalyticsService>();
        const std::string userId = container->Resolve<Backend::IUserIdProvider>()->UserId().value_or("");
        auto initialize = service->Initialize(userId, isNew);
        ASSERT_EQ(initialize.Status(), TaskStatus::Succeeded);
        service->AllowSendPerformanceInfo(true);
        if (isNew) {
            auto profile = service->SendPermanentProfile("1.0.0", "7");
            ASSERT_TRUE(profile.IsCompleted());
        } else {
            service->SendProfileUpdate("1.0.0", "7");
        }
        service->Send(std::make_shared<GameOpenEvent>());
        ASSERT_TRUE(Kestrel::Testing::RunFramesUntil(harness.frames, [&] { return Analytics().size() >= 2u; }, 80));
        // Let the client take the answers in before anything is committed.
        ASSERT_TRUE(Kestrel::Testing::RunFramesUntil(harness.frames, [&] { return Answers() >= 2; }, 80));
    }

    int Answers() const {
        int answers = 0;
        for (const auto& line : logger->lines) {
            answers += line.find("response 200 from") != std::string::npos &&
                       (line.find("/events") != std::string::npos || line.find("/profile") != std::string::npos);
        }
        return answers - answersBefore;
    }

    std::vector<RecordedRequest> Analytics() const {
        std::vector<RecordedRequest> requests;
        for (const auto& request : backend.Requests()) {
            if (request.path == "/events" || request.path.rfind("/profile", 0) == 0) {
                requests.push_back(request);
            }
        }
        return requests;
    }

    Kestrel::Testing::TempFolder folder;
    Kestrel::Testing::EngineHarness harness{Engine::RuntimeOptions{.persistentDataPath = folder.Path()}, 0.25f};
    TestBackend backend;
    std::shared_ptr<Engine::WebRequestService> webRequests = std::make_shared<Engine::WebRequestService>(
        harness.frames.loop, std::make_shared<Engine::CurlWebTransport>());
    std::shared_ptr<Lines> logger = std::make_shared<Lines>();
    std::shared_ptr<Backend::BackendApiSettings> apiSettings = std::make_shared<Backend::BackendApiSettings>();
    std::shared_ptr<NetworkClient::NetworkClientSettings> networkSettings =
        std::make_shared<NetworkClient::NetworkClientSettings>();
    std::shared_ptr<AnalyticsSettings> settings = std::make_shared<AnalyticsSettings>();
    CancellationTokenSource session;
    std::shared_ptr<Di::Container> container;
    int answersBefore = 0;
};

TEST_F(AnalyticsBackendTest, ARegistrationPostsTheProfileThenEventsAndALaterRunPutsAnUpdateFirst) {
    Run();
    auto requests = Analytics();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].path, "POST /profile/u1");
    EXPECT_EQ(Json::Parse(requests[0].body)["app_version"], "1.0.0");
    EXPECT_EQ(requests[1].method + " " + requests[1].path, "POST /events");
    const auto events = Json::Parse(requests[1].body);
    ASSERT_TRUE(events.is_array());
    std::vector<std::string> keys;
    for (const auto& [key, value] : events[0].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"event_name", "user_id", "event_time", "split_num", "value"}));
    EXPECT_EQ(events[0]["event_name"], "Game Open");
    EXPECT_EQ(events[0]["user_id"], "u1");
    EXPECT_TRUE(events[0]["value"].contains("game_time"));
    EXPECT_TRUE(events[0]["value"].contains("performance"));
    for (const auto& request : requests) {
        EXPECT_EQ(request.Header("Authorization"), "Bearer secret-access");
    }
    container->Resolve<IAnalyticsService>()->OnStateCommit();
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data_AnalyticsProfile.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data_AnalyticsNetworkQueue.dat"));

    backend.ClearRequests();
    Run();

    requests = Analytics();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].path, "PUT /profile/u1");
    EXPECT_EQ(requests[1].method + " " + requests[1].path, "POST /events");
    // Analytics bodies carry device ids: even a verbose log shows their requests' first lines only.
    int analyticsLines = 0;
    for (const auto& line : logger->lines) {
        EXPECT_EQ(line.find("secret-"), std::string::npos) << line;
        EXPECT_EQ(line.find("NON_PAYER"), std::string::npos) << line;
        EXPECT_EQ(line.find("event_name"), std::string::npos) << line;
        analyticsLines += line.find("/events") != std::string::npos;
    }
    EXPECT_GE(analyticsLines, 2);
}

}  // namespace
}  // namespace Kestrel::Analytics
