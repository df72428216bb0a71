#include "platform/web/WebRequestService.h"

#include <algorithm>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

WebRequestService::WebRequestService(FrameLoop& loop, std::shared_ptr<IWebTransport> transport)
    : transport_(std::move(transport)) {
    if (!transport_) {
        throw ArgumentNullException("WebRequestService: transport");
    }
    registration_ = loop.Register(FrameSlot::WebRequests, [this] { Update(); });
}

WebRequestService::~WebRequestService() {
    registration_.Reset();
    for (const auto& transfer : started_) {
        if (!transfer->done) {
            transport_->Abort(*transfer);
            transfer->service = nullptr;
            // No handler runs during teardown; the request still reads as ended.
            transfer->done = true;
            transfer->response.result = WebRequestResult::ConnectionError;
            transfer->response.error = "Request aborted";
        }
    }
}

void WebRequestService::Start(const std::shared_ptr<WebTransfer>& transfer) {
    transfer->started = true;
    transfer->service = this;
    started_.push_back(transfer);
    try {
        transport_->Start(transfer);
    } catch (...) {
        // Not started after all: the request can be looked at, but it never runs.
        transfer->service = nullptr;
        started_.pop_back();
        throw;
    }
}

void WebRequestService::Abort(WebTransfer& transfer) {
    if (transfer.done || transfer.service != this) {
        return;
    }
    transport_->Abort(transfer);
    transfer.service = nullptr;
    std::erase_if(started_, [&](const auto& entry) { return entry.get() == &transfer; });
}

void WebRequestService::Update() {
    finished_.clear();
    transport_->Poll(finished_);
    for (const auto& transfer : finished_) {
        transfer->done = true;
        transfer->service = nullptr;
        std::erase(started_, transfer);
    }
    // Handlers may start or abort other requests; `finished_` is not touched by either.
    for (std::size_t i = 0; i < finished_.size(); ++i) {
        const std::shared_ptr<WebTransfer> transfer = finished_[i];
        transfer->onCompleted.Raise();
    }
    finished_.clear();
}

}  // namespace Kestrel::Engine
