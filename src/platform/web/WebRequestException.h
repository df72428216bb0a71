#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Exceptions.h"
#include "platform/web/WebHeaders.h"
#include "platform/web/WebTransfer.h"

namespace Kestrel::Engine {

class WebRequest;

// A web request that ended with an error result, as awaiting it raises it. The message is the error
// text, then a line break and the answer's text when that text is not blank.
class WebRequestException : public Exception {
public:
    WebRequestException(WebRequestResult result, std::int64_t responseCode, std::string error,
                        std::string text, WebHeaders responseHeaders);
    // From a request that is done and did not succeed.
    static WebRequestException From(const WebRequest& request);
    // The answer's text as a failure quotes it: at most MaxTextBytes of it (an answer that failed may
    // be anything up to the request's limit), cut where a character starts.
    static constexpr std::size_t MaxTextBytes = 16 * 1024;
    static std::string TextOf(ByteSpan body);

    WebRequestResult Result() const { return result_; }
    std::int64_t ResponseCode() const { return responseCode_; }
    const std::string& Error() const { return error_; }
    const std::string& Text() const { return text_; }
    const WebHeaders& ResponseHeaders() const { return responseHeaders_; }

private:
    WebRequestResult result_;
    std::int64_t responseCode_;
    std::string error_;
    std::string text_;
    WebHeaders responseHeaders_;
};

}  // namespace Kestrel::Engine
