#pragma once

#include <cstdint>
#include <string>

#include "platform/bytes/Bytes.h"
#include "platform/web/WebHeaders.h"

namespace Kestrel::NetworkClient {

// An answer that came back: body, HTTP status, headers (names without regard to case) and the
// transport's error text (empty for a normal answer).
class IResponse {
public:
    virtual ~IResponse() = default;
    virtual const ByteBuffer& Content() const = 0;
    virtual std::int64_t ResponseCode() const = 0;
    virtual const Engine::WebHeaders& ResponseHeaders() const = 0;
    virtual const std::string& Error() const = 0;
};

}  // namespace Kestrel::NetworkClient
