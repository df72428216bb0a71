#pragma once

#include <memory>

#include "platform/base/IDisposable.h"

namespace Kestrel {

// Locks player input while the returned hold is not disposed.
class IInputLocker {
public:
    virtual ~IInputLocker() = default;
    virtual std::shared_ptr<IDisposable> LockInput() = 0;
};

}  // namespace Kestrel
