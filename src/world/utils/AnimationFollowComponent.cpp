/*
 * Runs a flight as one 0-to-1 tween whose update moves, scales and turns the object in that order.
 * The overloads wrap their ends as point functions and lead to the core Follow, which draws the
 * random values, kills a flight still running and then stores the new tween in `move`. The tween
 * callbacks capture `this`, so the component must outlive its tween; the destructor sees to that
 * through Dispose. Putting the object's scale and rotation back is the kill callback's work, not
 * that of the code that ends a flight.
 */
#include "world/utils/AnimationFollowComponent.h"

#include <algorithm>
#include <utility>

#include "platform/engine/math/Random.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/Tweens.h"

namespace Cobbleton::Utils {

using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

namespace {
// An end given as a transform: its world position while it exists, then the last one seen.
AnimationFollowComponent::Point Tracking(Transform& transform) {
    // The lambda is mutable because a call refreshes `last`. Starting it with the present position
    // gives a usable end even if the transform is destroyed before the first update.
    return [ref = Kestrel::Engine::Ref<Transform>(&transform), last = transform.Position()]() mutable {
        if (Transform* live = ref.Get()) {
            last = live->Position();
        }
        return last;
    };
}

AnimationFollowComponent::Point Fixed(Vector3 point) {
    return [point] { return point; };
}
}  // namespace

AnimationFollowComponent::AnimationFollowComponent() = default;

AnimationFollowComponent::AnimationFollowComponent(const AnimationFollowComponent& other) {
    CopySettings(other);
}

AnimationFollowComponent& AnimationFollowComponent::operator=(const AnimationFollowComponent& other) {
    if (this != &other) {
        CopySettings(other);
    }
    return *this;
}

AnimationFollowComponent::~AnimationFollowComponent() {
    // The tween's callbacks point at this object.
    Dispose();
}

// The spline and the completion event are shared pointers, so a copy refers to the same two
// objects. The flight fields are left alone: a running tween goes on, and as the updates read
// `size` and the flags from this object, new values show at its next update.
void AnimationFollowComponent::CopySettings(const AnimationFollowComponent& other) {
    spline = other.spline;
    duration = other.duration;
    splineAngleDispersion = other.splineAngleDispersion;
    ease = other.ease;
    size = other.size;
    useRandomRotation = other.useRandomRotation;
    useScaling = other.useScaling;
    shouldResetRotation = other.shouldResetRotation;
    shouldResetScale = other.shouldResetScale;
    OnTweenComplete = other.OnTweenComplete;
}

// A plain function, not a coroutine: the setup runs during the call, before the task is returned.
// The transform is kept as a Ref for later, so the callbacks can tell when it has been destroyed.
Kestrel::Task<> AnimationFollowComponent::Follow(Transform& transform, Point from, Point to,
                                                 Kestrel::CancellationToken token) {
    startRotation_ = Kestrel::Engine::Random::RotationUniform().EulerAngles();
    // Without shouldResetRotation the target keeps the random yaw and drops the other two angles:
    // a start of (40, 200, 70) ends at (0, 200, 0).
    targetRotation_ = shouldResetRotation ? transform.EulerAngles() : Vector3(0, startRotation_.y, 0);
    extraAngle_ = Kestrel::Engine::Random::Range(-splineAngleDispersion, splineAngleDispersion);

    progress_ = 0;
    if (move) {
        // A newer flight replaces the running one; its kill callback still restores the object.
        Kestrel::Tween::Handle previous = std::move(move);
        // `move` is given up before the kill, so the old callback does not take the handle for its
        // own. It still restores the old object with the rotation it captured, although
        // targetRotation_ already belongs to the new flight.
        previous.Kill(false);
    }
    moved_ = Kestrel::Engine::Ref<Transform>(&transform);
    from_ = std::move(from);
    to_ = std::move(to);

    auto tween = Kestrel::Tween::Float(0.0f, 1.0f, duration, [this](float value) {
        progress_ = value;
        UpdatePosition(value);
        UpdateSize(value);
        UpdateRotation(value);
    });
    tween.SetEase(ease);
    // The callbacks of a flight touch only its own object, read at the time they run.
    tween.OnComplete([this, ref = moved_] {
        // The scale is reset before Complete, so listeners of OnTweenComplete already find the
        // object at scale 1.
        if (shouldResetScale) {
            if (Transform* live = ref.Get()) {
                live->SetLocalScale(Vector3::One());
            }
        }
        Complete();
    });
    // `target` is captured by value because a later flight overwrites targetRotation_. `core` is a
    // raw pointer, compared but not dereferenced; a shared one would make the tween's own callback
    // hold the tween.
    tween.OnKill([this, ref = moved_, target = targetRotation_, core = tween.Shared().get()] {
        // When a newer flight already owns `move`, the cores differ and its handle must stay.
        if (move.Shared().get() == core) {
            move = Kestrel::Tween::Handle();
        }
        if (Transform* live = ref.Get()) {
            live->SetLocalScale(Vector3::One());
            live->SetLocalEulerAngles(target);
        }
    });
    move = Kestrel::Tween::Handle(tween.Shared());
    return Kestrel::Tween::AwaitCompletion(move, std::move(token), Kestrel::Tween::TokenBehaviour::KillTween);
}

Kestrel::Task<> AnimationFollowComponent::Follow(Transform& transform, Transform& origin, Transform& target,
                                                 Kestrel::CancellationToken token) {
    return Follow(transform, Tracking(origin), Tracking(target), std::move(token));
}

Kestrel::Task<> AnimationFollowComponent::Follow(Transform& transform, Vector3 origin, Transform& target,
                                                 Kestrel::CancellationToken token) {
    return Follow(transform, Fixed(origin), Tracking(target), std::move(token));
}

Kestrel::Task<> AnimationFollowComponent::MoveTo(Transform& transform, Transform& origin, Vector3 to,
                                                 Kestrel::CancellationToken token) {
    return Follow(transform, Tracking(origin), Fixed(to), std::move(token));
}

Kestrel::Task<> AnimationFollowComponent::MoveTo(Transform& transform, Vector3 from, Vector3 to,
                                                 Kestrel::CancellationToken token) {
    return Follow(transform, Fixed(from), Fixed(to), std::move(token));
}

void AnimationFollowComponent::UpdatePosition(float progress) {
    Transform* transform = Moved();
    if (transform == nullptr) {
        return;
    }
    // The curve is rebuilt on each update because either end may have moved. `path` is a member so
    // that its storage is reused.
    spline->CreateCurve(from_(), to_(), path, extraAngle_);
    transform->SetPosition(spline->GetPointOnCurve(path, progress));
}

void AnimationFollowComponent::UpdateSize(float progress) {
    if (!useScaling) {
        return;
    }
    if (Transform* transform = Moved()) {
        transform->SetLocalScale(Vector3::One() * size.Evaluate(progress));
    }
}

void AnimationFollowComponent::UpdateRotation(float progress) {
    if (!useRandomRotation) {
        return;
    }
    if (Transform* transform = Moved()) {
        // An ease curve may overshoot 0..1, and clamping keeps the turn between its two ends. The
        // angles are blended one by one, not along the shortest arc: x going from 350 to 0 is 175
        // at half-way.
        const float p = std::clamp(progress, 0.0f, 1.0f);
        transform->SetLocalEulerAngles(startRotation_ + (targetRotation_ - startRotation_) * p);
    }
}

void AnimationFollowComponent::Dispose() {
    if (move) {
        // The kill goes through a copy of the handle, because the kill callback resets `move`
        // itself.
        Kestrel::Tween::Handle running = move;
        running.Kill(false);
        move = Kestrel::Tween::Handle();
    }
}

void AnimationFollowComponent::Complete() {
    if (OnTweenComplete) {
        OnTweenComplete->Invoke();
    }
}

void AnimationFollowComponent::Reinitialize(const AnimationFollowComponent* instance) {
    if (instance == nullptr) {
        return;
    }
    CopySettings(*instance);
}

void AnimationFollowComponent::DeclareFields(Kestrel::Engine::FieldList<AnimationFollowComponent>& fields) {
    fields
        .Add("spline",
             [](AnimationFollowComponent& component, const Kestrel::Engine::FieldValue& value) {
                 // A new spline is made instead of reading into the present one, which copies of
                 // this component may share.
                 auto spline = std::make_shared<Spline>();
                 value.Read(*spline);
                 component.spline = std::move(spline);
             })
        .Add("duration", &AnimationFollowComponent::duration)
        .Add("splineAngleDispersion", &AnimationFollowComponent::splineAngleDispersion)
        .Add("ease", &AnimationFollowComponent::ease)
        .Add("size", &AnimationFollowComponent::size)
        .Add("useRandomRotation", &AnimationFollowComponent::useRandomRotation)
        .Add("useScaling", &AnimationFollowComponent::useScaling)
        .Add("shouldResetRotation", &AnimationFollowComponent::shouldResetRotation)
        .Add("shouldResetScale", &AnimationFollowComponent::shouldResetScale);
}

}  // namespace Cobbleton::Utils
