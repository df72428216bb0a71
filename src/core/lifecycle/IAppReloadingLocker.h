#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"

namespace Kestrel {

// The application reload's lock. Work that must not be cut by a reload holds it; the reload takes
// it once no hold is left.
class IAppReloadingLocker {
public:
    virtual ~IAppReloadingLocker() = default;
    // A hold, once no reload is in progress (checked once per frame at Update).
    virtual Task<std::shared_ptr<IDisposable>> Hold() = 0;
    // The handle of a reload, once no hold is left (checked once per frame at Update). Fails at
    // once with InvalidOperationException when a reload is already in progress.
    virtual Task<std::shared_ptr<IDisposable>> Obtain() = 0;
};

}  // namespace Kestrel
