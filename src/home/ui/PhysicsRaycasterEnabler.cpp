/*
 * Switches the world's physics raycaster through a DoorKeeper: Enable asks the keeper for a
 * handle, and the keeper calls back Lock, which here means taps on, and Unlock, which means taps
 * off.
 */
#include "home/ui/PhysicsRaycasterEnabler.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/ui/EventSystem.h"

namespace Cobbleton::Home {

PhysicsRaycasterEnabler::PhysicsRaycasterEnabler(Kestrel::Engine::PhysicsRaycaster* physicsRaycasterValue,
                                                 std::shared_ptr<Kestrel::DoorKeeper> doorKeeperValue)
    : physicsRaycaster(physicsRaycasterValue), doorKeeper(std::move(doorKeeperValue)) {
    // Falls back to a keeper of its own, so Enable can use the pointer unchecked.
    if (!doorKeeper) {
        doorKeeper = std::make_shared<Kestrel::DoorKeeper>();
    }
}

std::shared_ptr<Kestrel::IDisposable> PhysicsRaycasterEnabler::Enable() {
    // shared_from_this needs this object to be owned by a shared_ptr already; otherwise it throws.
    return doorKeeper->Lock(shared_from_this());
}

bool PhysicsRaycasterEnabler::IsEnabled() const {
    const Kestrel::Engine::PhysicsRaycaster* raycaster = physicsRaycaster.Get();
    return raycaster != nullptr && raycaster->Enabled();
}

void PhysicsRaycasterEnabler::Lock() {
    // The event below is raised even if the raycaster is gone.
    if (Kestrel::Engine::PhysicsRaycaster* raycaster = physicsRaycaster.Get()) {
        raycaster->SetEnabled(true);
    }
    Kestrel::Engine::Debug::Log("PhysicsRaycasterEnabler: world taps on");
    onSwitched.Raise(true);
}

void PhysicsRaycasterEnabler::Unlock() {
    if (Kestrel::Engine::PhysicsRaycaster* raycaster = physicsRaycaster.Get()) {
        raycaster->SetEnabled(false);
    }
    Kestrel::Engine::Debug::Log("PhysicsRaycasterEnabler: world taps off");
    onSwitched.Raise(false);
}

}  // namespace Cobbleton::Home
