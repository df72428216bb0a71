#pragma once

#include <memory>

#include "core/DoorKeeper.h"
#include "core/ILockable.h"
#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class PhysicsRaycaster;
}

namespace Cobbleton::Home {

// World taps as a counted switch: the world's physics raycaster is on while a handle is held.
class PhysicsRaycasterEnabler final : public Kestrel::ILockable,
                                      public std::enable_shared_from_this<PhysicsRaycasterEnabler> {
public:
    PhysicsRaycasterEnabler(Kestrel::Engine::PhysicsRaycaster* physicsRaycaster,
                            std::shared_ptr<Kestrel::DoorKeeper> doorKeeper);

    // The first handle switches world taps on; disposing the last switches them off.
    std::shared_ptr<Kestrel::IDisposable> Enable();
    bool IsEnabled() const;
    // Raised with true when world taps switch on, false when they switch off.
    Kestrel::Event<bool>& OnSwitched() { return onSwitched; }

    void Lock() override;
    void Unlock() override;

private:
    Kestrel::Engine::Ref<Kestrel::Engine::PhysicsRaycaster> physicsRaycaster;
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper;
    Kestrel::Event<bool> onSwitched;
};

}  // namespace Cobbleton::Home
