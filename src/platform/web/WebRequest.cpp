/*
 * Wraps a shared WebTransfer: the setters fill its request part until it is sent, Send hands it to
 * the service, and the results are read back from its response part. A transfer ends either
 * through the service's update or through AbortTransfer, and both set done before raising
 * onCompleted. SendAsync adds a coroutine that waits for done and turns an error result into an
 * exception.
 */
#include "platform/web/WebRequest.h"

#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/bytes/Utf8.h"
#include "platform/web/WebRequestException.h"

namespace Kestrel::Engine {

std::string_view ToString(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "Unknown";
}

WebRequest::WebRequest(std::string url, std::string method) : transfer_(std::make_shared<WebTransfer>()) {
    transfer_->request.url = std::move(url);
    transfer_->request.method = std::move(method);
}

WebRequest::~WebRequest() {
    Abort();
}

namespace {
void RequireNotSent(const WebTransfer& transfer, std::string_view what) {
    if (transfer.started) {
        throw InvalidOperationException("WebRequest: " + std::string(what) +
                                        " cannot change once it was sent");
    }
}
}  // namespace

void WebRequest::SetUploadData(ByteBuffer data) {
    RequireNotSent(*transfer_, "the upload");
    transfer_->request.upload = std::move(data);
}

void WebRequest::SetTimeout(int seconds) {
    RequireNotSent(*transfer_, "the time-out");
    if (seconds < 0) {
        throw ArgumentOutOfRangeException("WebRequest: the time-out must not be negative");
    }
    transfer_->request.timeoutSeconds = seconds;
}

void WebRequest::SetMaxDownloadBytes(std::size_t bytes) {
    RequireNotSent(*transfer_, "the download limit");
    transfer_->request.maxDownloadBytes = bytes;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    RequireNotSent(*transfer_, "a header");
    // A colon or line break in the name, or a line break in the value, would end the field early
    // and change the header lines that follow.
    if (name.empty() || name.find_first_of(":\r\n") != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos) {
        throw ArgumentException("WebRequest: invalid header \"" + std::string(name) + "\"");
    }
    if (value.empty()) {
        transfer_->request.headers.Remove(name);
    } else {
        transfer_->request.headers.Set(name, value);
    }
}

void WebRequest::Send(WebRequestService& service) {
    if (transfer_->started) {
        throw InvalidOperationException("WebRequest: a request is sent only once");
    }
    // The service sets started and leaves it set when the transport throws, so a failed start
    // cannot be sent again.
    service.Start(transfer_);
}

namespace {

void AbortTransfer(const std::shared_ptr<WebTransfer>& transfer) {
    if (!transfer->started || transfer->done) {
        return;
    }
    // The service is null after a failed start or once the service was destroyed; then only the
    // transfer's own state needs ending.
    if (transfer->service != nullptr) {
        transfer->service->Abort(*transfer);
    }
    // The final state is written before the event is raised, so handlers see an ended request, and
    // an Abort from inside a handler returns at the check above.
    transfer->done = true;
    transfer->response.result = WebRequestResult::ConnectionError;
    transfer->response.error = "Request aborted";
    transfer->onCompleted.Raise();
}

// Holds the transfer, not the request, so the request may be destroyed while this waits.
Task<> AwaitTransfer(std::shared_ptr<WebTransfer> transfer, CancellationToken token) {
    const auto isDone = [transfer] { return transfer->done; };
    if (!isDone()) {
        // Cancellation comes back as a bool instead of an exception, which leaves room to abort
        // the transfer before the task is cancelled.
        auto wait = WaitUntil(isDone, token).SuppressCancellation();
        const bool canceled = co_await wait;
        if (canceled) {
            AbortTransfer(transfer);
            throw OperationCanceledException(token);
        }
    }
    const WebResponseData& response = transfer->response;
    // A request ended by Abort also arrives here, with ConnectionError, so its task fails with
    // WebRequestException; only the token makes it count as cancelled.
    if (response.result != WebRequestResult::Success) {
        throw WebRequestException(response.result, response.responseCode, response.error,
                                  WebRequestException::TextOf(response.body), response.headers);
    }
}

}  // namespace

void WebRequest::Abort() {
    AbortTransfer(transfer_);
}

Task<> WebRequest::SendAsync(WebRequestService& service, CancellationToken token) {
    // Checked before Send, so a token that is already cancelled leaves the request unsent and
    // still usable.
    if (token.IsCancellationRequested()) {
        return Task<>::FromCanceled(token);
    }
    try {
        // Errors from sending are returned as a failed task, so the caller meets them when
        // awaiting and not at the call.
        Send(service);
    } catch (...) {
        return Task<>::FromException(std::current_exception());
    }
    return AwaitTransfer(transfer_, std::move(token));
}

}  // namespace Kestrel::Engine
