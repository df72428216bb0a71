#include "core/DoorKeeper.h"

#include <algorithm>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/base/IDestroyable.h"

namespace Kestrel {

DoorKeeper::DoorLock::DoorLock(std::shared_ptr<ILockable> door, std::shared_ptr<DoorKeeper*> doorKeeper)
    : door(std::move(door)), doorKeeper(std::move(doorKeeper)) {}

void DoorKeeper::DoorLock::Dispose() {
    // The keeper may drop its reference to this handle while unlocking.
    auto keeper = doorKeeper;
    if (*keeper != nullptr) {
        (*keeper)->Unlock(door, this);
    }
}

DoorKeeper::DoorKeeper() : self(std::make_shared<DoorKeeper*>(this)) {}

DoorKeeper::~DoorKeeper() {
    *self = nullptr;
}

std::vector<DoorKeeper::LockedDoor>::iterator DoorKeeper::Find(const ILockable* door) {
    return std::find_if(lockedDoors.begin(), lockedDoors.end(),
                        [door](const LockedDoor& entry) { return entry.door.get() == door; });
}

std::shared_ptr<IDisposable> DoorKeeper::Lock(std::shared_ptr<ILockable> door) {
    if (!door) {
        throw ArgumentNullException("door");
    }
    auto entry = Find(door.get());
    if (entry == lockedDoors.end()) {
        lockedDoors.push_back(LockedDoor{door, {}});
        entry = std::prev(lockedDoors.end());
    }
    auto handle = std::make_shared<DoorLock>(door, self);
    entry->handles.push_back(handle);
    if (entry->handles.size() == 1) {
        door->Lock();
    }
    return handle;
}

bool DoorKeeper::Unlock(std::shared_ptr<ILockable> door, const IDisposable* handle) {
    auto entry = Find(door.get());
    if (entry == lockedDoors.end()) {
        return true;
    }
    auto& handles = entry->handles;
    auto held = std::find_if(handles.begin(), handles.end(), [handle](const std::shared_ptr<DoorLock>& lock) {
        return lock.get() == handle;
    });
    if (held == handles.end()) {
        return false;
    }
    handles.erase(held);
    if (!handles.empty()) {
        return false;
    }
    lockedDoors.erase(entry);
    UnlockDoor(door);
    return true;
}

void DoorKeeper::UnlockCompletely(const std::shared_ptr<ILockable>& door) {
    auto entry = Find(door.get());
    if (entry == lockedDoors.end()) {
        return;
    }
    auto unlocked = std::move(*entry);
    lockedDoors.erase(entry);
    unlocked.handles.clear();
    UnlockDoor(unlocked.door);
}

void DoorKeeper::Clear() {
    // A door's Unlock may lock doors again, one that Clear has not reached among them: those new
    // locks stay, so each door is looked up again when its turn comes and only the handles taken
    // before Clear began are dropped. A door still held by a new handle stays locked for it.
    auto doors = lockedDoors;
    for (auto& cleared : doors) {
        auto entry = Find(cleared.door.get());
        if (entry == lockedDoors.end()) {
            continue;  // unlocked meanwhile
        }
        std::erase_if(entry->handles, [&cleared](const std::shared_ptr<DoorLock>& handle) {
            return std::find(cleared.handles.begin(), cleared.handles.end(), handle) != cleared.handles.end();
        });
        if (!entry->handles.empty()) {
            continue;
        }
        lockedDoors.erase(entry);
        UnlockDoor(cleared.door);
    }
}

void DoorKeeper::UnlockDoor(const std::shared_ptr<ILockable>& door) {
    const auto* destroyable = dynamic_cast<const IDestroyable*>(door.get());
    if (destroyable != nullptr && destroyable->IsDestroyed()) {
        return;
    }
    door->Unlock();
}

}  // namespace Kestrel
