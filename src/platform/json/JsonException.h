#pragma once

#include <string>

#include "platform/base/Exceptions.h"

namespace Kestrel::Json {

// A failed read: text that is not JSON, a value of the wrong kind, an unknown record type.
// `Path` points at the value that failed ("/state/worldObjectStates/2/type"), empty at the root.
class JsonException : public Exception {
public:
    explicit JsonException(std::string reason, std::string path = {});

    const std::string& Reason() const { return reason_; }
    const std::string& Path() const { return path_; }

private:
    std::string reason_;
    std::string path_;
};

}  // namespace Kestrel::Json
