/*
 * Drives complete client chains over the curl transport against a local test server and checks
 * headers, bodies, size limits, retries, TLS refusal and cancellation. A test sets up routes on
 * the server, starts calls, and runs frames until they end, since calls make progress as the
 * harness runs frames. Clients and test share the settings objects in the fixture's parts, so a
 * test can change a limit or a retry count after the clients are built. What the server recorded
 * is then compared with what was asked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/network/NetworkTestSupport.h"
#include "platform/bytes/Gzip.h"
#include "platform/web/CurlWebTransport.h"
#include "platform/web/WebRequestException.h"
#include "support/backend/RunUntil.h"
#include "support/backend/TestBackend.h"

namespace Kestrel::NetworkClient {
namespace {

using Engine::WebRequestException;
using Engine::WebRequestResult;
using Kestrel::Testing::Reply;
using Kestrel::Testing::RunFramesUntil;
using Kestrel::Testing::TestBackend;
using Testing::Chain;
using Testing::FailureAs;
using Testing::Profile;

// Members are destroyed in reverse order, so the clients and their parts go before the server and
// the frame loop they work with.
class NetworkHttpTest : public testing::Test {
protected:
    NetworkHttpTest() { UseBackend(backend); }

    // Points the fixture at a server, and may be called again for another one. The service has to
    // be in place before the clients are built, because the chain takes its pointer at that
    // moment; both clients are rebuilt for the same reason.
    void UseBackend(const TestBackend& server) {
        parts.service = std::make_shared<Engine::WebRequestService>(
            harness.loop, std::make_shared<Engine::CurlWebTransport>());
        parts.api->loadingMode = Backend::LoadingMode::Develop;
        parts.api->developUrl = server.BaseUrl();
        parts.oauth->token = "access-1";
        authenticated = Testing::BuildClient(Chain::Authenticated, parts);
        unauthenticated = Testing::BuildClient(Chain::Unauthenticated, parts);
    }
    template <class T>
    void Finish(const Task<T>& task) {
        // ASSERT_TRUE returns from the function it stands in and so needs a void one. The outcome
        // of the task is left to the caller; this only makes sure that it ended.
        ASSERT_TRUE(RunFramesUntil(
            harness, [&] { return task.IsCompleted(); }, 20));
    }

    Kestrel::Testing::FrameHarness harness{0.25f};
    TestBackend backend;
    Testing::ClientParts parts;
    std::shared_ptr<NetworkClient> authenticated;
    std::shared_ptr<NetworkClient> unauthenticated;
};

TEST_F(NetworkHttpTest, EachCallKindSendsExactlyItsHeaders) {
    backend.Route("GET", "/game-state/u1", Reply::Text("state"));
    backend.Route("PUT", "/game-state/u1", Reply::Text("stored"));
    backend.Route("GET", "/version/5", Reply::Text(R"({"configHash":"h"})"));
    backend.Route("POST", "/events", Reply::Text("ok"));
    backend.Route("POST", "/register", Reply::Text(R"({"user":"u1","auth":"a"})"));
    backend.Route("GET", "/ping", Reply::Text("pong"));
    const std::string state = parts.api->GetGameStateUrl() + "/u1";

    // One call with what the server should have seen of it. The body is the unpacked one.
    struct Case {
        std::string path;
        Task<std::string> call;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };
    const std::pair<std::string, std::string> json{"Content-Type", "application/json"};
    const std::pair<std::string, std::string> bearer{"Authorization", "Bearer access-1"};
    const std::pair<std::string, std::string> accepts{"Accept-Encoding", "gzip"};
    const std::pair<std::string, std::string> packed{"Content-Encoding", "gzip"};
    // The calls are made while the array is filled, so all six are under way before the first is
    // waited for. The fourth argument of a GET, counted with the address as the first and shown by
    // the pairs here, adds the packed headers; the third adds the bearer. They follow the payload
    // in PUT and POST calls. A GET without a body still carries Content-Encoding.
    Case cases[] = {
        {"/game-state/u1",
         authenticated->GetAsync<std::string>(state, {}, true, true),
         {json, accepts, bearer, packed},
         ""},
        {"/game-state/u1",
         authenticated->PutAsync<std::string>(state, Payload(R"({"snapshot":1})"), {}, true, true),
         {json, accepts, bearer, packed},
         R"({"snapshot":1})"},
        {"/version/5",
         authenticated->GetAsync<std::string>(parts.api->GetVersionServiceUrl() + "/5", {}, true, false),
         {json, bearer},
         ""},
        {"/events",
         authenticated->PostAsync<std::string>(parts.api->GetEventUrl(), Payload("[1,2]"), {}, true, false),
         {json, bearer},
         "[1,2]"},
        {"/register",
         unauthenticated->PostAsync<std::string>(parts.api->GetRegistrationUrl(), Profile{"d", "android"}, {},
                                                 false, false),
         {json},
         R"({"device_id":"d","platform":"android"})"},
        {"/ping",
         unauthenticated->GetAsync<std::string>(parts.api->GetStatusUrl(), {}, false, false),
         {json},
         ""},
    };
    for (auto& c : cases) {
        Finish(c.call);
        ASSERT_TRUE(c.call.IsCompletedSuccessfully()) << c.path;
    }
    const auto requests = backend.Requests();
    // One request for each case: nothing was repeated and nothing else was sent.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (const auto& c : cases) {
        // The method follows from the position in the array: index 1 is the PUT, 3 and 4 are the
        // POSTs, the rest are GETs. Reordering or inserting cases means changing this line too.
        const std::string method =
            &c == &cases[1] ? "PUT" : (&c == &cases[3] || &c == &cases[4] ? "POST" : "GET");
        // Path and method are both needed, as the first two cases share a path, and calls in
        // flight together may arrive in any order.
        const auto sent = std::find_if(requests.begin(), requests.end(), [&](const auto& request) {
            return request.path == c.path && request.method == method;
        });
        ASSERT_NE(sent, requests.end()) << c.path;
        // Everything but what the transport itself adds.
        std::vector<std::pair<std::string, std::string>> ours;
        for (const auto& header : sent->headers) {
            if (header.first != "Host" && header.first != "Content-Length" && header.first != "Accept") {
                ours.push_back(header);
            }
        }
        auto expected = c.headers;
        // Both lists are sorted because the order of headers is not under test; a missing, extra
        // or doubled header still makes them differ.
        std::sort(ours.begin(), ours.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ours, expected) << method << " " << c.path;
        // The server inflates a gzip body before recording it; its length on the wire shows it was packed.
        EXPECT_EQ(sent->body, c.body) << method << " " << c.path;
        // Holds for the PUT alone, the one packed case with a body. Its 14 characters are packed
        // again here and the length compared with the one sent, which relies on Gzip::Compress
        // giving the same size for the same input.
        if (sent->Header("Content-Encoding") && !c.body.empty()) {
            EXPECT_EQ(sent->Header("Content-Length"), std::to_string(Gzip::Compress(AsBytes(c.body)).size()));
        }
    }
}

TEST_F(NetworkHttpTest, GzipAnswersAreInflatedUpToTheLimit) {
    // One repeated character packs to a small fraction of its 200,000 bytes, so the limit set
    // below can only be exceeded by the inflated size.
    const std::string snapshot(200'000, 's');
    backend.Route("GET", "/game-state/u1", Reply::Text(snapshot).Gzipped());
    const std::string state = parts.api->GetGameStateUrl() + "/u1";
    auto whole = authenticated->GetAsync<std::string>(state, {}, true, true);
    Finish(whole);
    EXPECT_EQ(whole.Result(), snapshot);

    // The client built earlier sees the new limit through the shared settings. The same 200,000
    // bytes now exceed 100,000, and the call fails instead of returning a shortened text.
    parts.settings->maxDecompressedBytes = 100'000;
    auto tooBig = authenticated->GetAsync<std::string>(state, {}, true, true);
    Finish(tooBig);
    std::exception_ptr keep;
    const auto* failure = FailureAs<WebRequestException>(tooBig, keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Result(), WebRequestResult::DataProcessingError);

    backend.Route("GET", "/game-state/u2", Reply::Text(snapshot).WithFault(Reply::Fault::CorruptGzip));
    auto corrupt = authenticated->GetAsync<std::string>(parts.api->GetGameStateUrl() + "/u2", {}, true, true);
    Finish(corrupt);
    // Damaged data is reported as a gzip failure, distinct from the data-processing result of an
    // answer over the limit.
    EXPECT_NE(FailureAs<GzipException>(corrupt, keep), nullptr);
    // Three calls, three requests: neither kind of failure was retried.
    EXPECT_EQ(backend.RequestCount(), 3u);
}

// The time the frame's thread spent working: what a frame costs, whatever else the machine runs
// (the sanitizer build shares it with other test programs).
double ThreadSeconds() {
    // Counts the processor time of the calling thread alone, so work done on other threads and
    // time spent waiting are left out. Seconds and nanoseconds are joined: 2 s and 500,000,000 ns
    // give 2.5.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Answers too large to take in fail as data-processing failures, and neither receiving nor
// inflating one holds up a frame. (Taking one in within a frame costs far above the bound; the
// bound leaves room for a sanitizer build on a loaded machine.)
TEST_F(NetworkHttpTest, OversizedAnswersFailCleanlyWhileFramesKeepTheirPace) {
    // 256 << 20 is 268,435,456 bytes, sent unpacked; this one has to fail on what is received.
    backend.Route("GET", "/game-state/plain", Reply::Filler(std::size_t{256} << 20));
    // 96 << 20 is 100,663,296 zero bytes, which pack to very little, so this one has to fail on
    // what it inflates to.
    const ByteBuffer bomb = Gzip::Compress(ByteBuffer(std::size_t{96} << 20, 0));
    // The body is packed already, so the header is added by hand to tell the client.
    backend.Route("GET", "/game-state/bomb",
                  Reply::Text(std::string(AsText(bomb))).WithHeader("Content-Encoding", "gzip"));
    for (const char* path : {"/plain", "/bomb"}) {
        auto call = authenticated->GetAsync<std::string>(parts.api->GetGameStateUrl() + path, {}, true, true);
        // Wall time guards against a call that never ends, while the cost of a frame is measured
        // in thread time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        double slowest = 0;
        int frames = 0;
        while (!call.IsCompleted()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << path;
            const double started = ThreadSeconds();
            harness.RunFrame();
            ++frames;
            // Keeps the worst frame, because an average over many cheap frames would hide a single
            // long one.
            slowest = std::max(slowest, ThreadSeconds() - started);
        }
        std::exception_ptr keep;
        const auto* failure = FailureAs<WebRequestException>(call, keep);
        ASSERT_NE(failure, nullptr) << path;
        EXPECT_EQ(failure->Result(), WebRequestResult::DataProcessingError) << path;
        // The failure carries a bounded piece of the answer, not the whole of it.
        EXPECT_LE(failure->Text().size(), WebRequestException::MaxTextBytes + 4) << path;
        EXPECT_LT(slowest, 0.050) << path << " over " << frames << " frames";
    }
    // One request for each of the two paths: an oversized answer is not asked for again.
    EXPECT_EQ(backend.RequestCount(), 2u);

    // An answer just under the limit arrives whole, its text decoded over frames.
    const std::size_t size = NetworkClientSettings::DefaultMaxResponseBytes - 1;
    backend.Route("GET", "/game-state/large", Reply::Filler(size, 's'));
    auto large = authenticated->GetAsync<std::string>(parts.api->GetGameStateUrl() + "/large", {}, true, true);
    double slowest = 0;
    while (!large.IsCompleted()) {
        const double started = ThreadSeconds();
        harness.RunFrame();
        slowest = std::max(slowest, ThreadSeconds() - started);
    }
    ASSERT_TRUE(large.IsCompletedSuccessfully());
    EXPECT_EQ(large.Result().size(), size);
    EXPECT_LT(slowest, 0.050);
}

TEST_F(NetworkHttpTest, LostConnectionsAreTriedFourTimesAndServerErrorsOnce) {
    // The server counts the request and then drops the connection, which is what makes the
    // attempts countable below.
    backend.Route("GET", "/ping", Reply::Text("pong").WithFault(Reply::Fault::DropConnection));
    backend.Route("GET", "/version/1", Reply::Text("trouble", 503));
    // Both calls start before any frame runs, so the refused one ends during the frames that the
    // dropped one needs for its retries.
    auto dropped = unauthenticated->GetAsync<std::string>(parts.api->GetStatusUrl(), {}, false, false);
    auto refused =
        authenticated->GetAsync<std::string>(parts.api->GetVersionServiceUrl() + "/1", {}, true, false);
    ASSERT_TRUE(RunFramesUntil(
        harness, [&] { return dropped.IsCompleted(); }, 30));
    std::exception_ptr keep;
    const auto* lost = FailureAs<WebRequestException>(dropped, keep);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->Result(), WebRequestResult::ConnectionError);
    // The default settings allow three retries, so there is one first attempt and three more.
    // Three waits of three seconds give the nine seconds checked below.
    EXPECT_EQ(backend.RequestsTo("/ping").size(), 4u);
    // Each attempt is started three seconds (of scaled time) after the one before.
    EXPECT_GE(harness.Time().TimeSinceStartup(), 9.0);
    std::size_t retryLines = 0;
    for (const auto& line : parts.logger->lines) {
        // The comparison adds 1 for each matching line and 0 for the others.
        retryLines += line.starts_with("Error HttpCode ") &&
                      line.find(" sending request to " + parts.api->GetStatusUrl() +
                                ". Retry after 00:00:0") != std::string::npos;
    }
    // One line for each retry; the fourth failure has no retry to announce and goes to the caller.
    EXPECT_EQ(retryLines, 3u);

    // No frames are run for this call: with no retries to wait for, it has long ended.
    ASSERT_TRUE(refused.IsCompleted());
    const auto* server = FailureAs<WebRequestException>(refused, keep);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(server->ResponseCode(), 503);
    // A 503 is an answer from the server, a protocol error and not a lost connection, so it is not
    // tried again.
    EXPECT_EQ(backend.RequestsTo("/version/1").size(), 1u);
}

TEST_F(NetworkHttpTest, UntrustedCertificatesAreRefused) {
    // Uses a certificate that the client has no reason to accept.
    TestBackend secure({.tls = true});
    secure.Route("GET", "/ping", Reply::Text("must not arrive"));
    UseBackend(secure);
    // A refused certificate counts as a connection error, the kind that is retried. Without this
    // line the test would sit through three waits first.
    parts.settings->retrySettings.networkRetryCount = 0;
    auto task = unauthenticated->GetAsync<std::string>(parts.api->GetStatusUrl(), {}, false, false);
    Finish(task);
    std::exception_ptr keep;
    const auto* failure = FailureAs<WebRequestException>(task, keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Result(), WebRequestResult::ConnectionError);
    // The result alone would also fit a server that is not there; the text shows that the
    // certificate was the cause.
    EXPECT_NE(failure->Error().find("certificate"), std::string::npos) << failure->Error();
    // The connection failed before any HTTP request was sent over it.
    EXPECT_EQ(secure.RequestCount(), 0u);
}

TEST_F(NetworkHttpTest, FramesKeepTheirPaceWhileTheServerStalls) {
    backend.Route("PUT", "/game-state/u1", Reply::Text("late").Delayed(30));
    backend.Route("GET", "/ping", Reply::Text("pong"));
    CancellationTokenSource session;
    auto upload = authenticated->PutRequestAsync(parts.api->GetGameStateUrl() + "/u1", Payload("{}"),
                                                 session.Token(), true, true);
    // Waits until the server holds the upload, so that the frames measured below really run during
    // the stall.
    ASSERT_TRUE(RunFramesUntil(harness, [&] { return backend.RequestsTo("/game-state/u1").size() == 1; }));
    auto ping = unauthenticated->GetAsync<std::string>(parts.api->GetStatusUrl(), {}, false, false);
    const std::int64_t firstFrame = harness.Time().FrameCount();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    double slowest = 0;
    // Runs on after the ping is answered until at least 120 frames have passed: starting at frame
    // 10, until frame 130.
    while (!ping.IsCompleted() || harness.Time().FrameCount() < firstFrame + 120) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        // Wall time here, unlike ThreadSeconds: a frame that blocks on the network uses hardly any
        // processor time, and only a wall clock would show it.
        const auto started = std::chrono::steady_clock::now();
        harness.RunFrame();
        slowest = std::max(slowest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    // The other request is answered meanwhile, and no frame waited on the stalled one (generous for a
    // sanitizer build: a loop that waited would take the server's 30 s).
    EXPECT_EQ(ping.Result(), "pong");
    EXPECT_LT(slowest, 0.25);
    EXPECT_EQ(upload->Status(), Status::Pending);
    session.Cancel();
    // Cancelling takes effect at once, with no frame in between.
    EXPECT_EQ(upload->Status(), Status::Cancelled);
    // The ping has ended and the cancelled upload has left the service, so no request is left
    // behind.
    EXPECT_EQ(parts.service->ActiveCount(), 0u);
}

}  // namespace
}  // namespace Kestrel::NetworkClient
