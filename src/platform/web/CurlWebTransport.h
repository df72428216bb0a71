#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "platform/web/IWebTransport.h"

namespace Kestrel::Engine {

// Web transfers over libcurl's multi interface, advanced by non-blocking polls (event-driven, over
// Linux's epoll). Certificate and host
// checks are always on, only http and https are spoken, and answers are never decoded (a gzip body
// stays gzip).
class CurlWebTransport final : public IWebTransport {
public:
    CurlWebTransport();
    ~CurlWebTransport() override;
    CurlWebTransport(const CurlWebTransport&) = delete;
    CurlWebTransport& operator=(const CurlWebTransport&) = delete;

    void Start(const std::shared_ptr<WebTransfer>& transfer) override;
    void Abort(WebTransfer& transfer) override;
    void Poll(std::vector<std::shared_ptr<WebTransfer>>& finished) override;
    std::size_t ActiveCount() const override { return active_.size(); }

    // The most answer bytes taken in during one poll, over all transfers: beyond it the transfers
    // pause until the next frame, so that a fast server never makes one frame copy tens of megabytes.
    static constexpr std::size_t BytesPerPoll = 1024 * 1024;

    struct Easy;
    // Whether the transfer may take `length` more bytes in this poll; counts them when it may.
    bool TakeIn(Easy& easy, std::size_t length);

private:
    static int OnSocket(void* easy, int socket, int what, void* context, void* socketContext);
    static int OnTimer(void* multi, long timeoutMs, void* context);
    void Remove(Easy& easy);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Easy>> active_;
    std::vector<Easy*> paused_;
    std::vector<Easy*> resuming_;
    std::size_t bytesThisPoll_ = 0;
    int epoll_ = -1;  // the sockets libcurl wants watched
    bool timerSet_ = false;
    std::chrono::steady_clock::time_point timerDue_;
};

}  // namespace Kestrel::Engine
