/*
 * Sends web requests through the curl transport to a running test backend and checks both what the
 * server received and what the caller gets back. A test sets up routes with prepared replies,
 * sends a request to a URL of the backend and runs frames until it is done, because the frame loop
 * delivers the completion. An outcome is a success, a protocol error for an answered status from
 * 400 up, a connection error when no whole answer came, or a data processing error for an answer
 * that is too large. The tests on aborting, dropping and canceling also watch the service's active
 * count, which has to fall without another frame.
 */
#include <gtest/gtest.h>

#include "platform/async/CancellationToken.h"
#include "platform/bytes/Gzip.h"
#include "platform/web/CurlWebTransport.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebRequestException.h"
#include "support/FrameHarness.h"
#include "support/backend/RunUntil.h"
#include "support/backend/TestBackend.h"

namespace Kestrel::Engine {
namespace {

using Testing::Reply;
using Testing::RunFramesUntil;

// The service holds on to the loop, so it is declared last and destroyed first, while the harness
// and the backend still exist.
class WebRequestHttpTest : public testing::Test {
protected:
    Testing::FrameHarness harness;
    Testing::TestBackend backend;
    WebRequestService service{harness.loop, std::make_shared<CurlWebTransport>()};

    // Sends and runs frames until the request is done.
    void Complete(WebRequest& request, double wallSeconds = 10) {
        request.Send(service);
        // A failed ASSERT leaves only this helper, not the calling test, so after a time-out the
        // caller's own expectations still run and report as well.
        ASSERT_TRUE(RunFramesUntil(
            harness, [&] { return request.IsDone(); }, wallSeconds));
    }
};

TEST_F(WebRequestHttpTest, GetCarriesHeadersAndReadsTheAnswer) {
    backend.Route("GET", "/status", Reply::Json(R"({"ok":true})").WithHeader("X-Trace", "abc"));
    WebRequest request(backend.Url("/status?x=1"));
    request.SetRequestHeader("Authorization", "Bearer t0k");
    request.SetRequestHeader("X-Empty", "");
    request.SetRequestHeader("X-Removed", "soon");
    // An empty value takes the header out again: "soon" is dropped and the server sees no
    // X-Removed at all, just as it sees no X-Empty.
    request.SetRequestHeader("X-Removed", "");
    int completions = 0;
    request.OnCompleted().Add([&] { ++completions; });

    Complete(request);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.DownloadedText(), R"({"ok":true})");
    EXPECT_EQ(request.Error(), "");
    // Response headers are found whatever the case of the name, here and for x-TRACE below.
    EXPECT_EQ(request.GetResponseHeader("content-type"), "application/json");
    EXPECT_EQ(request.GetResponseHeader("x-TRACE"), "abc");
    // The body {"ok":true} is 11 bytes long.
    EXPECT_EQ(request.ExpectedContentLength(), 11);

    const auto requests = backend.Requests();
    // Asserted, because requests[0] is read from here on.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/status");
    EXPECT_EQ(requests[0].query, "x=1");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer t0k");
    EXPECT_FALSE(requests[0].Header("X-Empty"));
    EXPECT_FALSE(requests[0].Header("X-Removed"));
    EXPECT_FALSE(requests[0].Header("Content-Type"));
    // No decoding is asked for unless the caller asks.
    EXPECT_FALSE(requests[0].Header("Accept-Encoding"));
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(WebRequestHttpTest, RawUploadBytesArriveUnchanged) {
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty. The bytes also include 0xff, which is never valid in UTF-8, so any treatment
    // of the body as text would show.
    const std::string binary("\x00\x01\xff{\"a\":1}\r\n", 11);
    for (const std::string method : {"POST", "PUT", "DELETE"}) {
        // Clearing the record makes each round's request the only one, so that index 0 is the one
        // just sent.
        backend.ClearRequests();
        backend.Route(method, "/upload", Reply::Text("stored", 201));
        WebRequest request(backend.Url("/upload"), method);
        request.SetUploadData(ToByteBuffer(binary));
        request.SetRequestHeader("Content-Type", "application/octet-stream");
        Complete(request);
        EXPECT_EQ(request.Result(), WebRequestResult::Success) << method;
        EXPECT_EQ(request.ResponseCode(), 201);
        const auto requests = backend.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, method);
        EXPECT_EQ(requests[0].body, binary) << method;
        EXPECT_EQ(requests[0].Header("Content-Type"), "application/octet-stream");
        // With an Expect header a client may hold the body back until the server agrees to take
        // it, which costs an extra round trip.
        EXPECT_FALSE(requests[0].Header("Expect"));
    }
}

TEST_F(WebRequestHttpTest, GzipAnswersStayCompressed) {
    const std::string text(5000, 'z');
    backend.Route("GET", "/state", Reply::Json(text).Gzipped());
    WebRequest request(backend.Url("/state"));
    // Set as an ordinary header, this tells the server that gzip is welcome but does not switch on
    // decoding in the transport.
    request.SetRequestHeader("Accept-Encoding", "gzip");
    Complete(request);
    ASSERT_EQ(request.Result(), WebRequestResult::Success);
    EXPECT_EQ(request.GetResponseHeader("Content-Encoding"), "gzip");
    // 5000 equal characters shrink to far fewer bytes, so a smaller size shows that the body is
    // still compressed.
    EXPECT_LT(request.DownloadedBytes().size(), text.size());
    EXPECT_EQ(AsText(Gzip::Decompress(request.DownloadedBytes())), text);
    EXPECT_EQ(backend.Requests().at(0).Header("Accept-Encoding"), "gzip");
}

TEST_F(WebRequestHttpTest, StatusesFromFourHundredAreProtocolErrors) {
    // The pair 399 and 400 pins the border from both sides. 304 is a success too, although it
    // brings no content.
    const std::pair<int, WebRequestResult> cases[] = {
        {200, WebRequestResult::Success},       {204, WebRequestResult::Success},
        {304, WebRequestResult::Success},       {399, WebRequestResult::Success},
        {400, WebRequestResult::ProtocolError}, {401, WebRequestResult::ProtocolError},
        {404, WebRequestResult::ProtocolError}, {500, WebRequestResult::ProtocolError},
        {503, WebRequestResult::ProtocolError},
    };
    for (const auto& [status, expected] : cases) {
        const std::string path = "/code" + std::to_string(status);
        // HTTP allows no body with 204 and 304, so those two routes answer with empty text.
        backend.Route("GET", path, Reply::Text(status == 204 || status == 304 ? "" : "why", status));
        WebRequest request(backend.Url(path));
        Complete(request);
        EXPECT_EQ(request.Result(), expected) << status;
        EXPECT_EQ(request.ResponseCode(), status);
        if (expected == WebRequestResult::ProtocolError) {
            // Only the status number is looked for, so the test does not depend on the reason
            // phrase of each code.
            EXPECT_NE(request.Error().find(std::to_string(status)), std::string::npos) << request.Error();
            const WebRequestException failure = WebRequestException::From(request);
            EXPECT_EQ(failure.Result(), WebRequestResult::ProtocolError);
            EXPECT_EQ(failure.ResponseCode(), status);
            EXPECT_EQ(failure.Text(), "why");
            // The exception joins the request's error and the answer's text with a newline, so for
            // 404 it is the error line followed by "why".
            EXPECT_EQ(std::string(failure.what()), request.Error() + "\nwhy");
        } else {
            EXPECT_EQ(request.Error(), "");
        }
    }
}

TEST_F(WebRequestHttpTest, OwnTimeOutIsAConnectionError) {
    // The three times build on each other: the request gives up after 1 second, Complete after 4,
    // and the server answers after 5. If the request's own limit did not work, Complete would fail
    // before the late answer could hide it.
    backend.Route("GET", "/slow", Reply::Text("late").Delayed(5));
    WebRequest request(backend.Url("/slow"));
    request.SetTimeout(1);
    const auto started = std::chrono::steady_clock::now();
    Complete(request, 4);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request timeout");
    EXPECT_EQ(request.ResponseCode(), 0);
    // The bounds leave room around the 1 second limit for timer precision, frame steps and a slow
    // machine.
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 3.5);
}

TEST_F(WebRequestHttpTest, LostConnectionsAreConnectionErrors) {
    backend.Route("GET", "/drop", Reply::Text("never").WithFault(Reply::Fault::DropConnection));
    // This body is cut short on the way. Part of an answer must not pass for a success, so it
    // counts as a lost connection just like no answer at all.
    backend.Route("GET", "/cut", Reply::Text(std::string(10000, 'c')).WithFault(Reply::Fault::TruncateBody));
    for (const std::string path : {"/drop", "/cut"}) {
        WebRequest request(backend.Url(path));
        Complete(request);
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError) << path;
        EXPECT_FALSE(request.Error().empty());
    }
}

TEST_F(WebRequestHttpTest, NoServerIsAConnectionErrorWithoutCode) {
    // The URL is taken while the backend still runs. After Stop nobody listens there, so
    // connecting fails and no status is ever received.
    const std::string url = backend.Url("/gone");
    backend.Stop();
    WebRequest request(url);
    Complete(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_FALSE(request.Error().empty());
}

TEST_F(WebRequestHttpTest, BadGzipBodiesArriveAsTheyWereSent) {
    // The request layer does not decode, so damaged gzip is the caller's to detect.
    backend.Route("GET", "/torn", Reply::Json(std::string(4000, 'q')).WithFault(Reply::Fault::TruncatedGzip));
    backend.Route("GET", "/bad", Reply::Json(std::string(4000, 'q')).WithFault(Reply::Fault::CorruptGzip));
    for (const std::string path : {"/torn", "/bad"}) {
        WebRequest request(backend.Url(path));
        Complete(request);
        // The transfer itself is whole here, unlike the cut body in
        // LostConnectionsAreConnectionErrors, so the request succeeds and the damage only shows
        // when Decompress throws.
        ASSERT_EQ(request.Result(), WebRequestResult::Success) << path;
        EXPECT_EQ(request.GetResponseHeader("Content-Encoding"), "gzip");
        EXPECT_THROW(Gzip::Decompress(request.DownloadedBytes()), GzipException) << path;
    }
}

TEST_F(WebRequestHttpTest, AnswerPastTheDownloadLimitIsADataProcessingError) {
    backend.Route("GET", "/big", Reply::Text(std::string(100'000, 'b')));
    WebRequest request(backend.Url("/big"));
    // The limit is a hundredth of the 100,000 byte body. The status arrives ahead of the body, so
    // the code is still 200 although the request fails, and what was kept stays within the limit.
    request.SetMaxDownloadBytes(1000);
    Complete(request);
    EXPECT_EQ(request.Result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_LE(request.DownloadedBytes().size(), 1000u);
}

TEST_F(WebRequestHttpTest, AnErrorAnswerPastTheLimitIsStillTheErrorItIs) {
    backend.Route("GET", "/missing", Reply::Text("No such file here, sorry", 404));
    WebRequest request(backend.Url("/missing"));
    // The body has 24 characters, so the limit is passed here as well, but the 404 decides the
    // result. The text is cut to its first five characters, "No su", and the error stays the plain
    // status line.
    request.SetMaxDownloadBytes(5);
    Complete(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request.ResponseCode(), 404);
    EXPECT_EQ(request.Error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request.DownloadedText(), "No su");
}

TEST_F(WebRequestHttpTest, AbortEndsTheTransferAtOnce) {
    backend.Route("GET", "/hang", Reply::Text("late").Delayed(30));
    WebRequest request(backend.Url("/hang"));
    int completions = 0;
    request.OnCompleted().Add([&] { ++completions; });
    request.Send(service);
    // Waiting until the server has seen the request makes sure that Abort meets a transfer under
    // way and not one that has yet to start.
    ASSERT_TRUE(RunFramesUntil(harness, [&] { return backend.RequestCount() == 1; }));
    EXPECT_EQ(service.ActiveCount(), 1u);

    // All of this has to hold as soon as Abort returns: the callback has run and the service has
    // let the request go, with no frame in between.
    request.Abort();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.Error(), "Request aborted");
    EXPECT_EQ(service.ActiveCount(), 0u);
    // Further frames would bring a second completion to light if the ended transfer still reported
    // back.
    harness.RunFrames(3);
    EXPECT_EQ(completions, 1);

    // Dropping a running request aborts it too.
    {
        WebRequest dropped(backend.Url("/hang"));
        dropped.Send(service);
        EXPECT_EQ(service.ActiveCount(), 1u);
    }
    EXPECT_EQ(service.ActiveCount(), 0u);
}

TEST_F(WebRequestHttpTest, ManyRequestsInFlightEachGetTheirOwnAnswer) {
    backend.Route("GET", "/echo", [](const Testing::RecordedRequest& request) {
        // Answers finish out of order: later queries are answered sooner.
        const int n = std::stoi(request.query.substr(2));
        return Reply::Text("answer " + std::to_string(n)).Delayed(0.002 * (40 - n % 40));
    });
    // Held by pointer, so that a single request can be destroyed in flight and the others keep
    // their address when the vector grows.
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < 40; ++i) {
        requests.push_back(std::make_unique<WebRequest>(backend.Url("/echo?n=" + std::to_string(i))));
        requests.back()->Send(service);
    }
    // Dropping some while others run must not disturb the rest.
    requests[3].reset();
    requests[17].reset();
    ASSERT_TRUE(RunFramesUntil(harness, [&] {
        // A dropped request leaves a null slot, which has to count as done; reading it would
        // crash.
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return !r || r->IsDone(); });
    }));
    for (int i = 0; i < 40; ++i) {
        if (requests[static_cast<std::size_t>(i)]) {
            // Each text carries the number of its own query, so a mix-up between transfers would
            // show here.
            EXPECT_EQ(requests[static_cast<std::size_t>(i)]->DownloadedText(), "answer " + std::to_string(i));
        }
    }
    EXPECT_EQ(service.ActiveCount(), 0u);
}

TEST_F(WebRequestHttpTest, FramesNeverWaitOnASlowServer) {
    // The delay is far longer than 120 frames should take, so that no request finishes while
    // frames are being timed.
    backend.Route("GET", "/slow", Reply::Text("late").Delayed(20));
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < 50; ++i) {
        requests.push_back(std::make_unique<WebRequest>(backend.Url("/slow")));
        requests.back()->Send(service);
    }
    double slowest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const auto started = std::chrono::steady_clock::now();
        harness.RunFrame();
        // The longest single frame is kept, not the average, because one stall would vanish among
        // 120 quick frames.
        slowest = std::max(slowest,
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
    // All 50 still being active proves that the frames were timed with transfers open.
    EXPECT_EQ(service.ActiveCount(), 50u);
    // Generous for a sanitizer build; a loop that waited on the network would take seconds.
    EXPECT_LT(slowest, 0.25);
}

TEST_F(WebRequestHttpTest, UntrustedCertificatesAreRefused) {
    // A second backend that speaks TLS, with a certificate the client has no reason to trust. The
    // connection has to fail during the handshake, before any HTTP is exchanged, which is why the
    // code is 0 and the server counts no request.
    Testing::TestBackend secure({.tls = true});
    secure.Route("GET", "/secret", Reply::Text("must not arrive"));
    WebRequest request(secure.Url("/secret"));
    Complete(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_TRUE(request.DownloadedBytes().empty());
    EXPECT_EQ(secure.RequestCount(), 0u);
}

TEST_F(WebRequestHttpTest, AwaitedSendsFailAndCancelOverHttp) {
    backend.Route("GET", "/broken", Reply::Text("server trouble", 500));
    backend.Route("GET", "/hang", Reply::Text("late").Delayed(30));
    WebRequest broken(backend.Url("/broken"));
    auto failed = broken.SendAsync(service);
    // The awaited form turns a protocol error into a faulted task, so the caller meets it as an
    // exception and not as a result to look up.
    ASSERT_TRUE(RunFramesUntil(harness, [&] { return failed.IsCompleted(); }));
    ASSERT_TRUE(failed.IsFaulted());
    try {
        // Rethrowing is the way to look inside an exception_ptr. Any other type would pass the
        // catch below and fail the test.
        std::rethrow_exception(failed.Exception());
    } catch (const WebRequestException& failure) {
        EXPECT_EQ(failure.Result(), WebRequestResult::ProtocolError);
        EXPECT_EQ(failure.ResponseCode(), 500);
        EXPECT_EQ(failure.Text(), "server trouble");
    }

    CancellationTokenSource source;
    WebRequest hanging(backend.Url("/hang"));
    auto canceled = hanging.SendAsync(service, source.Token());
    // Counts only requests to /hang, because the one to /broken is already in the backend's
    // record.
    ASSERT_TRUE(RunFramesUntil(harness, [&] { return backend.RequestsTo("/hang").size() == 1; }));
    // Cancel acts within the call: the task ends as canceled, not faulted, and the transfer is
    // gone without another frame.
    source.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(service.ActiveCount(), 0u);
}

TEST_F(WebRequestHttpTest, OnlyHttpAndHttpsAreSpoken) {
    // curl can read local files through this scheme, so the transport has to limit the protocols
    // itself. The refusal arrives as a normal completion with an error, not as an exception from
    // Send.
    WebRequest request("file:///etc/hostname");
    Complete(request);
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
    EXPECT_TRUE(request.DownloadedBytes().empty());
}

}  // namespace
}  // namespace Kestrel::Engine
