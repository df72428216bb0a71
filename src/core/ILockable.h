#pragma once

namespace Kestrel {

// Something that callers may want switched off for a while (a "door"). Callers never call these
// directly: they take counted locks from the DoorKeeper.
class ILockable {
public:
    virtual ~ILockable() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

}  // namespace Kestrel
