#pragma once

#include <string>

#include "platform/async/Task.h"

namespace Kestrel::Backend {

// The authorization section: at most one acquisition of tokens runs at a time, and requests that
// need a token wait for it to end.
class IOAuthStateProvider {
public:
    virtual ~IOAuthStateProvider() = default;
    // Completes when the open section is released; already completed when none is open.
    virtual Task<> PendingAuthorizationRequest() const = 0;
    // Opens the section for the holder named by `tag`; an InvalidOperationException when one is open.
    virtual void AcquireAuthorizationRequest(std::string tag) = 0;
    // Closes the open section (its waiters resume); with none open it does nothing.
    virtual void ReleaseAuthorizationRequest() = 0;
};

}  // namespace Kestrel::Backend
