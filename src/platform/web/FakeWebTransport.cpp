/*
 * Each transfer passes through up to two lists: Start puts it in ready_ when the responder answers
 * at once, otherwise in pending_ until Respond moves it across. Poll empties ready_, writes each
 * answer into its transfer's response and hands the transfer to the caller. The response stays
 * untouched until that poll, and Abort removes the transfer from both lists.
 */
#include "platform/web/FakeWebTransport.h"

#include <algorithm>

namespace Kestrel::Engine {

FakeWebTransport::Answer FakeWebTransport::Answer::Ok(std::string body,
                                                      std::vector<WebHeaders::Field> headers) {
    Answer answer;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
    return answer;
}

FakeWebTransport::Answer FakeWebTransport::Answer::Status(std::int64_t code, std::string body) {
    Answer answer;
    answer.code = code;
    answer.body = std::move(body);
    return answer;
}

FakeWebTransport::Answer FakeWebTransport::Answer::Failure(WebRequestResult result, std::string error,
                                                           std::int64_t code) {
    Answer answer;
    answer.code = code;
    answer.failure = result;
    answer.error = std::move(error);
    return answer;
}

void FakeWebTransport::Start(const std::shared_ptr<WebTransfer>& transfer) {
    // Recorded before the responder runs, so the request counts as sent even if the responder
    // throws or gives no answer.
    sent_.push_back(transfer->request);
    std::optional<Answer> answer;
    if (responder_) {
        answer = responder_(transfer->request);
    }
    if (answer) {
        ready_.push_back(Entry{transfer, std::move(*answer)});
    } else {
        pending_.push_back(Entry{transfer, Answer{}});
    }
}

void FakeWebTransport::Respond(std::size_t index, Answer answer) {
    // A bad index throws std::out_of_range before anything is moved. Erasing shifts later entries
    // down: once index 0 of three is answered, the former index 1 is index 0.
    Entry entry = std::move(pending_.at(index));
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
    entry.answer = std::move(answer);
    ready_.push_back(std::move(entry));
}

void FakeWebTransport::Abort(WebTransfer& transfer) {
    const auto matches = [&](const Entry& entry) { return entry.transfer.get() == &transfer; };
    // Counts removed entries, so a transfer that was already polled adds 0.
    aborted_ += std::erase_if(pending_, matches) + std::erase_if(ready_, matches);
}

void FakeWebTransport::Apply(WebTransfer& transfer, const Answer& answer) {
    WebResponseData& response = transfer.response;
    response.responseCode = answer.code;
    for (const auto& [name, value] : answer.headers) {
        response.headers.Append(name, value);
    }
    const std::size_t limit = transfer.request.maxDownloadBytes;
    // An explicit failure is tested first, so it overrides the status code and skips the size
    // limit.
    if (answer.failure != WebRequestResult::Success) {
        response.result = answer.failure;
        response.error = answer.error;
    } else if (answer.code >= 400) {
        // An error answer is the error it is, whatever its length; the body keeps what fits.
        response.result = WebRequestResult::ProtocolError;
        response.error = "HTTP/1.1 " + std::to_string(answer.code);
        // With a limit of 10, a 404 with 25 bytes keeps the first 10, while contentLength still
        // reports 25.
        if (limit != 0 && answer.body.size() > limit) {
            response.body = ToByteBuffer(std::string_view(answer.body).substr(0, limit));
            response.contentLength = static_cast<std::int64_t>(answer.body.size());
            return;
        }
    } else if (limit != 0 && answer.body.size() > limit) {
        // Unlike an error status, an oversized normal answer delivers no body and leaves
        // contentLength unset. A body of exactly the limit still succeeds.
        response.result = WebRequestResult::DataProcessingError;
        response.error = "Download exceeds the limit of " + std::to_string(limit) + " bytes";
        return;
    } else {
        response.result = WebRequestResult::Success;
    }
    response.body = ToByteBuffer(answer.body);
    response.contentLength = static_cast<std::int64_t>(answer.body.size());
}

void FakeWebTransport::Poll(std::vector<std::shared_ptr<WebTransfer>>& finished) {
    // Delivery follows the order in which answers were given, which can differ from the start
    // order after Respond.
    std::vector<Entry> ready = std::move(ready_);
    ready_.clear();
    for (auto& entry : ready) {
        Apply(*entry.transfer, entry.answer);
        finished.push_back(std::move(entry.transfer));
    }
}

}  // namespace Kestrel::Engine
