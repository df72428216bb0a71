/*
 * Drives the network client through its chain of handlers against a scripted transport and checks
 * what was sent, what was logged and what the caller got back. A test scripts the answers, builds
 * a client for one kind of chain, starts calls and then runs frames until their tasks end. Time
 * moves only with those frames, so retry waits can be compared exactly. The transport's record of
 * sent requests and the logger's lines build up over a test, so later counts include earlier calls
 * unless the test resets them.
 */
#include <gtest/gtest.h>

#include "app/network/NetworkTestSupport.h"
#include "app/network/TimeoutException.h"
#include "platform/bytes/Gzip.h"
#include "platform/bytes/Utf8.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::NetworkClient {
namespace {

using Engine::FakeWebTransport;
using Engine::WebRequestData;
using Engine::WebRequestException;
using Engine::WebRequestResult;
using Testing::Chain;
using Testing::FailureAs;
using Testing::Profile;
using Answer = FakeWebTransport::Answer;

// Carries the explicit port 443 because the URL builder writes the port out. The log texts can
// then be compared with this constant as it stands.
constexpr const char* StateUrl = "https://state.backend.example:443/save";

// Holds the loop, the transport and the client parts that the tests share. Clients built from the
// parts keep using the same token source and logger, so a token set after a client was built still
// takes effect.
class HandlerChainTest : public testing::Test {
protected:
    HandlerChainTest() {
        // The service is tied to the loop and the transport it is given here. A test that replaces
        // the transport must build a new service as well.
        parts.service = std::make_shared<Engine::WebRequestService>(harness.loop, transport);
        parts.api->loadingMode = Backend::LoadingMode::Develop;
        parts.api->developUrl = "https://{0}.backend.example";
    }

    std::shared_ptr<NetworkClient> Client(Chain chain) { return Testing::BuildClient(chain, parts); }
    void AnswerAll(Answer answer) {
        // The answer is captured by copy, since the responder is called long after this function
        // has returned.
        transport->SetResponder([answer](const WebRequestData&) { return answer; });
    }
    std::vector<std::string> LinesStartingWith(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& line : parts.logger->lines) {
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }
    // The assertion returns from this helper alone, so a test goes on after a timeout with the
    // failure recorded. The default of 5000 frames covers 1250 seconds of simulated time.
    template <class T>
    void Finish(const Task<T>& task, int maxFrames = 5000) {
        ASSERT_TRUE(Testing::RunUntilDone(harness, task, maxFrames));
    }

    // Declared first, so it is ready when the constructor uses its loop, and it is destroyed after
    // the parts whose service runs on that loop.
    Kestrel::Testing::FrameHarness harness{0.25f};
    std::shared_ptr<FakeWebTransport> transport = std::make_shared<FakeWebTransport>();
    Testing::ClientParts parts;
};

TEST_F(HandlerChainTest, PayloadsGoOutAsTextOrJsonAndGetUploadsNothing) {
    AnswerAll(Answer::Ok("ok"));
    auto client = Client(Chain::Authenticated);
    // A token that is already there spares the chain a refresh, so the sends below are just the
    // three calls.
    parts.oauth->token = "t";
    auto text = client->PostAsync<std::string>(StateUrl, Payload("abc"), {}, true, false);
    auto record = client->PutAsync<std::string>(StateUrl, Profile{"d-1", "android"}, {}, true, false);
    auto get = client->GetAsync<std::string>(StateUrl, {}, true, false);
    // Only the last call is waited for. Requests are recorded in the order they were started, so
    // indexes 0 to 2 match the calls above.
    Finish(get);
    ASSERT_EQ(transport->Sent().size(), 3u);
    EXPECT_EQ(Testing::Text(*transport->Sent()[0].upload), "abc");
    EXPECT_EQ(Testing::Text(*transport->Sent()[1].upload), R"({"device_id":"d-1","platform":"android"})");
    EXPECT_FALSE(transport->Sent()[2].upload);
    EXPECT_EQ(get.Result(), "ok");
    // The GET's context held the text "null" on its way, which the log shows.
    const auto& lines = parts.logger->lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("GET request to ") + StateUrl + "\nnull\n"),
              lines.end());
}

TEST_F(HandlerChainTest, AnswersAreReadAsJsonOnlyWhenLabelledSo) {
    auto client = Client(Chain::Base);
    const std::string body = R"({"device_id":"d-2","platform":"ios"})";
    // The label is compared without regard to case but as a whole, so a charset suffix is enough
    // to stop the body from being read as JSON. The caller then gets a default Profile, not an
    // error.
    const std::pair<std::string, bool> labels[] = {
        {"application/json", true},
        {"APPLICATION/JSON", true},
        {"application/json; charset=utf-8", false},
        {"text/plain", false},
    };
    for (const auto& [label, read] : labels) {
        AnswerAll(Answer::Ok(body, {{"Content-Type", label}}));
        auto task = client->GetAsync<Profile>(StateUrl, {}, false, false);
        Finish(task);
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(task.Result(), (read ? Profile{"d-2", "ios"} : Profile{})) << label;
    }
}

TEST_F(HandlerChainTest, UnreadableJsonWarnsAndFallsBackToTextOrDefault) {
    auto client = Client(Chain::Base);
    // The warning goes to the engine's log, not to the logger the handlers write to, so it is
    // collected separately.
    Testing::EngineLog log;
    // Valid JSON, but an object cannot be read as a string, so the caller gets the raw body
    // instead.
    const std::string snapshot = R"({"game-state":{"a":1}})";
    AnswerAll(Answer::Ok(snapshot, {{"Content-Type", "application/json"}}));
    auto text = client->GetAsync<std::string>(StateUrl, {}, false, false);
    Finish(text);
    EXPECT_EQ(text.Result(), snapshot);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Just the beginning is compared, because the parser's own error text follows it.
    EXPECT_TRUE(log.Lines()[0].starts_with("Не удалось десериализовать ответ в виде JSON. " + snapshot +
                                           ". \n Ошибка: "))
        << log.Lines()[0];

    AnswerAll(Answer::Ok("{broken", {{"Content-Type", "application/json"}}));
    auto record = client->GetAsync<Profile>(StateUrl, {}, false, false);
    Finish(record);
    // A Profile has no text to fall back to, so broken JSON ends as a default value and the task
    // still succeeds.
    EXPECT_EQ(record.Result(), Profile{});
    EXPECT_EQ(log.Lines().size(), 2u);

    // A JSON string is read as its text; an empty JSON answer is no value and no warning.
    AnswerAll(Answer::Ok(R"("quoted")", {{"Content-Type", "application/json"}}));
    auto quoted = client->GetAsync<std::string>(StateUrl, {}, false, false);
    Finish(quoted);
    EXPECT_EQ(quoted.Result(), "quoted");
    AnswerAll(Answer::Ok("", {{"Content-Type", "application/json"}}));
    auto empty = client->GetAsync<Profile>(StateUrl, {}, false, false);
    Finish(empty);
    EXPECT_EQ(empty.Result(), Profile{});
    // Still two, so neither the quoted string nor the empty answer added a warning.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(HandlerChainTest, ConnectionErrorsAreTriedFourTimesWithTheRestOfEachWindowBetween) {
    std::vector<double> sentAt;
    transport->SetResponder([&](const WebRequestData&) {
        // Notes the unscaled time of each send, from which the gaps between attempts are worked
        // out below.
        sentAt.push_back(harness.clock->RealSeconds());
        return Answer::Failure(WebRequestResult::ConnectionError, "Cannot connect to destination host");
    });
    auto client = Client(Chain::Unauthenticated);
    auto task =
        client->PostAsync<std::string>(parts.api->GetRegistrationUrl(), Payload("{}"), {}, false, false);
    Finish(task);
    std::exception_ptr keep;
    const auto* failure = FailureAs<WebRequestException>(task, keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Result(), WebRequestResult::ConnectionError);
    // Each attempt fails a frame (0.25 s) after it started, so each wait is 2.75 s of the 3 s window.
    ASSERT_EQ(sentAt.size(), 4u);
    for (std::size_t i = 1; i < sentAt.size(); ++i) {
        // The wait fills up what the attempt left of the window, 0.25 + 2.75 = 3, so sends start
        // at 0, 3, 6 and 9 seconds.
        EXPECT_DOUBLE_EQ(sentAt[i] - sentAt[i - 1], 3.0) << i;
    }
    const std::string retry =
        "Error HttpCode 0 sending request to https://account.backend.example/register. Retry after "
        "00:00:02.7500000";
    // Four attempts leave three waits, hence three lines; the last failure goes to the caller with
    // no retry line. The code is 0 because no answer arrived.
    EXPECT_EQ(LinesStartingWith("Error HttpCode"), std::vector<std::string>(3, retry));
}

TEST_F(HandlerChainTest, RetryWaitsRunInScaledTime) {
    std::vector<double> sentAt;
    transport->SetResponder([&](const WebRequestData&) {
        sentAt.push_back(harness.clock->RealSeconds());
        return Answer::Failure(WebRequestResult::ConnectionError, "Request timeout");
    });
    // One retry on top of the first attempt makes two sends.
    parts.settings->retrySettings.networkRetryCount = 1;
    harness.Time().SetTimeScale(2);
    auto client = Client(Chain::Unauthenticated);
    auto task = client->GetAsync<std::string>(StateUrl, {}, false, false);
    Finish(task);
    ASSERT_EQ(sentAt.size(), 2u);
    // The 2.75 s wait takes 6 frames of 0.25 s at twice the speed (11 at the normal one).
    EXPECT_DOUBLE_EQ(sentAt[1] - sentAt[0], 0.25 + 6 * 0.25);
    std::exception_ptr keep;
    EXPECT_NE(FailureAs<WebRequestException>(task, keep), nullptr);
}

TEST_F(HandlerChainTest, OnlyConnectionErrorsAreRetried) {
    const Answer answers[] = {
        Answer::Status(500, "boom"),
        Answer::Status(404),
        Answer::Failure(WebRequestResult::DataProcessingError, "too big", 200),
    };
    for (const auto& answer : answers) {
        // A new transport starts each case with an empty record, so the count of one send below
        // belongs to that case alone. The answer must be set after the swap, or it would go to the
        // old transport.
        transport = std::make_shared<FakeWebTransport>();
        parts.service = std::make_shared<Engine::WebRequestService>(harness.loop, transport);
        AnswerAll(answer);
        auto task = Client(Chain::Unauthenticated)->GetAsync<std::string>(StateUrl, {}, false, false);
        // Twenty frames are 5 s. Four attempts would need more than 9 s, so a retried answer would
        // run out of frames here.
        Finish(task, 20);
        std::exception_ptr keep;
        const auto* failure = FailureAs<WebRequestException>(task, keep);
        ASSERT_NE(failure, nullptr);
        // An answer made from a status has no transport failure of its own, and the error statuses
        // reach the caller as ProtocolError. The third case keeps its own result along with the
        // code 200.
        EXPECT_EQ(failure->Result(), answer.failure == WebRequestResult::Success
                                         ? WebRequestResult::ProtocolError
                                         : answer.failure);
        EXPECT_EQ(failure->ResponseCode(), answer.code);
        EXPECT_EQ(transport->Sent().size(), 1u);
    }
    // The logger is shared by the three cases, so one check covers them.
    EXPECT_TRUE(LinesStartingWith("Error HttpCode").empty());
}

TEST_F(HandlerChainTest, ANegativeRetryCountFailsBeforeAnythingIsSent) {
    // The number of attempts is the retry count plus one, so -1 leaves none.
    parts.settings->retrySettings.networkRetryCount = -1;
    auto task = Client(Chain::Authenticated)->GetAsync<std::string>(StateUrl, {}, true, true);
    Finish(task, 5);
    std::exception_ptr keep;
    const auto* failure = FailureAs<InvalidOperationException>(task, keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure->what(),
                 "Не удалось выполнить запрос! Количество попыток для отправки запроса <= 0");
    EXPECT_TRUE(transport->Sent().empty());
}

TEST_F(HandlerChainTest, AuthenticatedCallsCarryTheBearerToken) {
    AnswerAll(Answer::Ok("ok"));
    auto client = Client(Chain::Authenticated);
    // Set after the client was built; the token is looked up when a call is made.
    parts.oauth->token = "t0k";
    auto authenticated = client->GetAsync<std::string>(StateUrl, {}, true, false);
    // A call that needs no token has no header, even with a default one.
    client->Headers().Set("Authorization", "Bearer stale");
    auto open = client->GetAsync<std::string>(StateUrl, {}, false, false);
    Finish(open);
    ASSERT_EQ(transport->Sent().size(), 2u);
    EXPECT_EQ(transport->Sent()[0].headers.Get("Authorization"), "Bearer t0k");
    EXPECT_FALSE(transport->Sent()[1].headers.Has("Authorization"));
    // The token in hand was usable, so neither call asked for a new one.
    EXPECT_EQ(parts.oauth->refreshCalls, 0);
}

TEST_F(HandlerChainTest, A401RefreshesAndResendsOnceThenReachesTheCaller) {
    auto client = Client(Chain::Authenticated);
    parts.oauth->token = "old";
    // Refuses by the token that was sent, so the resend succeeds only if it really carries the new
    // one.
    transport->SetResponder([](const WebRequestData& request) {
        return request.headers.Get("Authorization") == "Bearer old" ? Answer::Status(401)
                                                                    : Answer::Ok("fresh");
    });
    auto recovered = client->GetAsync<std::string>(StateUrl, {}, true, false);
    Finish(recovered);
    EXPECT_EQ(recovered.Result(), "fresh");
    ASSERT_EQ(transport->Sent().size(), 2u);
    // The token source numbers the tokens it hands out, so token-1 comes from the first refresh.
    EXPECT_EQ(transport->Sent()[1].headers.Get("Authorization"), "Bearer token-1");

    // A server that keeps refusing gets one refresh and one resend, then the 401 reaches the caller.
    AnswerAll(Answer::Status(401));
    auto refused = client->GetAsync<std::string>(StateUrl, {}, true, false);
    Finish(refused);
    std::exception_ptr keep;
    const auto* failure = FailureAs<WebRequestException>(refused, keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->ResponseCode(), 401);
    // Totals for both calls: each sent twice and refreshed once, which makes 4 sends and 2
    // refreshes.
    EXPECT_EQ(transport->Sent().size(), 4u);
    EXPECT_EQ(parts.oauth->refreshCalls, 2);
}

TEST_F(HandlerChainTest, TokensAreObtainedFirstAndRefreshFaultsFailTheRequest) {
    AnswerAll(Answer::Ok("ok"));
    auto client = Client(Chain::Authenticated);
    // No token has been set, so the chain has to fetch one before the request goes out.
    auto first = client->GetAsync<std::string>(StateUrl, {}, true, false);
    Finish(first);
    EXPECT_EQ(transport->Sent().at(0).headers.Get("Authorization"), "Bearer token-1");

    // The first two members set up the token source for a case, and the last is the exact text the
    // failed call must report.
    struct Case {
        bool refreshAnswers;
        int tokensUsable;
        const char* message;
    };
    const Case cases[] = {
        {false, 1, "Ошибка в реализации, выполнение не должно дойти до этого вызова."},
        // Tokens that count as expired the moment they arrive must not refresh for ever.
        {true, 0, "The access token obtained by a refresh is still not usable"},
    };
    for (const auto& c : cases) {
        // Without clearing the token, the one from the call above would be used and no refresh
        // would happen. The counter is reset so that each case can expect exactly one.
        parts.oauth->token.clear();
        parts.oauth->refreshCalls = 0;
        parts.oauth->refreshAnswers = c.refreshAnswers;
        parts.oauth->tokensUsable = c.tokensUsable;
        auto task = client->GetAsync<std::string>(StateUrl, {}, true, false);
        // Five frames are plenty for a single failed refresh, while one that kept repeating would
        // run out of them.
        Finish(task, 5);
        std::exception_ptr keep;
        const auto* failure = FailureAs<InvalidOperationException>(task, keep);
        ASSERT_NE(failure, nullptr);
        EXPECT_STREQ(failure->what(), c.message);
        EXPECT_EQ(parts.oauth->refreshCalls, 1);
    }
    // The one send is from the first call; neither failing case let its request reach the
    // transport.
    EXPECT_EQ(transport->Sent().size(), 1u);
}

TEST_F(HandlerChainTest, CompressedCallsSendAndReadGzip) {
    const std::string snapshot(5000, 'x');
    transport->SetResponder([&](const WebRequestData& request) {
        if (request.method == "GET") {
            return Answer::Ok(std::string(AsText(Gzip::Compress(AsBytes(snapshot)))),
                              {{"Content-Encoding", "gzip"}});
        }
        // The answer to the PUT has no encoding label, so it is read as it is even though the call
        // was a compressed one.
        return Answer::Ok("stored");
    });
    parts.oauth->token = "t";
    auto client = Client(Chain::Authenticated);
    auto put = client->PutAsync<std::string>(StateUrl, Payload(snapshot), {}, true, true);
    auto get = client->GetAsync<std::string>(StateUrl, {}, true, true);
    Finish(get);
    Finish(put);
    EXPECT_EQ(put.Result(), "stored");
    EXPECT_EQ(get.Result(), snapshot);
    ASSERT_EQ(transport->Sent().size(), 2u);
    const auto& sentPut = transport->Sent()[0];
    // Unpacking the upload compares contents and does not depend on the exact bytes the compressor
    // produced.
    EXPECT_EQ(Testing::Text(Gzip::Decompress(*sentPut.upload)), snapshot);
    EXPECT_EQ(sentPut.headers.Get("Content-Encoding"), "gzip");
    EXPECT_EQ(sentPut.headers.Get("Accept-Encoding"), "gzip");
    // The GET is labelled compressed but has no body.
    EXPECT_EQ(transport->Sent()[1].headers.Get("Content-Encoding"), "gzip");
    EXPECT_FALSE(transport->Sent()[1].upload);
    // The log sits outside the compression and shows the plain body.
    EXPECT_EQ(parts.logger->lines[0], std::string("PUT request to ") + StateUrl + "\n" + snapshot + "\n");
}

TEST_F(HandlerChainTest, OnlyAnExactGzipLabelOnACompressedCallIsInflated) {
    const std::string packed(AsText(Gzip::Compress(AsBytes("plain"))));
    struct Case {
        const char* label;
        bool compressedCall;
        bool inflated;
    };
    // Each later row changes one thing from the first: the case of the label, then the compression
    // flag of the call. Either change is enough to leave the body packed.
    const Case cases[] = {{"gzip", true, true}, {"GZIP", true, false}, {"gzip", false, false}};
    auto client = Client(Chain::Authenticated);
    parts.oauth->token = "t";
    for (const auto& c : cases) {
        AnswerAll(Answer::Ok(packed, {{"Content-Encoding", c.label}}));
        auto task = client->GetAsync<std::string>(StateUrl, {}, true, c.compressedCall);
        Finish(task);
        // Left packed, the bytes come back as text (not UTF-8, so with replacement characters).
        EXPECT_EQ(task.Result(), c.inflated ? "plain" : Utf8::Decode(AsBytes(packed)))
            << c.label << c.compressedCall;
    }
}

TEST_F(HandlerChainTest, GzipAnswersPastTheLimitOrCorruptFailTheRequest) {
    // The limit counts bytes after unpacking. The packed form of 1001 equal letters is far smaller
    // than 1000, so a check on the received size would let it through.
    parts.settings->maxDecompressedBytes = 1000;
    parts.oauth->token = "t";
    auto client = Client(Chain::Authenticated);
    AnswerAll(Answer::Ok(std::string(AsText(Gzip::Compress(ByteBuffer(1001, 'a')))),
                         {{"Content-Encoding", "gzip"}}));
    auto tooBig = client->GetAsync<std::string>(StateUrl, {}, true, true);
    Finish(tooBig);
    std::exception_ptr keep;
    const auto* failure = FailureAs<WebRequestException>(tooBig, keep);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->Result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(failure->ResponseCode(), 200);
    // Going over the limit is not treated as a connection error, so the request is not sent again.
    EXPECT_EQ(transport->Sent().size(), 1u);

    // Exactly 1000 bytes still pass; the limit itself is allowed.
    AnswerAll(Answer::Ok(std::string(AsText(Gzip::Compress(ByteBuffer(1000, 'a')))),
                         {{"Content-Encoding", "gzip"}}));
    auto atLimit = client->GetAsync<std::string>(StateUrl, {}, true, true);
    Finish(atLimit);
    EXPECT_EQ(atLimit.Result(), std::string(1000, 'a'));

    AnswerAll(Answer::Ok("not gzip at all", {{"Content-Encoding", "gzip"}}));
    auto corrupt = client->GetAsync<std::string>(StateUrl, {}, true, true);
    Finish(corrupt);
    // Corrupt data surfaces as the decompressor's own exception, unlike the size limit, which is
    // reported as a web request failure.
    EXPECT_NE(FailureAs<GzipException>(corrupt, keep), nullptr);
}

TEST_F(HandlerChainTest, LogTextsFollowTheLevel) {
    const std::string url = StateUrl;
    // Pairs a level and a chain with the complete log they must produce, so an extra line fails as
    // surely as a missing one.
    struct Case {
        LogLevel level;
        Chain chain;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {LogLevel::None, Chain::Authenticated, {}},
        {LogLevel::Normal,
         Chain::Authenticated,
         {"POST request to " + url + "\n{\"a\":1}\n", "POST response 200 from " + url + "\nok\n"}},
        {LogLevel::Verbose,
         Chain::Authenticated,
         {"01/01/2026 00:00:00: POST request to " + url +
              "\n\nHeaders: \nContent-Type: application/json \nAuthorization: *** \n\nBody: \n{\"a\":1}\n",
          "01/01/2026 00:00:00: POST response 200 from " + url + "\n\nContent: \nok\n"}},
        // The account client writes first lines only.
        {LogLevel::Verbose,
         Chain::Unauthenticated,
         {"01/01/2026 00:00:00: POST request to " + url + "\n",
          "01/01/2026 00:00:00: POST response 200 from " + url + "\n"}},
        {LogLevel::Normal,
         Chain::Unauthenticated,
         {"POST request to " + url + "\n", "POST response 200 from " + url + "\n"}},
    };
    AnswerAll(Answer::Ok("ok"));
    for (const auto& c : cases) {
        // The logger outlives each pass, so without this the lines of earlier cases would pile up.
        parts.logger->lines.clear();
        // Set again for each case so that the verbose lines start with the same time, 00:00:00.
        harness.clock->SetUtcNow(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1});
        parts.settings->logLevel = c.level;
        // The verbose lines must show *** in place of this value.
        parts.oauth->token = "secret-token";
        auto task = Client(c.chain)->PostAsync<std::string>(url, Payload(R"({"a":1})"), {}, true, false);
        Finish(task);
        EXPECT_EQ(parts.logger->lines, c.lines) << static_cast<int>(c.level);
    }
}

TEST_F(HandlerChainTest, FailureLinesAreWrittenAtEveryLevel) {
    const std::string url = StateUrl;
    parts.settings->logLevel = LogLevel::None;
    parts.oauth->token = "t";
    // The body is text from the server, which lets the two chains be told apart by whether they
    // repeat it.
    AnswerAll(Answer::Status(500, "echo of auth=secret"));
    auto full = Client(Chain::Authenticated)->GetAsync<std::string>(url, {}, true, false);
    auto account = Client(Chain::Unauthenticated)->GetAsync<std::string>(url, {}, false, false);
    Finish(full);
    Finish(account);
    std::exception_ptr keep;
    EXPECT_NE(FailureAs<WebRequestException>(full, keep), nullptr);
    EXPECT_NE(FailureAs<WebRequestException>(account, keep), nullptr);
    // Lines come in the order the calls were started. With the level at None there are no request
    // or response lines around them.
    EXPECT_EQ(parts.logger->lines,
              (std::vector<std::string>{
                  "Request Http Error code 500: GET " + url +
                      " Message:HTTP/1.1 500\necho of auth=secret Result:ProtocolError",
                  // The account client leaves out the server's text, which may echo credentials.
                  "Request Http Error code 500: GET " + url + " Message:HTTP/1.1 500 Result:ProtocolError"}));

    parts.logger->lines.clear();
    // With no responder the request stays open, which leaves something to cancel.
    transport->SetResponder(nullptr);
    CancellationTokenSource source;
    auto canceled = Client(Chain::Authenticated)->GetAsync<std::string>(url, source.Token(), true, false);
    // Lets the request reach the transport, so that cancelling has a running transfer to abort.
    harness.RunFrames(2);
    source.Cancel();
    // Checked with no frame in between: the task is already canceled when Cancel returns.
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(transport->AbortedCount(), 1u);
    EXPECT_EQ(parts.logger->lines, std::vector<std::string>{"Request Canceled: GET " + url});
}

TEST_F(HandlerChainTest, ATimeoutFailureHasALineOfItsOwn) {
    // Takes the place of the innermost handler and answers with a task that has already failed, so
    // no transport is involved.
    struct Throwing final : IMessageHandler {
        Task<AnyResponse> SendCoreAsync(RequestContextPtr, ResultType) override {
            return Task<AnyResponse>::FromException(std::make_exception_ptr(TimeoutException("slow")));
        }
    };
    // The URL builder sits outside the log handler, so the log sees the rebuilt address.
    auto handler = std::make_shared<UrlBuilder>(
        std::make_shared<LogHandler>(std::make_shared<Throwing>(), parts.logger, parts.settings));
    NetworkClient client(handler, std::make_shared<RequestContextFactory>(parts.settings));
    // No frames are run, because the inner task is finished from the start and the failure passes
    // up the chain at once.
    auto task = client.GetAsync<std::string>(StateUrl, {}, false, false);
    std::exception_ptr keep;
    EXPECT_NE(FailureAs<TimeoutException>(task, keep), nullptr);
    // Looks at the last line, since the request line may come before it.
    EXPECT_EQ(parts.logger->lines.back(), std::string("Request Timeout: GET ") + StateUrl);
}

TEST_F(HandlerChainTest, RequestHandlesEndOnceAndNeverShowTheChainsStates) {
    // Created before the first call so that it counts the failures of all three handles.
    Testing::UnobservedFailures reported;
    parts.oauth->token = "t";
    auto client = Client(Chain::Authenticated);

    AnswerAll(Answer::Ok("stored"));
    auto stored = client->PutRequestAsync(StateUrl, Payload("{}"), {}, true, true);
    // No frame has run yet, so the handle cannot have finished.
    EXPECT_EQ(stored->Status(), Status::Pending);
    auto completion = stored->CompleteTask();
    Finish(completion);
    EXPECT_EQ(stored->Status(), Status::Complete);
    EXPECT_TRUE(stored->IsSuccess());
    EXPECT_EQ(completion.Result()->ResponseCode(), 200);
    EXPECT_EQ(Testing::Text(completion.Result()->Content()), "stored");
    stored->Dispose();

    // While the chain waits between attempts the caller's handle stays Pending.
    AnswerAll(Answer::Failure(WebRequestResult::ConnectionError, "Cannot connect"));
    auto waiting = client->PutRequestAsync(StateUrl, Payload("{}"), {}, true, true);
    harness.RunFrames(3);
    // One send is the stored call above and the other is this call's first attempt. Three frames
    // are 0.75 s, well short of the 3 s window, so no retry has gone out.
    EXPECT_EQ(transport->Sent().size(), 2u);
    EXPECT_EQ(waiting->Status(), Status::Pending);
    waiting->Cancel();
    // Cancelling takes effect at once, even in the middle of a retry wait.
    EXPECT_EQ(waiting->Status(), Status::Cancelled);
    EXPECT_TRUE(waiting->CompleteTask().IsCanceled());

    AnswerAll(Answer::Status(403));
    auto refused = client->PutRequestAsync(StateUrl, Payload("{}"), {}, true, true);
    auto failed = refused->CompleteTask();
    Finish(failed);
    // The handle reports the failure through its status, while the exception itself comes from the
    // completion task.
    EXPECT_EQ(refused->Status(), Status::Error);
    EXPECT_FALSE(refused->IsSuccess());
    std::exception_ptr keep;
    EXPECT_NE(FailureAs<WebRequestException>(failed, keep), nullptr);
    // The failure also goes to the report of unobserved failures; the cancellation does not.
    EXPECT_EQ(reported.count, 1);
}

TEST(UrlBuilderTest, RebuildsTheEndpointWithItsQuery) {
    // The default port is written out, 443 for https and 80 for http, and an empty path becomes a
    // slash. Parameters keep their order and follow an existing query with &, otherwise with ?. In
    // "v w&" the space becomes %20 and the ampersand %26, and an empty value keeps its equals
    // sign.
    const std::tuple<std::string, QueryParameters, std::string> cases[] = {
        {"https://a.example/x", {}, "https://a.example:443/x"},
        {"http://a.example", {}, "http://a.example:80/"},
        {"http://127.0.0.1:8080/v?a=1", {{"k", "v w&"}}, "http://127.0.0.1:8080/v?a=1&k=v%20w%26"},
        {"https://a.example/x", {{"n", "1"}, {"m", ""}}, "https://a.example:443/x?n=1&m="},
    };
    for (const auto& [endpoint, query, url] : cases) {
        EXPECT_EQ(UrlBuilder::BuildUrl(endpoint, query), url);
    }
    // An empty endpoint counts as a missing argument, while text that is no absolute address is a
    // format error.
    EXPECT_THROW(UrlBuilder::BuildUrl("", {}), ArgumentNullException);
    EXPECT_THROW(UrlBuilder::BuildUrl("no uri", {}), FormatException);
}

}  // namespace
}  // namespace Kestrel::NetworkClient
