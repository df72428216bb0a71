/*
 * Runs web requests against an in-memory transport, so that answers come exactly when a test gives
 * them and no server is needed. The fixture ties a frame loop, the fake transport and the service
 * together; a test sends through the service, has the transport answer by a responder set
 * beforehand or by index among the pending requests, and then runs a frame before reading the
 * result. Aborting a request or destroying its service ends it without a frame. A separate test
 * covers how the exception text is put together.
 */
#include <gtest/gtest.h>

#include "platform/web/FakeWebTransport.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebRequestException.h"
#include "support/FrameHarness.h"

namespace Kestrel::Engine {
namespace {

using Answer = FakeWebTransport::Answer;

// The service is built from the loop and the transport, so it has to stay declared after both; it
// is then also destroyed before them.
class WebRequestFakeTest : public testing::Test {
protected:
    Testing::FrameHarness harness;
    std::shared_ptr<FakeWebTransport> transport = std::make_shared<FakeWebTransport>();
    WebRequestService service{harness.loop, transport};
};

TEST_F(WebRequestFakeTest, CompletesAtTheWebRequestsSlotOfTheNextFrame) {
    // Where in the frame the completion lands: after input, before the update phase.
    std::string phase = "none";
    // phase reads "early" once the input slot has run and "update" after the component update, so
    // a completion that copies it shows when it ran.
    auto input = harness.loop.Register(FrameSlot::Input, [&] { phase = "early"; });
    auto update = harness.loop.Register(FrameSlot::ComponentUpdate, [&] { phase = "update"; });
    transport->SetResponder([](const WebRequestData&) { return Answer::Ok("pong"); });

    WebRequest request("http://backend/ping");
    std::string completedIn;
    request.OnCompleted().Add([&] { completedIn = phase; });
    request.Send(service);
    // Even with a responder ready, Send leaves the request unfinished; completion waits for the
    // frame.
    EXPECT_FALSE(request.IsDone());
    harness.RunFrame();
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(completedIn, "early");
    EXPECT_EQ(request.DownloadedText(), "pong");
}

TEST_F(WebRequestFakeTest, PendingRequestsWaitForTheirAnswer) {
    WebRequest first("http://backend/a", "POST");
    first.SetUploadData(ToByteBuffer("{}"));
    first.SetTimeout(3);
    WebRequest second("http://backend/b");
    first.Send(service);
    second.Send(service);
    harness.RunFrames(5);
    // Asserted, because the Pending(0) reads below need the entry to exist.
    ASSERT_EQ(transport->PendingCount(), 2u);
    EXPECT_EQ(transport->Pending(0).method, "POST");
    EXPECT_EQ(transport->Pending(0).timeoutSeconds, 3);
    EXPECT_EQ(AsText(*transport->Pending(0).upload), "{}");

    // Indexes follow the order of sending, so this answers the second request first and the first
    // one has to stay open.
    transport->Respond(1, Answer::Status(503, "busy"));
    harness.RunFrame();
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(second.Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(second.ResponseCode(), 503);

    transport->Respond(0, Answer::Failure(WebRequestResult::ConnectionError, "Cannot connect"));
    harness.RunFrame();
    EXPECT_EQ(first.Result(), WebRequestResult::ConnectionError);
    // Code 0 means that no HTTP status was received.
    EXPECT_EQ(first.ResponseCode(), 0);
    EXPECT_EQ(first.Error(), "Cannot connect");
}

TEST_F(WebRequestFakeTest, AbortAndTeardownStopTheTransfer) {
    auto request = std::make_unique<WebRequest>("http://backend/a");
    request->Send(service);
    request->Abort();
    // No frame has run since Abort, so the transport was told within the call.
    EXPECT_EQ(transport->AbortedCount(), 1u);
    EXPECT_EQ(request->Error(), "Request aborted");
    request->Abort();  // harmless once done
    EXPECT_EQ(transport->AbortedCount(), 1u);

    // Declared outside the block so that the request outlives its service. Leaving the block
    // destroys the service, which has to finish the request, as no further frame runs for it.
    WebRequest outlived("http://backend/b");
    {
        Testing::FrameHarness other;
        auto otherTransport = std::make_shared<FakeWebTransport>();
        WebRequestService shortLived(other.loop, otherTransport);
        outlived.Send(shortLived);
    }
    EXPECT_TRUE(outlived.IsDone());
    EXPECT_EQ(outlived.Result(), WebRequestResult::ConnectionError);
}

TEST_F(WebRequestFakeTest, ARequestIsSentOnceAndFixedOnceSent) {
    WebRequest request("http://backend/a");
    request.Send(service);
    // No answer has come yet, so the request is locked from Send on, not from completion.
    EXPECT_THROW(request.Send(service), InvalidOperationException);
    EXPECT_THROW(request.SetRequestHeader("A", "b"), InvalidOperationException);
    EXPECT_THROW(request.SetUploadData({}), InvalidOperationException);
    WebRequest bad("http://backend/a");
    // This request was never sent, so the throw is due to the value: a line break would end the
    // header line and begin another.
    EXPECT_THROW(bad.SetRequestHeader("X", "a\r\nInjected: 1"), ArgumentException);
    EXPECT_THROW(bad.SetRequestHeader("X:Y", "a"), ArgumentException);
    EXPECT_THROW(bad.SetTimeout(-1), ArgumentOutOfRangeException);
}

// Text made only of white space counts as blank: "boom" is added after a newline, " \r\n\t" adds
// nothing, not even the newline.
TEST(WebRequestExceptionTest, MessageAddsTheAnswerTextUnlessBlank) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"HTTP/1.1 500 Internal Server Error", "boom", "HTTP/1.1 500 Internal Server Error\nboom"},
        {"HTTP/1.1 500 Internal Server Error", " \r\n\t", "HTTP/1.1 500 Internal Server Error"},
        {"Request timeout", "", "Request timeout"},
    };
    for (const auto& [error, text, message] : cases) {
        const WebRequestException failure(WebRequestResult::ProtocolError, 500, error, text, {});
        EXPECT_EQ(std::string(failure.what()), message);
    }
}

}  // namespace
}  // namespace Kestrel::Engine
