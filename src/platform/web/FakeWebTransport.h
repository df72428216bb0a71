#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/IWebTransport.h"

namespace Kestrel::Engine {

// An in-process transport for unit tests: it records what is sent and answers either through a
// responder or by hand. Answers are delivered at the next poll, as a real transport would.
class FakeWebTransport final : public IWebTransport {
public:
    struct Answer {
        std::int64_t code = 200;
        std::vector<WebHeaders::Field> headers;
        std::string body;
        // Anything but Success or ProtocolError ends the request with that result and `error`,
        // keeping `code` (0 for "no answer").
        WebRequestResult failure = WebRequestResult::Success;
        std::string error;

        static Answer Ok(std::string body, std::vector<WebHeaders::Field> headers = {});
        static Answer Status(std::int64_t code, std::string body = {});
        static Answer Failure(WebRequestResult result, std::string error, std::int64_t code = 0);
    };
    // Returns an answer, or nullopt to leave the request pending until Answer/Fail is called.
    using Responder = std::function<std::optional<Answer>(const WebRequestData&)>;

    void SetResponder(Responder responder) { responder_ = std::move(responder); }

    // Every request started, in order, aborted ones included.
    const std::vector<WebRequestData>& Sent() const { return sent_; }
    std::size_t PendingCount() const { return pending_.size(); }
    const WebRequestData& Pending(std::size_t index) const { return pending_.at(index).transfer->request; }
    // Answers the pending request `index` (in start order); it completes at the next poll.
    void Respond(std::size_t index, Answer answer);
    std::size_t AbortedCount() const { return aborted_; }

    void Start(const std::shared_ptr<WebTransfer>& transfer) override;
    void Abort(WebTransfer& transfer) override;
    void Poll(std::vector<std::shared_ptr<WebTransfer>>& finished) override;
    std::size_t ActiveCount() const override { return pending_.size() + ready_.size(); }

private:
    struct Entry {
        std::shared_ptr<WebTransfer> transfer;
        Answer answer;
    };
    static void Apply(WebTransfer& transfer, const Answer& answer);

    Responder responder_;
    std::vector<WebRequestData> sent_;
    std::vector<Entry> pending_;
    std::vector<Entry> ready_;
    std::size_t aborted_ = 0;
};

}  // namespace Kestrel::Engine
