/*
 * Keeps a prop's physics off for a countdown, then lets trigger contacts push it about. Awake sets
 * the countdown from the tile's opening time, Update runs it down, and both trigger callbacks lead
 * to Kick with different strengths. Kick keeps the last force and torque in fields that the
 * getters expose.
 */
#include "world/decor/Kickable.h"

#include "platform/engine/math/Mathf.h"
#include "world/decor/DecorRandom.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/tiles/TileModel.h"
#include "world/decor/Horizontal.h"

namespace Cobbleton::Gameplay::ObjectAnimations {

using Kestrel::Engine::Vector3;

void Kickable::DeclareFields(Kestrel::Engine::FieldList<Kickable>& fields) {
    fields.Add("kickableRigidbody", &Kickable::kickableRigidbody)
        .Add("initialKickPower", &Kickable::initialKickPower)
        .Add("persistentKickPower", &Kickable::persistentKickPower)
        .Add("upKickPower", &Kickable::upKickPower)
        .Add("maxTorque", &Kickable::maxTorque);
}

void Kickable::Construct(std::shared_ptr<Stages::TileModel> tileModel_) {
    tileModel = std::move(tileModel_);
}

void Kickable::SetPhysics(bool on) {
    if (auto* body = kickableRigidbody.Get()) {
        body->SetIsKinematic(!on);
        body->SetDetectCollisions(on);
        body->SetUseGravity(on);
    }
}

void Kickable::Awake() {
    SetPhysics(false);
    // The extra 0.1 s leaves a margin after the opening: a 1 s opening wakes the prop after 1.1 s,
    // and no tile means 0.1 s.
    wakeUpTimer = (tileModel ? tileModel->OpenAnimationTime() : 0.0f) + 0.1f;
}

void Kickable::Update() {
    // Tested before the wake-up check, because it must go on working after the countdown has
    // finished.
    if (GetTransform().Position().y < FallLimit) {
        Kestrel::Engine::Object::Destroy(&GetGameObject());
        return;
    }
    if (isWokenUp) {
        return;
    }
    wakeUpTimer -= Kestrel::Engine::CurrentDeltaTime();
    if (wakeUpTimer <= 0) {
        SetPhysics(true);
        isWokenUp = true;
    }
}

void Kickable::OnTriggerEnter(Kestrel::Engine::Collider& other) {
    Kick(other, initialKickPower);
}

void Kickable::OnTriggerStay(Kestrel::Engine::Collider& other) {
    Kick(other, persistentKickPower);
}

void Kickable::Kick(const Kestrel::Engine::Collider& other, float power) {
    Kestrel::Engine::Rigidbody* body = kickableRigidbody.Get();
    if (body == nullptr) {
        return;
    }
    // The push leads away from the other object. With power 0.5 and upKickPower 0.3 it is 0.5
    // sideways and 0.15 up; if the two are vertically aligned, only the upward part remains.
    kickForce = HorizontalDirection(other.GetTransform().Position(), GetTransform().Position()) * power;
    kickForce.y = upKickPower * power;
    // Each axis is drawn separately, and the spin is not scaled by power.
    kickTorque = Vector3{DecorRandom::Range(0.0f, maxTorque), DecorRandom::Range(0.0f, maxTorque),
                         DecorRandom::Range(0.0f, maxTorque)};
    body->AddForce(kickForce, Kestrel::Engine::ForceMode::Impulse);
    body->AddTorque(kickTorque, Kestrel::Engine::ForceMode::Impulse);
}

}  // namespace Cobbleton::Gameplay::ObjectAnimations
