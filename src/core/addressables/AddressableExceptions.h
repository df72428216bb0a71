#pragma once

#include <exception>
#include <string>

#include "platform/base/Exceptions.h"

namespace Kestrel::AddressableAssets::Exceptions {

// A failure of the addressable layer that is none of the content system's kinds; it keeps the
// failure it was made from.
class AddressableException : public Exception {
public:
    explicit AddressableException(const std::string& message, std::exception_ptr inner = nullptr)
        : Exception(message), inner_(std::move(inner)) {}
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::exception_ptr inner_;
};

// The content system knows no content under a key.
class InvalidGuidAddressableException : public Exception {
public:
    explicit InvalidGuidAddressableException(std::string key, std::exception_ptr inner = nullptr);
    const std::string& Key() const { return key; }
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::string key;
    std::exception_ptr inner_;
};

// The failure an exception was made from, when its kind keeps one (the content system's failures,
// the two above, std::nested_exception); null otherwise.
std::exception_ptr InnerExceptionOf(const std::exception_ptr& exception);

}  // namespace Kestrel::AddressableAssets::Exceptions
