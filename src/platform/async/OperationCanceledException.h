#pragma once

#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {

// Work ended because it was cancelled. A task that ends with it (or a type derived from it) is
// cancelled, not faulted: a forgotten task that ends so is not reported.
class OperationCanceledException : public Exception {
public:
    static constexpr const char* DefaultMessage = "The operation was canceled.";

    OperationCanceledException() : Exception(DefaultMessage) {}
    explicit OperationCanceledException(CancellationToken token)
        : Exception(DefaultMessage), token_(std::move(token)) {}
    explicit OperationCanceledException(const std::string& message, CancellationToken token = {})
        : Exception(message), token_(std::move(token)) {}

    // The token whose cancellation ended the work; one that can never be cancelled when none did.
    const CancellationToken& Token() const noexcept { return token_; }

private:
    CancellationToken token_;
};

}  // namespace Kestrel
