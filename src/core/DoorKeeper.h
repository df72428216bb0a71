#pragma once

#include <memory>
#include <vector>

#include "core/ILockable.h"
#include "platform/base/IDisposable.h"

namespace Kestrel {

// Hands out counted locks on doors: the first lock of a door locks it, disposing the last one
// unlocks it. Doors and handles are compared by identity. Doors are kept alive while locked; a
// door that is an engine object (IDestroyable) destroyed meanwhile is not unlocked, only dropped.
// Handles outliving the keeper do nothing when disposed.
class DoorKeeper {
public:
    class DoorLock final : public IDisposable {
    public:
        DoorLock(std::shared_ptr<ILockable> door, std::shared_ptr<DoorKeeper*> doorKeeper);
        // Unlocks through the keeper that made it; disposing again changes nothing.
        void Dispose() override;

    private:
        std::shared_ptr<ILockable> door;
        std::shared_ptr<DoorKeeper*> doorKeeper;  // empty once the keeper is gone
    };

    DoorKeeper();
    ~DoorKeeper();
    DoorKeeper(const DoorKeeper&) = delete;
    DoorKeeper& operator=(const DoorKeeper&) = delete;

    // A new handle for `door`; the door's Lock() runs when it is the only one.
    std::shared_ptr<IDisposable> Lock(std::shared_ptr<ILockable> door);
    // True when the door is unlocked afterwards because of this call or was not locked at all;
    // false when the handle is not one of the door's or other handles remain.
    bool Unlock(std::shared_ptr<ILockable> door, const IDisposable* handle);
    // Unlocks the door now; its outstanding handles become inert.
    void UnlockCompletely(const std::shared_ptr<ILockable>& door);
    // Unlocks every locked door, in the order they were locked; the handles held then become
    // inert. Locks taken meanwhile (by a door's Unlock) stay, and keep their door locked.
    void Clear();

private:
    struct LockedDoor {
        std::shared_ptr<ILockable> door;
        std::vector<std::shared_ptr<DoorLock>> handles;
    };

    std::vector<LockedDoor>::iterator Find(const ILockable* door);
    static void UnlockDoor(const std::shared_ptr<ILockable>& door);

    // In the order the doors were locked (the map's order).
    std::vector<LockedDoor> lockedDoors;
    std::shared_ptr<DoorKeeper*> self;
};

}  // namespace Kestrel
