#pragma once

#include "platform/base/Event.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"

namespace Kestrel::Engine {
class Collider;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Cobbleton::Gameplay::Common {

// The engine's trigger-volume callbacks of its object as events, each with the other collider.
class TriggerObserver final : public Kestrel::Engine::Component {
public:
    TriggerObserver();

    Kestrel::Event<Kestrel::Engine::Collider&> OnEnter;
    Kestrel::Event<Kestrel::Engine::Collider&> OnExit;
    Kestrel::Event<Kestrel::Engine::Collider&> OnStay;

private:
    void OnTriggerEnter(Kestrel::Engine::Collider& other) override { OnEnter.Raise(other); }
    void OnTriggerStay(Kestrel::Engine::Collider& other) override { OnStay.Raise(other); }
    void OnTriggerExit(Kestrel::Engine::Collider& other) override { OnExit.Raise(other); }
};

// Keeps its object's world rotation at `lockedRotation` after every frame's updates, whatever its
// parents do (countdown bars and labels that must stay level).
class RotationLocker final : public Kestrel::Engine::Component {
public:
    // Euler angles in degrees.
    Kestrel::Engine::Vector3 lockedRotation;

    // "lockedRotation".
    static void DeclareFields(Kestrel::Engine::FieldList<RotationLocker>& fields);

private:
    void LateUpdate() override;
};

}  // namespace Cobbleton::Gameplay::Common
