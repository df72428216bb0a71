/*
 * Puts an AvoidanceController into a scene as a component and creates it lazily, once a
 * PathFollowerComponent can be found. SetTarget and Velocity go through Controller(), which
 * creates the controller on demand or throws, while OnEnable turns that exception into a warning
 * and OnDisable never creates one. The declared fields fill settings_ and locked_, which TryCreate
 * hands to the new controller.
 */
#include "platform/nav/engine/AvoidanceControllerComponent.h"

#include <functional>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/nav/engine/NavConversions.h"
#include "platform/nav/engine/PathFollowerComponent.h"

namespace Kestrel::Nav {

// Only the enable and disable callbacks are needed; the path finder drives the rest.
AvoidanceControllerComponent::AvoidanceControllerComponent() {
    DropAllMessages();
}

AvoidanceControllerComponent::~AvoidanceControllerComponent() = default;

// Two of the values sit inside settings_, where a pointer to a member of the component cannot
// reach, so each has a function to read it and one to copy it; locked_ is a direct member and
// needs neither. The controller itself is not declared here.
void AvoidanceControllerComponent::DeclareFields(Engine::FieldList<AvoidanceControllerComponent>& fields) {
    using Reader = std::function<void(AvoidanceControllerComponent&, const Engine::FieldValue&)>;
    using Copier = std::function<void(const AvoidanceControllerComponent&, AvoidanceControllerComponent&,
                                      const Engine::CopyMap&)>;
    fields
        .Add("maxAcceleration", Reader([](AvoidanceControllerComponent& c, const Engine::FieldValue& value) {
                 value.Read(c.settings_.maxAcceleration);
             }),
             Copier([](const AvoidanceControllerComponent& from, AvoidanceControllerComponent& to,
                       const Engine::CopyMap&) {
                 to.settings_.maxAcceleration = from.settings_.maxAcceleration;
             }))
        .Add("queryRangeRadii", Reader([](AvoidanceControllerComponent& c, const Engine::FieldValue& value) {
                 value.Read(c.settings_.queryRangeRadii);
             }),
             Copier([](const AvoidanceControllerComponent& from, AvoidanceControllerComponent& to,
                       const Engine::CopyMap&) {
                 to.settings_.queryRangeRadii = from.settings_.queryRangeRadii;
             }))
        .Add("locked", &AvoidanceControllerComponent::locked_);
}

// Returns false without a follower and changes nothing then, so a later call can still succeed
// once one has been added.
bool AvoidanceControllerComponent::TryCreate() {
    if (controller_ != nullptr) {
        return true;
    }
    auto* follower = GetComponent<PathFollowerComponent>();
    if (follower == nullptr) {
        return false;
    }
    controller_ = std::make_unique<AvoidanceController>(follower->Follower(), settings_);
    controller_->SetLocked(locked_);
    // Creation can be triggered by SetTarget or Velocity as well as by OnEnable, so the state is
    // taken from the component and not assumed to be enabled.
    controller_->SetEnabled(IsActiveAndEnabled());
    return true;
}

AvoidanceController& AvoidanceControllerComponent::Controller() {
    if (!TryCreate()) {
        throw InvalidOperationException("\"" + Name() +
                                        "\" has no path follower for its avoidance controller");
    }
    return *controller_;
}

void AvoidanceControllerComponent::OnEnable() {
    // A missing follower must not break enabling. The component stays without a controller, and
    // the next call that needs one tries again.
    try {
        Controller().SetEnabled(true);
    } catch (const InvalidOperationException& e) {
        Engine::Debug::LogWarning(e.what());
    }
}

void AvoidanceControllerComponent::OnDisable() {
    // Tests the pointer directly, since Controller() would create a controller just to switch it
    // off, or throw without a follower.
    if (controller_ != nullptr) {
        controller_->SetEnabled(false);
    }
}

void AvoidanceControllerComponent::SetTarget(Engine::Vector3 target, float desiredSpeed, float maxSpeed,
                                             Engine::Vector3 endOfPath) {
    Controller().SetTarget(ToNav(target), desiredSpeed, maxSpeed, ToNav(endOfPath));
}

// Not const, because asking for the velocity may create the controller first; like SetTarget, it
// throws when there is no follower.
Engine::Vector3 AvoidanceControllerComponent::Velocity() {
    return ToEngine(Controller().Velocity());
}

}  // namespace Kestrel::Nav
