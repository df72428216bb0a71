#pragma once

#include <memory>

#include "platform/base/IDisposable.h"

namespace Cobbleton::App {

// The reloading lock: while any hold exists, the connection-error handler waits before tearing
// the game down.
class IReloadingLocker {
public:
    virtual ~IReloadingLocker() = default;
    // A hold of the lock; disposing the last hold lets a waiting handler proceed.
    virtual std::shared_ptr<Kestrel::IDisposable> Lock() = 0;
};

}  // namespace Cobbleton::App
