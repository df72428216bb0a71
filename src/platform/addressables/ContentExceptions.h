#pragma once

#include <exception>
#include <string>

#include "platform/addressables/ResourceLocation.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Content {

// The content system's failures. They nest: a remote-provider failure is a provider failure, which is
// an operation failure; an invalid key stands apart. Each may hold the failure that caused it.
class OperationException : public Exception {
public:
    explicit OperationException(const std::string& message, std::exception_ptr inner = nullptr)
        : Exception(message), inner_(std::move(inner)) {}
    const std::exception_ptr& InnerException() const { return inner_; }

private:
    std::exception_ptr inner_;
};

// Raised by a provider while it worked on a location (a bundle or an asset).
class ProviderException : public OperationException {
public:
    ProviderException(const std::string& message, ResourceLocationPtr location,
                      std::exception_ptr inner = nullptr)
        : OperationException(message, std::move(inner)), location_(std::move(location)) {}
    // May be empty when the provider had no location at hand.
    const ResourceLocationPtr& Location() const { return location_; }

private:
    ResourceLocationPtr location_;
};

// Raised while fetching remote content (a failed request, a download that failed its check).
class RemoteProviderException : public ProviderException {
public:
    explicit RemoteProviderException(const std::string& message, ResourceLocationPtr location = nullptr,
                                     std::exception_ptr inner = nullptr)
        : ProviderException(message, std::move(location), std::move(inner)) {}
};

// No content is known under a key (for the type asked for, when one was).
class InvalidKeyException : public Exception {
public:
    explicit InvalidKeyException(std::string key, std::string type = {});
    const std::string& Key() const { return key_; }
    const std::string& Type() const { return type_; }

private:
    std::string key_;
    std::string type_;
};

}  // namespace Kestrel::Content
