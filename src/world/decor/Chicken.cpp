/*
 * Drives a chicken that flees a visitor by steering its path follower by hand each frame. Trigger
 * callbacks only record who is inside; Update reads that record, works out a flight direction,
 * smooths it into a velocity and passes the step to the follower. The follower's enabled flag is
 * the gate between start-up and movement: WakeUp sets it last, and until then Update does nothing.
 * Subscriptions made in Awake capture this object, so OnDestroy has to take them back.
 */
#include "world/decor/Chicken.h"

#include <chrono>
#include <limits>

#include "platform/async/FrameWaits.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Quaternion.h"
#include "world/decor/DecorRandom.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "stages/tiles/TileModel.h"
#include "world/decor/Horizontal.h"
#include "world/utilities/TriggerObserver.h"

namespace Cobbleton::Gameplay::ObjectAnimations {

using Kestrel::Engine::Vector3;

Chicken::Chicken() : moveSpeed(Kestrel::Engine::Animator::StringToHash("Speed")) {}

Chicken::~Chicken() = default;

void Chicken::DeclareFields(Kestrel::Engine::FieldList<Chicken>& fields) {
    fields.Add("agent", &Chicken::agent)
        .Add("animator", &Chicken::animator)
        .Add("triggerObserver", &Chicken::triggerObserver)
        .Add("speed", &Chicken::speed)
        .Add("interactionDistance", &Chicken::interactionDistance)
        .Add("smoothTime", &Chicken::smoothTime);
}

void Chicken::Construct(std::shared_ptr<Stages::TileModel> tileModel_,
                        std::shared_ptr<Kestrel::Nav::PathFinderComponent> graph_) {
    // Either pointer may be null: WakeUp then waits no opening time, or skips the wait for the
    // scan.
    tileModel = std::move(tileModel_);
    graph = std::move(graph_);
}

void Chicken::Awake() {
    Common::TriggerObserver* observer = triggerObserver.Get();
    // Without an observer there is no chickenCollider either, so Update returns early on every
    // frame.
    if (observer == nullptr) {
        return;
    }
    chickenCollider = observer->GetComponent<Kestrel::Engine::Collider>();
    enterSubscription = observer->OnEnter.Add([this](Kestrel::Engine::Collider& other) { TriggerEnter(other); });
    exitSubscription = observer->OnExit.Add([this](Kestrel::Engine::Collider& other) { TriggerExit(other); });
}

void Chicken::Start() {
    // The token cancels the waits when the chicken is destroyed, so the coroutine does not resume
    // on a dead object.
    WakeUp(Kestrel::Engine::GetCancellationTokenOnDestroy(*this)).Forget();
    // Drawn once, so each chicken keeps its own slant instead of jittering every frame. Each of x
    // and z lies within -0.2 to 0.2, a small offset beside the unit vector it is added to.
    randomVector = Vector3{DecorRandom::Range(-1.0f, 1.0f), 0, DecorRandom::Range(-1.0f, 1.0f)} * 0.2f;
}

Kestrel::Task<> Chicken::WakeUp(Kestrel::CancellationToken token) {
    const float openTime = tileModel ? tileModel->OpenAnimationTime() : 0.0f;
    co_await Kestrel::Delay(std::chrono::duration<float>(openTime), Kestrel::DelayType::DeltaTime, token);
    // A named wait: g++ mishandles capturing lambdas made inside a co_await expression.
    auto scanned = Kestrel::WaitWhile([this] { return graph && graph->IsScanning(); }, token);
    co_await scanned;
    if (auto* follower = agent.Get()) {
        follower->SetEnabled(true);
    }
}

void Chicken::TriggerEnter(Kestrel::Engine::Collider& other) {
    // The first visitor holds the slot: later arrivals are ignored until an exit clears it. Other
    // chickens never count.
    if (inTrigger || other.GetComponent<Chicken>() != nullptr) {
        return;
    }
    heroCollider = &other;
    inTrigger = true;
}

void Chicken::TriggerExit(Kestrel::Engine::Collider& other) {
    if (!inTrigger || other.GetComponent<Chicken>() != nullptr) {
        return;
    }
    heroCollider = nullptr;
    inTrigger = false;
}

void Chicken::Update() {
    Kestrel::Engine::Collider* hero = heroCollider.Get();
    Kestrel::Nav::PathFollowerComponent* follower = agent.Get();
    Kestrel::Engine::Collider* self = chickenCollider.Get();
    if (!inTrigger || hero == nullptr || follower == nullptr || !follower->Enabled() || self == nullptr) {
        return;
    }
    const float deltaTime = Kestrel::Engine::CurrentDeltaTime();
    const float distance = Vector3::Distance(hero->GetBounds().center, self->GetBounds().center);
    Vector3 towards;
    if (distance <= interactionDistance) {
        const auto& heroTransform = hero->GetTransform();
        // The vector points from the hero to the chicken, so it leads away despite the variable's
        // name. The start point lies 0.2 ahead of the hero, which makes the chicken dodge where
        // the hero is heading.
        towards = HorizontalDirection(heroTransform.Position() + heroTransform.Forward() * 0.2f,
                                      GetTransform().Position()) +
                  randomVector;
    }
    // Beyond interactionDistance this is zero, so the smoothing below brings the chicken to a
    // gradual stop.
    direction = towards;
    velocity = direction * speed;
    smoothVelocity = Vector3::SmoothDamp(smoothVelocity, velocity, currentVelocity, smoothTime,
                                         std::numeric_limits<float>::infinity(), deltaTime);

    follower->Move(smoothVelocity * deltaTime);
    Vector3 nextPosition;
    Kestrel::Engine::Quaternion nextRotation;
    // The follower proposes a pose that already includes the offset from Move; only its rotation
    // is replaced before FinalizeMovement applies it.
    follower->MovementUpdate(deltaTime, nextPosition, nextRotation);
    // A zero direction has no heading to look along, so the follower's own rotation stands.
    if (direction.SqrMagnitude() >= 1e-10f) {
        nextRotation = Kestrel::Engine::Quaternion::LookRotation(direction);
    }
    follower->FinalizeMovement(nextPosition, nextRotation);

    if (auto* chickenAnimator = animator.Get()) {
        // A chicken that does not run stands still: no speed gives no motion, not a division by zero.
        chickenAnimator->SetFloat(moveSpeed, speed != 0 ? smoothVelocity.SqrMagnitude() / speed : 0.0f);
    }
}

void Chicken::OnDestroy() {
    if (Common::TriggerObserver* observer = triggerObserver.Get()) {
        observer->OnEnter.Remove(enterSubscription);
        observer->OnExit.Remove(exitSubscription);
    }
}

}  // namespace Cobbleton::Gameplay::ObjectAnimations
