#pragma once

#include <memory>
#include <vector>

#include "platform/web/IWebTransport.h"

namespace Kestrel::Engine {

// Web transfers over libcurl's multi interface, advanced by non-blocking polls. Certificate and host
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

    struct Easy;

private:
    void Remove(Easy& easy);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Easy>> active_;
};

}  // namespace Kestrel::Engine
