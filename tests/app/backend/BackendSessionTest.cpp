/*
 * Runs the backend module against a fake web transport and checks registration, login, token use,
 * request addresses, offline mode and what gets logged or stored. FakeBackend wires the transport
 * to a BackendModule: a test edits its canned answers or held paths, starts the session, calls an
 * API and then runs frames until the task completes. A session has to be initialized before state
 * or config calls, because those need its user id and token. A second group of tests drives
 * OAuthDelegate directly, with a pinned clock and a session provider whose authorization section
 * the test can hold itself. The last test checks digests and token decoding on fixed inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/backend/AnalyticsSettingsProvider.h"
#include "app/backend/BackendNetworkUtility.h"
#include "app/backend/BackendTestSupport.h"
#include "app/backend/IAuthorizationApi.h"
#include "app/backend/IBackendConfigDeliveryApi.h"
#include "app/backend/IBackendSessionApi.h"
#include "app/backend/IBackendStateApi.h"
#include "app/backend/IConfigDeliveryApi.h"
#include "app/backend/ISessionAnalytics.h"
#include "app/backend/ISessionDataProvider.h"
#include "app/backend/IStateApi.h"
#include "app/backend/IUserIdProvider.h"
#include "app/backend/OAuthDelegate.h"
#include "app/backend/PathSegment.h"
#include "app/backend/SessionDataProvider.h"
#include "app/backend/UserIdMonoInstaller.h"
#include "app/backend/UserIdProvider.h"
#include "app/network/RequestContextFactory.h"
#include "core/storage/PersistentStorage.h"
#include "platform/web/FakeWebTransport.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::Backend {
namespace {

using Engine::FakeWebTransport;
using Answer = FakeWebTransport::Answer;
using NetworkClient::Testing::FailureAs;
using Testing::BackendModule;

// The beginning of the message thrown when the authorization section is entered twice; the
// delegate tests compare the full text. A log line containing it means that a waiting request ran
// into the guard instead of queueing.
constexpr std::string_view SectionError = "Попытка повторно зайти в секцию";

// The content type is part of what makes an answer acceptable: the failed-start cases send a valid
// registration body through plain Answer::Ok, without this header, and expect it to be refused.
Answer Json(std::string body) {
    return Answer::Ok(std::move(body), {{"Content-Type", "application/json"}});
}

std::string Path(const Engine::WebRequestData& request) {
    const auto start = request.url.find('/', request.url.find("//") + 2);
    return request.url.substr(start);
}

// The backend module over the fake transport: requests whose path `hold` names stay pending until
// answered by hand; the others get `answers` (by path), or 404.
class FakeBackend {
public:
    // By default there is no answer for "/login", so a test that needs a token must add one or
    // hold the path; otherwise the login gets 404.
    FakeBackend() {
        answers["/register"] = Json(R"({"user":"u1","auth":"server-auth"})");
        answers["/game-state/u1"] = Answer::Ok("state");
        // The lambda looks at hold and answers on each request, so a test may change both at any
        // time after construction. It captures this, which stays valid because the non-copyable
        // module member keeps FakeBackend from being copied or moved.
        transport->SetResponder([this](const Engine::WebRequestData& request) -> std::optional<Answer> {
            const std::string path = Path(request);
            // Held paths are checked first, so a path in hold stays pending even if it also has an
            // answer.
            if (std::find(hold.begin(), hold.end(), path) != hold.end()) {
                return std::nullopt;
            }
            const auto found = answers.find(path);
            return found != answers.end() ? found->second : Answer::Status(404);
        });
    }

    std::vector<std::string> SentPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : transport->Sent()) {
            paths.push_back(Path(request));
        }
        return paths;
    }
    // The expires_in field carries an absolute time in Unix seconds, not a duration: with the
    // clock at 1,800,000,000,000 ms it is 1,800,000,000 + 3600 = 1800003600. The clock is read
    // when this is called, so the token is good for an hour from then.
    std::string LoginAnswer(std::string_view access) {
        return R"({"access_token":")" + std::string(access) + R"(","refresh_token":"r","expires_in":)" +
               std::to_string(module.UtcNow() / 1000 + 3600) + "}";
    }
    template <class T>
    bool Finish(const Task<T>& task) {
        // A failed task counts as completed too, so true says nothing about success. Tests that
        // read a result check IsCompletedSuccessfully afterwards.
        return module.harness.frames.driver.RunUntil([&] { return task.IsCompleted(); }, 50);
    }
    bool InitializeSession() {
        // The result is read only once Finish reports completion, so a start that hangs shows up
        // as false.
        auto task = module.Resolve<IBackendSessionApi>()->TryInitializeSessionAsync({});
        return Finish(task) && task.Result();
    }

    // Declared before module, which receives it on construction. Destruction runs in reverse, so
    // the module is torn down while the transport, answers and hold still exist.
    std::shared_ptr<FakeWebTransport> transport = std::make_shared<FakeWebTransport>();
    std::map<std::string, Answer> answers;
    std::vector<std::string> hold;
    // The {0} is replaced by a service name: the tests below see the hosts account, config, state
    // and analytics.
    BackendModule module{transport, "https://{0}.backend.example"};
};

TEST(BackendSessionTest, RequestsThatWaitedOnAFailedAuthorizationOpenTheirOwnInTurn) {
    FakeBackend backend;
    ASSERT_TRUE(backend.InitializeSession());
    // With the login held, the three state requests started below pile up behind a single
    // authorization.
    backend.hold = {"/login"};
    const auto api = backend.module.Resolve<IBackendStateApi>();
    std::vector<Task<std::string>> requests;
    for (int i = 0; i < 3; ++i) {
        requests.push_back(api->GetState({}));
    }
    backend.module.harness.RunFrames(2);
    // One pending login for three requests shows that the second and third wait for the first
    // one's section instead of sending their own.
    ASSERT_EQ(backend.transport->PendingCount(), 1u);
    backend.transport->Respond(0, Answer::Status(500, "down"));
    backend.module.harness.RunFrames(2);
    // The first request carries the failure of its own authorization; the next one has opened a
    // new section, and the last waits for it.
    ASSERT_TRUE(requests[0].IsCompleted());
    // An exception object lives as long as some exception_ptr refers to it, so keep is declared in
    // the same scope as the failure pointer read below.
    std::exception_ptr keep;
    const auto* failure = FailureAs<Engine::WebRequestException>(requests[0], keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->ResponseCode(), 500);
    EXPECT_FALSE(requests[1].IsCompleted());
    EXPECT_FALSE(requests[2].IsCompleted());
    ASSERT_EQ(backend.transport->PendingCount(), 1u);
    // Index 0 counts among the pending requests, not all sent ones: the first login has been
    // answered, so this is the second login.
    backend.transport->Respond(0, Json(backend.LoginAnswer("secret-access")));
    for (int i = 1; i < 3; ++i) {
        ASSERT_TRUE(backend.Finish(requests[i]));
        ASSERT_TRUE(requests[i].IsCompletedSuccessfully()) << i;
        EXPECT_EQ(requests[i].Result(), "state");
    }
    // Two logins serve three requests: the failed one, and one whose token both remaining requests
    // use. The first request never reaches the state service.
    EXPECT_EQ(backend.SentPaths(), (std::vector<std::string>{"/register", "/login", "/login",
                                                             "/game-state/u1", "/game-state/u1"}));
    for (const auto& line : backend.module.AllLogLines()) {
        EXPECT_EQ(line.find(SectionError), std::string::npos) << line;
    }
}

// Runs a start that must fail for each case and checks four things: no user id, no session file
// that was not there before, a logged reason, and no credential in any log.
TEST(BackendSessionTest, AFailedStartStoresNothingAndLogsNoCredential) {
    struct Case {
        const char* name;
        Answer registration;
        // Written as the session file before the start, when not empty.
        std::string sessionFile;
        std::string reason;
    };
    // The first four rows fail on the registration answer, the last two on a session file already
    // on disk. Apart from the answer without auth, the rows carry "secret" or "server-auth" in a
    // body or file, so that a log line quoting the input would be caught below.
    const Case cases[] = {
        {"server error echoing the request",
         Answer::Status(500, "bad secret-echo server-auth"),
         {},
         "HTTP/1.1 500"},
        {"answer without auth", Json(R"({"user":"u1"})"), {}, "holds no user or auth"},
        {"unreadable answer", Json(R"({"user":"u1","auth":"server-auth")"), {}, "holds no user or auth"},
        {"answer not labelled JSON",
         Answer::Ok(R"({"user":"u1","auth":"server-auth"})"),
         {},
         "holds no user or auth"},
        {"unreadable session file", {}, R"({"userId":"u1","authToken":secret-token)", "unreadable JSON"},
        {"session file of the wrong shape",
         {},
         R"({"userId":"u1","authToken":"secret-token","accessTokenExpireData":"x"})",
         "unreadable JSON at /accessTokenExpireData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new backend per case gives it its own data folder and logs, so one failure cannot
        // satisfy or spoil the checks of the next.
        FakeBackend backend;
        backend.answers["/register"] = c.registration;
        if (!c.sessionFile.empty()) {
            // Writing the file after the module has been built is early enough, because the
            // session is loaded during initialization.
            RecordFile::Write(backend.module.SessionFile(), c.sessionFile);
        }
        EXPECT_FALSE(backend.InitializeSession());
        EXPECT_FALSE(backend.module.Resolve<IUserIdProvider>()->UserId());
        // A failed registration must not create the file, and a file that could not be read must
        // be left there, not deleted.
        EXPECT_EQ(std::filesystem::exists(backend.module.SessionFile()), !c.sessionFile.empty());
        const auto& lines = backend.module.engineLog.Lines();
        const auto error = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("Не получилось достучаться до сервера: ");
        });
        // Must be fatal: the next line dereferences error, which is not allowed for the end
        // iterator.
        ASSERT_NE(error, lines.end());
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        for (const auto& line : backend.module.AllLogLines()) {
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
            EXPECT_EQ(line.find("server-auth"), std::string::npos) << line;
        }
    }
}

TEST(BackendSessionTest, IdsInAddressesStayOneSegment) {
    // Reserved characters, spaces, percent signs and non-ASCII bytes become upper-case escapes.
    // Dots are escaped only when they are the whole id, because "." and ".." as full segments mean
    // path navigation; "..a" therefore stays as it is. An empty id still adds the slash.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"u1", "/u1"},           {"", "/"},       {"a/b?c#d", "/a%2Fb%3Fc%23d"},
        {"..", "/%2E%2E"},       {".", "/%2E"},   {"x y%", "/x%20y%25"},
        {"\xC3\xBC", "/%C3%BC"}, {"..a", "/..a"},
    };
    for (const auto& [id, path] : cases) {
        EXPECT_EQ(AppendPathSegment("https://s.example/game-state", id),
                  "https://s.example/game-state" + std::string(path))
            << id;
    }
    // Through the whole client, a server's user id and a caller's version keep their escapes.
    FakeBackend backend;
    backend.answers["/register"] = Json(R"({"user":"..","auth":"server-auth"})");
    backend.answers["/login"] = Json(backend.LoginAnswer("secret-access"));
    ASSERT_TRUE(backend.InitializeSession());
    // Neither address has a canned answer, so both calls end in 404. Finish only needs them to
    // complete; the addresses sent are what this part checks.
    auto state = backend.module.Resolve<IBackendStateApi>()->GetState({});
    auto config = backend.module.Resolve<IBackendConfigDeliveryApi>()->FetchConfig("7/../x?y", {});
    ASSERT_TRUE(backend.Finish(state));
    ASSERT_TRUE(backend.Finish(config));
    std::vector<std::string> urls;
    for (const auto& request : backend.transport->Sent()) {
        urls.push_back(request.url);
    }
    // The state and config calls run at the same time, so the addresses are sorted to keep the
    // comparison independent of sending order.
    std::sort(urls.begin(), urls.end());
    // The dots inside "7/../x?y" stay plain: once the slashes around them are escaped they are no
    // longer a segment of their own. The single login shows that both calls shared one
    // authorization.
    EXPECT_EQ(urls, (std::vector<std::string>{"https://account.backend.example:443/login",
                                              "https://account.backend.example:443/register",
                                              "https://config.backend.example:443/version/7%2F..%2Fx%3Fy",
                                              "https://state.backend.example:443/game-state/%2E%2E"}));
}

TEST(BackendSessionTest, TheInstallerExposesOnlyTheBackendsInterfaces) {
    FakeBackend backend;
    BackendModule& module = backend.module;
    EXPECT_NE(module.Resolve<IUserIdProvider>(), nullptr);
    EXPECT_EQ(module.Resolve<IBackendApiSettings>(), module.apiSettings);
    EXPECT_NE(module.Resolve<IBackendSessionApi>(), nullptr);
    EXPECT_NE(module.Resolve<IBackendConfigDeliveryApi>(), nullptr);
    EXPECT_NE(module.Resolve<ISessionAnalytics>(), nullptr);
    // Resolving twice must give the same object, so that all users of the state API share one
    // instance.
    EXPECT_EQ(module.Resolve<IBackendStateApi>(), module.Resolve<IBackendStateApi>());
    // The cast reaches the fake's public settings and client, which are the objects the backend
    // handed to the service.
    const auto analytics = std::dynamic_pointer_cast<Testing::FakeAnalyticsService>(
        module.Resolve<Analytics::IAnalyticsService>());
    ASSERT_NE(analytics, nullptr);
    auto& c = *module.container;
    // TryResolve gives null for a type with no binding, so these types stay internal to the
    // installer. The network client and analytics settings are among them although the analytics
    // service received both.
    EXPECT_EQ(c.TryResolve<ISessionDataProvider>(), nullptr);
    EXPECT_EQ(c.TryResolve<IOAuthStateProvider>(), nullptr);
    EXPECT_EQ(c.TryResolve<IAuthorizationApi>(), nullptr);
    EXPECT_EQ(c.TryResolve<IStateApi>(), nullptr);
    EXPECT_EQ(c.TryResolve<IConfigDeliveryApi>(), nullptr);
    EXPECT_EQ(c.TryResolve<NetworkClient::INetworkClient>(), nullptr);
    EXPECT_EQ(c.TryResolve<NetworkClient::IOAuthDelegate>(), nullptr);
    EXPECT_EQ(c.TryResolve<Analytics::IAnalyticsSettings>(), nullptr);

    // The analytics service gets the backend's addresses, the profile one per user, read at each call.
    const auto& settings = *analytics->settings;
    EXPECT_EQ(settings.Url(), "https://analytics.backend.example/events");
    EXPECT_EQ(settings.ProfileUrl(), "https://analytics.backend.example/profile/");
    // The limits and options come through from FakeAnalyticsSettings, while the two addresses
    // above replace its editor.example ones.
    EXPECT_EQ(settings.MaxEventCount(), 7);
    EXPECT_EQ(settings.RetryDelay(), 4.5f);
    EXPECT_EQ(settings.ProfilePropertiesOptions(), module.analyticsSettings->options);
    ASSERT_TRUE(backend.InitializeSession());
    EXPECT_EQ(settings.ProfileUrl(), "https://analytics.backend.example/profile/u1");

    // ...and sends with the session's bearer token, sharing the one session with the state API.
    backend.answers["/login"] = Json(backend.LoginAnswer("secret-access"));
    backend.answers["/events"] = Answer::Ok("ok");
    auto event = analytics->client->PostAsync<std::string>(settings.Url(), NetworkClient::Payload("[]"), {},
                                                           true, false);
    ASSERT_TRUE(backend.Finish(event));
    auto state = module.Resolve<IBackendStateApi>()->GetState({});
    ASSERT_TRUE(backend.Finish(state));
    // There is one login for both calls: the state request reuses the token obtained for the
    // analytics event.
    EXPECT_EQ(backend.SentPaths(),
              (std::vector<std::string>{"/register", "/login", "/events", "/game-state/u1"}));
    // Positions 2 and 3 are the event and the state request, after registration and login.
    for (std::size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(backend.transport->Sent()[i].headers.Get("Authorization"), "Bearer secret-access");
    }
}

TEST(BackendSessionTest, OfflineTheSameSessionApiIsAnsweredOnTheDevice) {
    FakeBackend backend;
    // The module has already started with Develop; the change takes effect because the settings
    // object is shared and the session start comes later.
    backend.module.apiSettings->loadingMode = LoadingMode::Offline;
    ASSERT_TRUE(backend.InitializeSession());
    EXPECT_EQ(backend.module.Resolve<IUserIdProvider>()->UserId(), "stubPlayerZ");
    auto state = backend.module.Resolve<IBackendStateApi>()->GetState({});
    ASSERT_TRUE(backend.Finish(state));
    ASSERT_TRUE(state.IsCompletedSuccessfully());
    EXPECT_EQ(state.Result(), "");
    // Answered before the token step: no authorization is needed, nothing leaves the device.
    EXPECT_TRUE(backend.transport->Sent().empty());
    // An offline session is still written to disk, with a fixed user id and an auth token derived
    // from the device id. The access token fields stay null and the expiry 0, as no login took
    // place.
    EXPECT_EQ(backend.module.SessionText(),
              R"({"userId":"stubPlayerZ","authToken":")" +
                  BackendNetworkUtility::ConvertToMd5(std::string(Testing::DeviceId) + "standbyGrantCode") +
                  R"(","accessToken":null,"refreshToken":null,"accessTokenExpireData":0})");
}

TEST(BackendSessionTest, AUserIdProviderBoundBeforeTheBackendStays) {
    Kestrel::Testing::FrameHarness harness;
    auto container = Di::Container::Create();
    container->Install<UserIdMonoInstaller>();
    const auto scenes = container->Resolve<IUserIdProvider>();
    container->Install<BackendInstaller>(std::make_shared<BackendApiSettings>(),
                                         std::make_shared<NetworkClient::NetworkClientSettings>(),
                                         std::make_shared<Testing::FakeAnalyticsSettings>());
    // The backend installer must keep an existing user id binding, or objects that resolved it
    // earlier would hold a different provider from the rest.
    EXPECT_EQ(container->Resolve<IUserIdProvider>(), scenes);
    // No analytics installer was passed this time, so nothing binds the service.
    EXPECT_EQ(container->TryResolve<Analytics::IAnalyticsService>(), nullptr);
    container->Teardown();
}

// The token delegate alone, over a session held in a temporary folder.
class OAuthDelegateTest : public testing::Test {
protected:
    // Fails every account call, so a delegate path that reaches for the network cannot quietly
    // succeed in these tests.
    class NoAuthorizationApi final : public IAuthorizationApi {
    public:
        Task<Registration> RegistrationRequest(Profile, CancellationToken) override {
            return Refuse<Registration>();
        }
        Task<Response::Authorization> AuthorizationRequest(std::string, std::string, Profile,
                                                           CancellationToken) override {
            return Refuse<Response::Authorization>();
        }
        Task<OAuthData> RefreshAccessRequest(std::string, CancellationToken) override {
            return Refuse<OAuthData>();
        }

    private:
        template <class T>
        static Task<T> Refuse() {
            // The error is returned inside the task, not thrown, so it reaches the delegate the
            // way a failed request would.
            return Task<T>::FromException(
                std::make_exception_ptr(InvalidOperationException("no account calls")));
        }
    };

    OAuthDelegateTest() {
        // Pins the clock to now, so that remaining token life is exact to the millisecond.
        harness.clock->SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(now)));
    }

    NetworkClient::RequestContextPtr Request(bool authenticated, std::string_view header = {}) {
        Engine::WebHeaders defaults;
        if (!header.empty()) {
            // Set only for a non-empty argument: a header that is absent and one that is present
            // but empty are different cases in the tests below.
            defaults.Set("Authorization", header);
        }
        return factory.CreateGet("https://s.example/x", defaults, {}, authenticated, false, {});
    }
    void HoldToken(std::optional<std::string> token, std::int64_t expiry) {
        // Replaces the whole cached session, so nothing carries over between table rows. The
        // expiry is an absolute time in Unix milliseconds, like now.
        auto session = std::make_shared<SessionData>("u1", "a1");
        session->accessToken = std::move(token);
        session->accessTokenExpireData = expiry;
        provider->SetCachedData(session);
    }

    Kestrel::Testing::FrameHarness harness;
    Kestrel::Testing::TempFolder folder;
    const std::int64_t now = 1'800'000'000'000;
    std::shared_ptr<SessionDataProvider> provider = std::make_shared<SessionDataProvider>(
        std::make_shared<PersistentStorage<SessionData>>(folder.Path()));
    std::shared_ptr<BackendApiSettings> settings = std::make_shared<BackendApiSettings>();
    // The same provider fills two of the delegate's roles, so a section the test acquires on it is
    // the one the delegate waits for. The shared settings let a test change the threshold after
    // construction.
    OAuthDelegate delegate{provider, provider, std::make_shared<NoAuthorizationApi>(), settings,
                           std::make_shared<BackendNetworkUtility>()};
    NetworkClient::RequestContextFactory factory{std::make_shared<NetworkClient::NetworkClientSettings>()};
};

TEST_F(OAuthDelegateTest, ATokenGoesOutOnlyWithMoreLifeThanTheThreshold) {
    struct Case {
        std::optional<std::string> token;
        std::int64_t remaining;
        std::int64_t threshold;
        bool ready;
    };
    // The comparison is strict: 2001 ms left against a threshold of 2000 passes, exactly 2000 does
    // not. A missing or empty token is refused however long it has left, and the -now row yields
    // an expiry of 0.
    const Case cases[] = {
        {"t", 2001, 2000, true},   {"t", 2000, 2000, false}, {"t", -5000, 2000, false},
        {"t", 4000, 5000, false},  {"t", 5001, 5000, true},  {std::nullopt, 10'000, 2000, false},
        {"", 10'000, 2000, false}, {"t", -now, 2000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + " left, threshold " + std::to_string(c.threshold));
        settings->tokenRefreshThreshold = c.threshold;
        HoldToken(c.token, now + c.remaining);
        const auto request = Request(true);
        auto ensure = delegate.EnsureToken(request);
        ASSERT_TRUE(ensure.IsCompletedSuccessfully());
        EXPECT_EQ(ensure.Result(), c.ready);
        // When the token is refused the header must be absent altogether, not empty.
        EXPECT_EQ(request->Headers().Get("Authorization"),
                  c.ready ? std::optional<std::string_view>("Bearer t") : std::nullopt);
    }
}

TEST_F(OAuthDelegateTest, HeadersAlreadySetDecideWithoutWaitingForASection) {
    HoldToken("t", now + 60'000);
    // Taking the section first makes any path that needs it stay incomplete, which is how the
    // checks below tell the cases apart.
    provider->AcquireAuthorizationRequest("holder");
    // A request without authentication leaves with its header emptied.
    const auto open = Request(false, "Bearer stale");
    auto plain = delegate.EnsureToken(open);
    ASSERT_TRUE(plain.IsCompletedSuccessfully());
    EXPECT_TRUE(plain.Result());
    EXPECT_EQ(open->Headers().Get("Authorization"), "");
    // One that carries its own token goes as it is.
    const auto own = Request(true, "Bearer mine");
    auto carried = delegate.EnsureToken(own);
    ASSERT_TRUE(carried.IsCompletedSuccessfully());
    EXPECT_EQ(own->Headers().Get("Authorization"), "Bearer mine");
    // One that needs the held token waits for the section, then takes it.
    const auto waiting = Request(true);
    auto ensure = delegate.EnsureToken(waiting);
    EXPECT_FALSE(ensure.IsCompleted());
    // No frames run between the release and the check, so releasing must complete the waiting task
    // directly.
    provider->ReleaseAuthorizationRequest();
    ASSERT_TRUE(ensure.IsCompletedSuccessfully());
    EXPECT_EQ(waiting->Headers().Get("Authorization"), "Bearer t");
}

TEST_F(OAuthDelegateTest, RefreshingWithoutASessionFailsAndReleasesTheSection) {
    // HoldToken was not called, so there is no session to refresh.
    auto refresh = delegate.RefreshToken(Request(true));
    ASSERT_TRUE(refresh.IsCompleted());
    std::exception_ptr keep;
    EXPECT_NE(FailureAs<InvalidOperationException>(refresh, keep), nullptr);
    // A completed pending request means that the section is free; if the failure left it held,
    // later requests would wait for good.
    EXPECT_TRUE(provider->PendingAuthorizationRequest().IsCompleted());
    EXPECT_NO_THROW(provider->AcquireAuthorizationRequest("next"));
    // The section's own guard still refuses a second holder, naming both.
    try {
        provider->AcquireAuthorizationRequest("second");
        ADD_FAILURE() << "a second holder was let in";
    } catch (const InvalidOperationException& error) {
        // The section is still held by "next" from the successful acquire above, so the message
        // names "second" as the attempt and "next" as the holder.
        EXPECT_EQ(std::string(error.what()),
                  "Попытка повторно зайти в секцию получения авторизационного "
                  "токена.\nПопытка:second\nОжидающий:next");
    }
}

TEST(BackendNetworkUtilityTest, DigestsAndTokenIssuers) {
    const BackendNetworkUtility utility;
    EXPECT_EQ(BackendNetworkUtility::ConvertToMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(BackendNetworkUtility::ConvertToMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(utility.GenerateAuthToken(Testing::DeviceId, Testing::ServerAuth), Testing::AuthToken);

    // Malformed input gives an empty issuer instead of an exception: no dots, characters outside
    // the alphabet, or an empty token. The signature is not needed, as the row with only two
    // segments still yields its issuer.
    const std::pair<std::string_view, std::string_view> tokens[] = {
        // The payload segment uses the URL-safe alphabet without padding.
        {"h.eyJpc3MiOiJpc3N-fn4ifQ.s", "iss~~~"},
        {"h.eyJpc3MiOiJkZXY_Pz8ifQ.s", "dev???"},
        {"h.eyJpc3MiOiJkZXY_Pz8ifQ", "dev???"},
        {"", ""},
        {"no-dots", ""},
        {"h.!!!.s", ""},
        {"h.bm90IGpzb24.s", ""},
        {"h.eyJzdWIiOiJ1In0.s", ""},
    };
    for (const auto& [token, issuer] : tokens) {
        EXPECT_EQ(utility.DecodeToken(token), issuer) << token;
    }
}

}  // namespace
}  // namespace Kestrel::Backend
