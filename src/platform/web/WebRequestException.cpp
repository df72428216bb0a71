/*
 * Builds the exception for a failed request from its result, status code, error text, headers and
 * a readable excerpt of the body. TextOf limits and decodes the body first, and MessageOf then
 * joins that excerpt to the error.
 */
#include "platform/web/WebRequestException.h"

#include <algorithm>
#include <cctype>

#include "platform/bytes/Utf8.h"
#include "platform/web/WebRequest.h"

namespace Kestrel::Engine {
namespace {

std::string MessageOf(const std::string& error, const std::string& text) {
    // Empty text counts as blank too. The unsigned char parameter matters because std::isspace is
    // undefined for negative char values.
    const bool blank =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    return blank ? error : error + "\n" + text;
}

}  // namespace

// The base class is initialised before the members, so MessageOf reads error and text before they
// are moved from.
WebRequestException::WebRequestException(WebRequestResult result, std::int64_t responseCode,
                                         std::string error, std::string text, WebHeaders responseHeaders)
    : Exception(MessageOf(error, text)),
      result_(result),
      responseCode_(responseCode),
      error_(std::move(error)),
      text_(std::move(text)),
      responseHeaders_(std::move(responseHeaders)) {}

WebRequestException WebRequestException::From(const WebRequest& request) {
    return WebRequestException(request.Result(), request.ResponseCode(), request.Error(),
                               TextOf(request.DownloadedBytes()), request.ResponseHeaders());
}

std::string WebRequestException::TextOf(ByteSpan body) {
    // A body of exactly 16384 bytes is decoded whole; a longer one goes through the cut below and
    // ends in an ellipsis.
    if (body.size() <= MaxTextBytes) {
        return Utf8::Decode(body);
    }
    const std::string_view text = AsText(body);
    std::string shown = Utf8::Decode(AsBytes(text.substr(0, Utf8::NextBoundary(text, MaxTextBytes))));
    shown += "…";
    return shown;
}

}  // namespace Kestrel::Engine
