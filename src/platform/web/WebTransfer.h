#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/bytes/Bytes.h"
#include "platform/web/WebHeaders.h"

namespace Kestrel::Engine {

// How a web request ended. Only Success is no failure.
enum class WebRequestResult : std::uint8_t {
    InProgress,
    Success,
    // No answer: the host could not be reached, the connection was lost, or the request's own
    // time-out ran out.
    ConnectionError,
    // An answer whose HTTP status marks an error (400 and above).
    ProtocolError,
    // The answer arrived but its data could not be taken in (for example more than the request allows).
    DataProcessingError,
};

std::string_view ToString(WebRequestResult result);

// What a transport is asked to send.
struct WebRequestData {
    std::string method = "GET";
    std::string url;
    std::optional<ByteBuffer> upload;  // raw bytes; none: no body
    WebHeaders headers;
    int timeoutSeconds = 0;            // 0: no time-out
    std::size_t maxDownloadBytes = 0;  // 0: no limit
};

// What came back. Filled by the transport while the transfer runs (the body grows as data arrives).
struct WebResponseData {
    std::int64_t responseCode = 0;  // 0 until an answer's status line arrived
    WebHeaders headers;
    ByteBuffer body;
    std::int64_t contentLength = -1;  // from the answer's headers; -1 when unknown
    std::string error;
    WebRequestResult result = WebRequestResult::InProgress;
};

class WebRequestService;

// One transfer, shared by the request that owns it and the transport that runs it.
struct WebTransfer {
    WebRequestData request;
    WebResponseData response;
    bool started = false;
    bool done = false;
    WebRequestService* service = nullptr;  // while started and not done
    void* transportHandle = nullptr;       // the transport's own bookkeeping
    Event<> onCompleted;
};

}  // namespace Kestrel::Engine
