#pragma once

#include <memory>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Collider;
class Rigidbody;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine
namespace Cobbleton::Stages {
class TileModel;
}

namespace Cobbleton::Gameplay::ObjectAnimations {

// A prop that whoever touches its trigger kicks away. Its body sleeps (kinematic, no collisions, no
// gravity) until its tile has played its opening; a prop that falls off the world is destroyed.
class Kickable final : public Kestrel::Engine::Component {
public:
    static constexpr float FallLimit = -10.0f;

    // "kickableRigidbody", "initialKickPower", "persistentKickPower", "upKickPower", "maxTorque".
    static void DeclareFields(Kestrel::Engine::FieldList<Kickable>& fields);

    void Construct(std::shared_ptr<Stages::TileModel> tileModel);

    // Editor-set.
    Kestrel::Engine::Ref<Kestrel::Engine::Rigidbody> kickableRigidbody;
    float initialKickPower = 0.5f;
    float persistentKickPower = 0.1f;
    float upKickPower = 0.3f;
    float maxTorque = 60;

    bool IsWokenUp() const { return isWokenUp; }
    Kestrel::Engine::Vector3 KickForce() const { return kickForce; }
    Kestrel::Engine::Vector3 KickTorque() const { return kickTorque; }

private:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Kestrel::Engine::Collider& other) override;
    void OnTriggerStay(Kestrel::Engine::Collider& other) override;

    void SetPhysics(bool on);
    void Kick(const Kestrel::Engine::Collider& other, float power);

    Kestrel::Engine::Vector3 kickForce;
    Kestrel::Engine::Vector3 kickTorque;
    std::shared_ptr<Stages::TileModel> tileModel;
    float wakeUpTimer = 0;
    bool isWokenUp = false;
};

}  // namespace Cobbleton::Gameplay::ObjectAnimations
