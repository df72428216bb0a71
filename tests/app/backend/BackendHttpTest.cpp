/*
 * Drives the session, game state and remote config clients through the curl transport against a
 * test server, then compares the requests it recorded, the session file and the logs with exact
 * expectations. A session starts with a registration; the first state request logs in, and later
 * ones refresh the token when it is due or refused. Authorize brings a test to the logged-in state
 * and clears the recorded requests, so request indexes count from there. Time comes from a clock
 * that the tests set, which lets them reach expiry without waiting.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "analytics/records/Config.h"
#include "app/backend/BackendTestSupport.h"
#include "app/backend/IBackendConfigDeliveryApi.h"
#include "app/backend/IBackendSessionApi.h"
#include "app/backend/IBackendStateApi.h"
#include "app/backend/ISessionAnalytics.h"
#include "app/backend/IUserIdProvider.h"
#include "app/backend/RemoteConfigInstaller.h"
#include "app/converters/SaveStateConverters.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/bytes/Gzip.h"
#include "platform/web/CurlWebTransport.h"
#include "platform/web/WebRequestException.h"
#include "support/backend/RunUntil.h"
#include "support/backend/TestBackend.h"

namespace Kestrel::Backend {
namespace {

using Kestrel::Testing::RecordedRequest;
using Kestrel::Testing::Reply;
using Kestrel::Testing::RunFramesUntil;
using Kestrel::Testing::TestBackend;
using NetworkClient::Testing::FailureAs;
using Testing::AuthToken;
using Testing::BackendModule;
using Testing::DeviceId;

// The callers pass an absolute time in seconds as expires_in, not a duration. The client is
// expected to store it in milliseconds: 4600 here becomes 4600000 in the session file.
std::string LoginAnswer(std::string_view access, std::string_view refresh, std::int64_t expiresIn) {
    return R"({"player_id":"p1","auth":"x","exist_permanent_profile":false,"token_type":"bearer",)"
           R"("access_token":")" +
           std::string(access) + R"(","refresh_token":")" + std::string(refresh) + R"(","expires_in":)" +
           std::to_string(expiresIn) + "}";
}

// Carries the token fields of a login answer without the player fields, since a refresh renews the
// tokens of a known user.
std::string RefreshAnswer(std::string_view access, std::string_view refresh, std::int64_t expiresIn) {
    return R"({"token_type":"bearer","access_token":")" + std::string(access) + R"(","refresh_token":")" +
           std::string(refresh) + R"(","expires_in":)" + std::to_string(expiresIn) + "}";
}

// Builds the whole expected session file, so key order and spacing count. An empty token stands
// for one not yet obtained and is written as a bare null without quotes; expiry is in
// milliseconds, unlike in the two answers above.
std::string SessionText(std::string_view access, std::string_view refresh, std::int64_t expiry) {
    const auto quoted = [](std::string_view token) {
        return token.empty() ? std::string("null") : "\"" + std::string(token) + "\"";
    };
    return R"({"userId":"u1","authToken":")" + std::string(AuthToken) + R"(","accessToken":)" +
           quoted(access) + R"(,"refreshToken":)" + quoted(refresh) + R"(,"accessTokenExpireData":)" +
           std::to_string(expiry) + "}";
}

mode_t ModeOf(const std::filesystem::path& path) {
    // The zeroed struct matters when stat fails: EXPECT_EQ records the failure but carries on, and
    // the function then returns 0 rather than stray memory. The mask drops the file type bits and
    // keeps the permissions.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

class BackendHttpTest : public testing::Test {
protected:
    // These are the default answers. A test that calls Route again for the same method and path
    // replaces the answer from then on. The body may use expiry because all members are
    // initialized before it runs.
    BackendHttpTest() {
        backend.Route("POST", "/register", Reply::Json(R"({"user":"u1","auth":"server-auth"})"));
        backend.Route("POST", "/login",
                      Reply::Json(LoginAnswer("secret-access-1", "secret-refresh-1", expiry)));
        backend.Route("POST", "/refresh",
                      Reply::Json(RefreshAnswer("secret-access-2", "secret-refresh-2", expiry + 3600)));
        backend.Route("GET", "/game-state/u1", Reply::Text("state"));
    }

    // No credential reaches any log, whatever the test did; the logs are as detailed as they get.
    void TearDown() override {
        // Made-up tokens share the "secret-" prefix, so one search covers them all. A new test
        // token needs the same prefix to be covered by this check.
        for (const auto& line : module.AllLogLines()) {
            EXPECT_EQ(line.find("secret-"), std::string::npos) << line;
            EXPECT_EQ(line.find("server-auth"), std::string::npos) << line;
            EXPECT_EQ(line.find(AuthToken), std::string::npos) << line;
        }
    }

    template <class T>
    void Finish(const Task<T>& task) {
        // A failed ASSERT leaves this helper, not the calling test. Callers therefore check the
        // task's state themselves before they read its result.
        ASSERT_TRUE(RunFramesUntil(
            module.harness.frames, [&] { return task.IsCompleted(); }, 20));
    }

    bool InitializeSession() {
        auto task = module.Resolve<IBackendSessionApi>()->TryInitializeSessionAsync({});
        Finish(task);
        // The result is read after success is known, so a failed or unfinished task gives false
        // here.
        return task.IsCompletedSuccessfully() && task.Result();
    }

    // Initializes the session and authorizes with a first state request.
    void Authorize() {
        ASSERT_TRUE(InitializeSession());
        auto task = module.Resolve<IBackendStateApi>()->GetState({});
        Finish(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        ASSERT_EQ(module.SessionText(), SessionText("secret-access-1", "secret-refresh-1", expiry * 1000));
        // Clearing the list drops the registration and login from the record while the routes stay
        // in place. In the tests that follow, Requests()[0] is the first request after
        // authorization.
        backend.ClearRequests();
    }

    // Lists method and path in recorded order, which lets a test check the sequence of calls in
    // one comparison. The query is left out and has to be checked separately.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : backend.Requests()) {
            paths.push_back(request.method + " " + request.path);
        }
        return paths;
    }

    // The declaration order is the initialization order: the module needs the server's address,
    // start needs the module's clock, and expiry needs start.
    TestBackend backend;
    BackendModule module{std::make_shared<Engine::CurlWebTransport>(), backend.BaseUrl()};
    const std::int64_t start = module.UtcNow();
    // The access token of the authorization expires an hour after the start.
    const std::int64_t expiry = start / 1000 + 3600;
};

TEST_F(BackendHttpTest, AFirstStartRegistersAndALaterStartReusesTheSessionFile) {
    ASSERT_TRUE(InitializeSession());
    ASSERT_EQ(Paths(), std::vector<std::string>{"POST /register"});
    const RecordedRequest registration = backend.Requests()[0];
    EXPECT_EQ(registration.body, R"({"device_id":")" + std::string(DeviceId) + R"(","platform":"android"})");
    EXPECT_EQ(registration.Header("Authorization"), std::nullopt);
    // Registration alone obtains no access token, so the file holds the user and auth token with
    // null tokens and a zero expiry. Login is left to the first request that needs it.
    EXPECT_EQ(module.SessionText(), SessionText("", "", 0));
    EXPECT_EQ(module.Resolve<IUserIdProvider>()->UserId(), "u1");
    EXPECT_TRUE(module.Resolve<ISessionAnalytics>()->IsInitialSession());
    // No other local user may read or replace the credentials.
    EXPECT_EQ(ModeOf(module.SessionFile()), 0600u);
    EXPECT_EQ(ModeOf(module.folder.Path()), 0700u);

    // After a restart the file exists but has not been taken into use: the user id is empty and
    // the session still counts as initial. Initializing changes both, and the request count stays
    // at 1 because no second registration goes out.
    module.Restart();
    EXPECT_TRUE(module.Resolve<ISessionAnalytics>()->IsInitialSession());
    EXPECT_FALSE(module.Resolve<IUserIdProvider>()->UserId());
    ASSERT_TRUE(InitializeSession());
    EXPECT_EQ(backend.RequestCount(), 1u);
    EXPECT_EQ(module.Resolve<IUserIdProvider>()->UserId(), "u1");
    EXPECT_FALSE(module.Resolve<ISessionAnalytics>()->IsInitialSession());
}

TEST_F(BackendHttpTest, TenConcurrentRequestsShareTheFirstAuthorization) {
    ASSERT_TRUE(InitializeSession());
    backend.ClearRequests();
    const auto api = module.Resolve<IBackendStateApi>();
    std::vector<Task<std::string>> requests;
    // All ten calls start before any is waited for, so none can profit from a login that another
    // has already finished. Finishing each one inside this loop would no longer test sharing.
    for (int i = 0; i < 10; ++i) {
        requests.push_back(api->GetState({}));
    }
    for (const auto& request : requests) {
        Finish(request);
        ASSERT_TRUE(request.IsCompletedSuccessfully());
        EXPECT_EQ(request.Result(), "state");
    }
    // One login serves ten state requests, and each of them carries the token from that single
    // answer.
    const auto logins = backend.RequestsTo("/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].body, R"({"user":"u1","auth":")" + std::string(AuthToken) +
                                  R"(","profile":{"device_id":")" + std::string(DeviceId) +
                                  R"(","platform":"android"}})");
    const auto states = backend.RequestsTo("/game-state/u1");
    ASSERT_EQ(states.size(), 10u);
    for (const auto& state : states) {
        EXPECT_EQ(state.Header("Authorization"), "Bearer secret-access-1");
    }
    EXPECT_EQ(module.SessionText(), SessionText("secret-access-1", "secret-refresh-1", expiry * 1000));
    EXPECT_EQ(ModeOf(module.SessionFile()), 0600u);
}

TEST_F(BackendHttpTest, ATokenAtTheThresholdIsRefreshedBeforeTheRequestGoesOut) {
    Authorize();
    // Two seconds of validity remain, yet the token already counts as due. With an expiry of 4600
    // seconds the clock stands at 4598000.
    module.SetUtcNow(expiry * 1000 - 2000);
    auto task = module.Resolve<IBackendStateApi>()->GetState({});
    Finish(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Paths(), (std::vector<std::string>{"POST /refresh", "GET /game-state/u1"}));
    const auto refresh = backend.Requests()[0];
    // The refresh token itself is the body, as text.
    EXPECT_EQ(refresh.body, "secret-refresh-1");
    EXPECT_EQ(refresh.Header("Content-Type"), "application/json");
    EXPECT_EQ(refresh.Header("Authorization"), std::nullopt);
    EXPECT_EQ(backend.Requests()[1].Header("Authorization"), "Bearer secret-access-2");
    // Both tokens are replaced together and the new expiry is an hour later, so the next refresh
    // will send the new refresh token.
    EXPECT_EQ(module.SessionText(),
              SessionText("secret-access-2", "secret-refresh-2", (expiry + 3600) * 1000));
}

TEST_F(BackendHttpTest, AnAnswer401RefreshesTheTokenAndResendsOnce) {
    Authorize();
    // The replies are served in turn: the first request gets 401, the resent one gets the state.
    // The clock has not moved, so it is the server's answer and not the expiry that sets off the
    // refresh.
    backend.Route("GET", "/game-state/u1",
                  std::vector<Reply>{Reply::Text("expired", 401), Reply::Text("state")});
    auto task = module.Resolve<IBackendStateApi>()->GetState({});
    Finish(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "state");
    EXPECT_EQ(Paths(),
              (std::vector<std::string>{"GET /game-state/u1", "POST /refresh", "GET /game-state/u1"}));
    EXPECT_EQ(backend.Requests()[0].Header("Authorization"), "Bearer secret-access-1");
    EXPECT_EQ(backend.Requests()[2].Header("Authorization"), "Bearer secret-access-2");
}

TEST_F(BackendHttpTest, ARefusedRefreshFallsBackToAuthorizationAndOtherFailuresReachTheCaller) {
    struct Case {
        int refreshStatus;
        std::vector<std::string> paths;
        bool succeeds;
    };
    // A 401 on refresh means the refresh token is no longer accepted, so the client logs in again
    // and the request succeeds. A 500 says nothing about the token, so no login follows and the
    // caller gets the failure.
    const Case cases[] = {
        {401, {"POST /refresh", "POST /login", "GET /game-state/u1"}, true},
        {500, {"POST /refresh"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refreshStatus);
        // Each round starts from a first start.
        std::filesystem::remove(module.SessionFile());
        // The previous round left the clock at the expiry, where a fresh token would be due at
        // once. The clock goes back and the session file is removed before the restart, so that
        // Authorize begins with a registration again.
        module.SetUtcNow(start);
        module.Restart();
        // The previous round also left a login answer with the third token pair, while Authorize
        // asserts the first pair.
        backend.Route("POST", "/login",
                      Reply::Json(LoginAnswer("secret-access-1", "secret-refresh-1", expiry)));
        Authorize();
        backend.Route("POST", "/refresh", Reply::Text("refused secret-echo", c.refreshStatus));
        backend.Route("POST", "/login",
                      Reply::Json(LoginAnswer("secret-access-3", "secret-refresh-3", expiry + 7200)));
        // The search below starts at this index, so a warning logged in an earlier round is not
        // taken for one from this round.
        const std::size_t linesBefore = module.engineLog.Lines().size();
        module.SetUtcNow(expiry * 1000);
        auto task = module.Resolve<IBackendStateApi>()->GetState({});
        Finish(task);
        EXPECT_EQ(Paths(), c.paths);
        const auto& lines = module.engineLog.Lines();
        // The message is matched as a whole line. It says that the refresh token has expired and
        // authorization starts from scratch, and it is expected just in the round that falls back
        // to login.
        const bool warned = std::find(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                                      "refreshToken просрочен. Авторизация с нуля") != lines.end();
        EXPECT_EQ(warned, c.succeeds);
        if (c.succeeds) {
            ASSERT_TRUE(task.IsCompletedSuccessfully());
            EXPECT_EQ(backend.Requests()[2].Header("Authorization"), "Bearer secret-access-3");
            EXPECT_EQ(module.SessionText(),
                      SessionText("secret-access-3", "secret-refresh-3", (expiry + 7200) * 1000));
        } else {
            // An exception_ptr keeps its exception alive. It is declared here so that the failure
            // pointer can still be read in the checks below.
            std::exception_ptr keep;
            const auto* failure = FailureAs<Engine::WebRequestException>(task, keep);
            ASSERT_NE(failure, nullptr);
            EXPECT_EQ(failure->ResponseCode(), 500);
            // The account server's text stays out of the failure; the held tokens stay.
            EXPECT_EQ(std::string(failure->what()).find("secret-echo"), std::string::npos);
            EXPECT_EQ(module.SessionText(),
                      SessionText("secret-access-1", "secret-refresh-1", expiry * 1000));
        }
    }
}

TEST_F(BackendHttpTest, TheGameStateTravelsCompressedToTheUsersAddress) {
    Authorize();
    const std::string snapshot = R"({"data-version":{"dataVersion":"1"},"game-state":{}})";
    // The reply is sent packed, while the fetch must return the plain text: the client has to
    // inflate it before handing it over.
    backend.Route("GET", "/game-state/u1", Reply::Text(snapshot).Gzipped());
    backend.Route("PUT", "/game-state/u1", Reply::Text("stored"));
    const auto api = module.Resolve<IBackendStateApi>();
    auto fetch = api->GetState({});
    Finish(fetch);
    ASSERT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(fetch.Result(), snapshot);
    // Saving returns an operation object rather than a task. CompleteTask gives the test something
    // to wait for, the outcome is read from IsSuccess, and the operation is disposed once that has
    // been read.
    const auto upload = api->SaveState(snapshot, {});
    auto done = upload->CompleteTask();
    Finish(done);
    ASSERT_TRUE(upload->IsSuccess());
    upload->Dispose();

    ASSERT_EQ(Paths(), (std::vector<std::string>{"GET /game-state/u1", "PUT /game-state/u1"}));
    // The GET is held to the same headers as the PUT, including Content-Encoding, although it
    // sends no state.
    for (const auto& request : backend.Requests()) {
        SCOPED_TRACE(request.method);
        EXPECT_EQ(request.query, "");
        EXPECT_EQ(request.Header("Accept-Encoding"), "gzip");
        EXPECT_EQ(request.Header("Content-Encoding"), "gzip");
        EXPECT_EQ(request.Header("Authorization"), "Bearer secret-access-1");
    }
    // The server inflates the body it records; its length on the wire shows it was packed.
    const auto put = backend.Requests()[1];
    EXPECT_EQ(put.body, snapshot);
    // The expected length comes from packing the same bytes with Gzip::Compress, so this check
    // depends on the client producing output of the same size. A change of compression settings on
    // one side would break it.
    EXPECT_EQ(put.Header("Content-Length"), std::to_string(Gzip::Compress(AsBytes(snapshot)).size()));
}

// Adds the remote config service to the logged-in fixture, with AnalyticsConfig as its one
// registered config class. That is why both the delivered and the default set are expected to hold
// exactly one config.
class RemoteConfigsHttpTest : public BackendHttpTest {
protected:
    RemoteConfigsHttpTest() {
        Cobbleton::App::AttachSaveStateConverters();
        // The session's cancellation token is bound in a sub-container before the installer runs,
        // so the service is resolved from there and not from the module's own container.
        auto sub = module.container->CreateSubContainer();
        sub->Bind<CancellationToken>().WithId(CancellationTokenIds::Session).FromInstance(session.Token());
        sub->Install<RemoteConfigInstaller<Cobbleton::Analytics::Config>>(
            RemoteConfigClasses<Cobbleton::Analytics::Config>{RemoteConfigClass<
                Cobbleton::Analytics::Config>::Of<Cobbleton::Analytics::AnalyticsConfig>()});
        service = sub->Resolve<IRemoteConfigsService<Cobbleton::Analytics::Config>>();
    }
    ~RemoteConfigsHttpTest() override { Cobbleton::App::DetachSaveStateConverters(); }

    CancellationTokenSource session;
    std::shared_ptr<IRemoteConfigsService<Cobbleton::Analytics::Config>> service;
};

TEST_F(RemoteConfigsHttpTest, ADeliveredSetIsParsedAndAFailedFetchGivesTheDefaults) {
    Authorize();
    // Each setting is JSON text inside a JSON string, so it has to be parsed a second time. "b"
    // stands before "a" and they differ in sendPerformance: a client that sorted the names would
    // pick "a" and report false.
    backend.Route("GET", "/version/7",
                  Reply::Json(R"({"configHash":"h1","settings":{)"
                              R"("b":"{\"analyticsConfig\":{\"sendPerformance\":true}}",)"
                              R"("a":"{\"analyticsConfig\":{\"sendPerformance\":false}}"}})"));
    backend.Route("GET", "/version/8", Reply::Text("down", 503));
    // The service counts as loading before any load has been asked for, and stops once the first
    // one completes.
    EXPECT_TRUE(service->IsLoading());

    auto load = service->LoadConfigs("7", {});
    Finish(load);
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_FALSE(service->IsLoading());
    // The first set of the answer, in the answer's order.
    const auto set = service->RemoteConfigAggregator();
    ASSERT_EQ(set, load.Result());
    EXPECT_EQ(set->configHash, "h1");
    EXPECT_EQ(set->version, "b");
    ASSERT_EQ(set->configs.size(), 1u);
    const auto analytics = set->Get<Cobbleton::Analytics::AnalyticsConfig>();
    ASSERT_NE(analytics, nullptr);
    EXPECT_EQ(analytics->type, "analyticsConfig");
    EXPECT_TRUE(analytics->sendPerformance);
    const auto request = backend.RequestsTo("/version/7").at(0);
    EXPECT_EQ(request.Header("Authorization"), "Bearer secret-access-1");
    // Config requests carry the bearer token but none of the gzip headers that state requests
    // send.
    EXPECT_EQ(request.Header("Accept-Encoding"), std::nullopt);
    EXPECT_EQ(request.Header("Content-Encoding"), std::nullopt);

    auto failed = service->LoadConfigs("8", {});
    Finish(failed);
    // A failed fetch does not fail the task. The defaults also replace the set loaded before:
    // sendPerformance is false again although version 7 had set it to true, and the failure itself
    // shows up in the log.
    ASSERT_TRUE(failed.IsCompletedSuccessfully());
    const auto defaults = service->RemoteConfigAggregator();
    EXPECT_EQ(defaults->configHash, "");
    EXPECT_EQ(defaults->version, "");
    ASSERT_EQ(defaults->configs.size(), 1u);
    EXPECT_FALSE(defaults->Get<Cobbleton::Analytics::AnalyticsConfig>()->sendPerformance);
    const auto& lines = module.engineLog.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("WebRequestException") != std::string::npos;
    }));
}

// A server that quotes the request back in its error answers: the credentials it echoes reach no log
// line, warning or failure message (the fixture's tear-down reads every log line).
TEST_F(RemoteConfigsHttpTest, CredentialsEchoedByTheServerAreMaskedInEveryTextThatLeavesTheClient) {
    Authorize();
    // The reply is built from each request as it arrives, so it quotes the access token actually
    // sent, followed by the refresh and auth tokens. This covers all three credentials the client
    // holds.
    const auto echo = [](const RecordedRequest& request) {
        return Reply::Text("denied: " + request.Header("Authorization").value_or("") +
                               " secret-refresh-1 " + std::string(AuthToken),
                           500);
    };
    backend.Route("GET", "/game-state/u1", echo);
    backend.Route("PUT", "/game-state/u1", echo);
    backend.Route("GET", "/version/9", echo);
    const auto api = module.Resolve<IBackendStateApi>();

    auto fetch = api->GetState({});
    Finish(fetch);
    std::exception_ptr keep;
    const auto* failure = FailureAs<Engine::WebRequestException>(fetch, keep);
    ASSERT_NE(failure, nullptr);
    // Each credential becomes its own "***" while the word Bearer stays. what() puts the status
    // line before the server's text; Text() returns that text alone.
    EXPECT_EQ(std::string(failure->what()), "HTTP/1.1 500 Internal Server Error\ndenied: Bearer *** *** ***");
    EXPECT_EQ(failure->Text(), "denied: Bearer *** *** ***");

    // A failed upload nobody awaits goes to the report of unobserved failures.
    const auto upload = api->SaveState("{}", {});
    // The status is polled instead of waiting on CompleteTask, because awaiting the operation
    // would observe its failure and keep it out of the report tested here.
    ASSERT_TRUE(RunFramesUntil(
        module.harness.frames, [&] { return upload->Status() != NetworkClient::Status::Pending; }, 20));
    EXPECT_FALSE(upload->IsSuccess());
    upload->Dispose();

    // A failed config fetch is a warning, and the defaults.
    auto configs = service->LoadConfigs("9", {});
    Finish(configs);
    ASSERT_TRUE(configs.IsCompletedSuccessfully());
    std::size_t masked = 0;
    for (const auto& line : module.AllLogLines()) {
        // The comparison adds 1 or 0, so this counts lines that contain the masked text, not its
        // occurrences.
        masked += line.find("denied: Bearer *** *** ***") != std::string::npos;
    }
    // Three requests failed: the fetch, the upload and the config load. The bound is a minimum, so
    // further masked lines do not break the test.
    EXPECT_GE(masked, 3u);
}

}  // namespace
}  // namespace Kestrel::Backend
