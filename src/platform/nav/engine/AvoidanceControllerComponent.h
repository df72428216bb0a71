#pragma once

#include <memory>

#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/nav/AvoidanceController.h"

namespace Kestrel::Engine {
template <class T>
class FieldList;
}

namespace Kestrel::Nav {

// Local avoidance of the path follower on the same object (see AvoidanceController). It avoids
// while the component is enabled and its object active. Made when first used or enabled; it needs
// a PathFollowerComponent on its object (InvalidOperationException otherwise).
class AvoidanceControllerComponent final : public Engine::Component {
public:
    AvoidanceControllerComponent();
    ~AvoidanceControllerComponent() override;

    // "maxAcceleration", "queryRangeRadii", "locked".
    static void DeclareFields(Engine::FieldList<AvoidanceControllerComponent>& fields);

    AvoidanceController& Controller();

    bool Locked() { return Controller().Locked(); }
    void SetLocked(bool locked) { Controller().SetLocked(locked); }
    // For the next update only (see AvoidanceController::SetTarget).
    void SetTarget(Engine::Vector3 target, float desiredSpeed, float maxSpeed, Engine::Vector3 endOfPath);
    Engine::Vector3 Velocity();

private:
    void OnEnable() override;
    void OnDisable() override;
    bool TryCreate();

    AvoidanceSettings settings_;
    bool locked_ = false;
    std::unique_ptr<AvoidanceController> controller_;
};

}  // namespace Kestrel::Nav
