#include "platform/web/WebRequest.h"

#include "platform/base/Exceptions.h"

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
    if (transfer_->service != nullptr) {
        transfer_->service->Abort(*transfer_);
    }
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
    service.Start(transfer_);
}

void WebRequest::Abort() {
    if (!transfer_->started || transfer_->done) {
        return;
    }
    if (transfer_->service != nullptr) {
        transfer_->service->Abort(*transfer_);
    }
    transfer_->done = true;
    transfer_->response.result = WebRequestResult::ConnectionError;
    transfer_->response.error = "Request aborted";
    const std::shared_ptr<WebTransfer> keep = transfer_;
    keep->onCompleted.Raise();
}

}  // namespace Kestrel::Engine
