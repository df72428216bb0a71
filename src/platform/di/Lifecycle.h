#pragma once

#include "platform/base/IDisposable.h"

namespace Kestrel::Di {

// Services bound under these interfaces are run by the kernel of the container that holds the
// binding: Initialize once every binding is made (binding order), Tick at the frame loop's
// Tickables slot, LateTick at its LateTickables slot (binding order), and Dispose at teardown in
// the reverse order.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

using IDisposable = Kestrel::IDisposable;

}  // namespace Kestrel::Di
