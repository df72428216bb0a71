/*
 * Declares the chicken's tuning values, its read-only state and the data it carries from frame to
 * frame. References set in the editor sit beside two shared services passed to Construct. The
 * private vectors form a chain that Update recomputes in order: direction, then velocity, then
 * smoothVelocity.
 */
#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Animator;
class Collider;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine
namespace Kestrel::Nav {
class PathFinderComponent;
class PathFollowerComponent;
}  // namespace Kestrel::Nav
namespace Cobbleton::Gameplay::Common {
class TriggerObserver;
}
namespace Cobbleton::Stages {
class TileModel;
}

namespace Cobbleton::Gameplay::ObjectAnimations {

// A chicken that runs from whoever (not another chicken) steps into its trigger. It stays put until
// its tile has played its opening and the navigation graph is scanned, then its agent is enabled.
class Chicken final : public Kestrel::Engine::Component {
public:
    Chicken();
    ~Chicken() override;

    // "agent", "animator", "triggerObserver", "speed", "interactionDistance", "smoothTime".
    static void DeclareFields(Kestrel::Engine::FieldList<Chicken>& fields);

    void Construct(std::shared_ptr<Stages::TileModel> tileModel,
                   std::shared_ptr<Kestrel::Nav::PathFinderComponent> graph);

    // Editor-set.
    Kestrel::Engine::Ref<Kestrel::Nav::PathFollowerComponent> agent;
    Kestrel::Engine::Ref<Kestrel::Engine::Animator> animator;
    Kestrel::Engine::Ref<Common::TriggerObserver> triggerObserver;
    // World units per second, since the smoothed velocity is multiplied by the frame time. Zero,
    // the default, leaves the chicken standing.
    float speed = 0;
    // Measured between the centres of the two colliders' bounds, height included; a hero exactly
    // at this distance still scares the chicken.
    float interactionDistance = 4;
    // Roughly the seconds smoothVelocity takes to catch up with velocity; larger values give
    // softer starts and stops.
    float smoothTime = 0.3f;

    // Not a unit vector: the random slant is added after normalising, so its length can differ
    // from 1.
    Kestrel::Engine::Vector3 Direction() const { return direction; }
    Kestrel::Engine::Vector3 SmoothVelocity() const { return smoothVelocity; }
    bool InTrigger() const { return inTrigger; }
    Kestrel::Engine::Collider* Hero() const { return heroCollider.Get(); }

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Kestrel::Task<> WakeUp(Kestrel::CancellationToken token);
    void TriggerEnter(Kestrel::Engine::Collider& other);
    void TriggerExit(Kestrel::Engine::Collider& other);

    // The hashed id of the animator's "Speed" parameter, not a speed.
    int moveSpeed;
    Kestrel::Engine::Vector3 direction;
    Kestrel::Engine::Vector3 velocity;
    Kestrel::Engine::Vector3 randomVector;
    // Working state of SmoothDamp, which reads and rewrites it on every call. It must persist
    // between frames and not be set elsewhere, or the smoothing jerks.
    Kestrel::Engine::Vector3 currentVelocity;
    Kestrel::Engine::Vector3 smoothVelocity;
    bool inTrigger = false;
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> heroCollider;
    // Taken from the trigger observer's object in Awake, so distances are measured from the
    // trigger's centre.
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> chickenCollider;
    std::shared_ptr<Stages::TileModel> tileModel;
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> graph;
    Kestrel::EventSubscription enterSubscription;
    Kestrel::EventSubscription exitSubscription;
};

}  // namespace Cobbleton::Gameplay::ObjectAnimations
