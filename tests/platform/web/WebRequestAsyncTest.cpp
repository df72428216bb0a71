/*
 * Checks the awaitable form of a web request against a fake transport: how the task ends, and when
 * the waiting coroutine resumes. A helper coroutine sends a request, waits and writes the result
 * into an Outcome, which the test reads after running frames. Answers and errors arrive with the
 * frame loop, while a cancellation ends the wait at once.
 */
#include <gtest/gtest.h>

#include "platform/async/CancellationToken.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/async/Task.h"
#include "platform/web/FakeWebTransport.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebRequestException.h"
#include "support/FrameHarness.h"

namespace Kestrel::Engine {
namespace {

using Answer = FakeWebTransport::Answer;

// What the helper coroutine saw. At most one of body, failure and canceled is filled in, depending
// on how the send ended.
struct Outcome {
    bool resumedAtUpdate = false;
    std::string body;
    std::optional<WebRequestResult> failure;
    bool canceled = false;
};

// Awaits a send the way the network layer does, noting where it resumed and how it ended.
Task<> SendAndNote(WebRequest* request, WebRequestService* service, CancellationToken token, Outcome* outcome,
                   FrameLoop* loop) {
    // The coroutine holds plain pointers, so the request, service, outcome and loop must outlive
    // its task.
    try {
        auto send = request->SendAsync(*service, token);
        co_await send;
        // Copies the text, so the outcome does not depend on the request staying alive.
        outcome->body = std::string(request->DownloadedText());
    } catch (const WebRequestException& failure) {
        outcome->failure = failure.Result();
    } catch (const OperationCanceledException&) {
        outcome->canceled = true;
    }
    // Placed after the handlers so that it is recorded for success, failure and cancellation
    // alike.
    outcome->resumedAtUpdate = loop->IsServing(FramePoint::Update);
}

class WebRequestAsyncTest : public testing::Test {
protected:
    Testing::FrameHarness harness;
    // Shared with the service, so a test can set answers and read the counts while the service
    // uses the same transport.
    std::shared_ptr<FakeWebTransport> transport = std::make_shared<FakeWebTransport>();
    WebRequestService service{harness.loop, transport};
};

TEST_F(WebRequestAsyncTest, AnswersAndErrorsResumeAtUpdate) {
    // An error status becomes a ProtocolError even though a response arrived, and a processing
    // failure stays one despite its status of 200. A nullopt stands for success.
    const std::pair<Answer, std::optional<WebRequestResult>> cases[] = {
        {Answer::Ok("fine"), std::nullopt},
        {Answer::Status(500, "boom"), WebRequestResult::ProtocolError},
        {Answer::Failure(WebRequestResult::ConnectionError, "Request timeout"),
         WebRequestResult::ConnectionError},
        {Answer::Failure(WebRequestResult::DataProcessingError, "too big", 200),
         WebRequestResult::DataProcessingError},
    };
    for (const auto& [answer, failure] : cases) {
        transport->SetResponder([answer](const WebRequestData&) { return answer; });
        WebRequest request("http://backend/x");
        Outcome outcome;
        auto task = SendAndNote(&request, &service, {}, &outcome, &harness.loop);
        // One frame is enough for the answer to arrive and the coroutine to run to its end.
        harness.RunFrame();
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_TRUE(outcome.resumedAtUpdate);
        EXPECT_EQ(outcome.failure, failure);
        if (!failure) {
            EXPECT_EQ(outcome.body, "fine");
        }
    }
}

TEST_F(WebRequestAsyncTest, CancellingAbortsTheTransfer) {
    CancellationTokenSource source;
    WebRequest request("http://backend/slow");
    Outcome outcome;
    auto task = SendAndNote(&request, &service, source.Token(), &outcome, &harness.loop);
    // No responder is set, so the transfer stays pending however many frames run.
    harness.RunFrames(3);
    EXPECT_EQ(transport->PendingCount(), 1u);
    // The checks follow without a frame, so the cancellation must abort the transfer and resume
    // the coroutine within this call.
    source.Cancel();
    EXPECT_TRUE(outcome.canceled);
    EXPECT_EQ(transport->AbortedCount(), 1u);
    EXPECT_TRUE(request.IsDone());

    // Already cancelled: nothing is sent.
    WebRequest never("http://backend/never");
    auto canceled = never.SendAsync(service, source.Token());
    EXPECT_TRUE(canceled.IsCanceled());
    // The one entry is the slow request from above.
    EXPECT_EQ(transport->Sent().size(), 1u);
}

TEST_F(WebRequestAsyncTest, ARequestDestroyedWhileAwaitedEndsItsTask) {
    // Held by pointer so that the test can destroy the request while its task is still open.
    auto request = std::make_unique<WebRequest>("http://backend/slow");
    auto task = request->SendAsync(service);
    harness.RunFrame();
    request.reset();
    harness.RunFrame();
    // The task must fault instead of staying open for good. It is not cancelled either, since no
    // token was involved.
    ASSERT_TRUE(task.IsFaulted());
    try {
        std::rethrow_exception(task.Exception());
    } catch (const WebRequestException& failure) {
        EXPECT_EQ(failure.Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(failure.Error(), "Request aborted");
    }
}

}  // namespace
}  // namespace Kestrel::Engine
