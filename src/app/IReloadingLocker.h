#pragma once

#include <memory>

#include "platform/base/IDisposable.h"

namespace Cobbleton::App {

// While any hold it handed out is alive, the connection-error handler waits before it reloads.
class IReloadingLocker {
public:
    virtual ~IReloadingLocker() = default;
    virtual std::shared_ptr<Kestrel::IDisposable> Lock() = 0;
};

}  // namespace Cobbleton::App
