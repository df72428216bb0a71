/*
 * Runs a pigeon's whole escape as one coroutine: turn away, fly out, hide, fly back, settle.
 * OnTriggerStay decides when to start it, and FlyAway calls MoveAlong once for each leg. The
 * pigeon's collider doubles as the busy flag, switched off before the first wait and on again only
 * after the return. A token tied to the pigeon's destruction is passed to every wait.
 */
#include "world/decor/Pigeon.h"

#include <algorithm>
#include <chrono>

#include "platform/async/FrameWaits.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Quaternion.h"
#include "world/decor/DecorRandom.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/splines/Spline.h"

namespace Cobbleton::Gameplay::ObjectAnimations {

using Kestrel::Engine::Animator;
using Kestrel::Engine::Vector3;

// Trigger names are hashed once here, so the flight code passes ids rather than strings.
Pigeon::Pigeon()
    : flyTrigger(Animator::StringToHash("Fly")),
      flyBackTrigger(Animator::StringToHash("FlyBack")),
      idleTrigger(Animator::StringToHash("Idle")) {}

void Pigeon::DeclareFields(Kestrel::Engine::FieldList<Pigeon>& fields) {
    fields.Add("animator", &Pigeon::animator)
        .Add("target", &Pigeon::target)
        .Add("flyAwaySpline", &Pigeon::flyAwaySpline)
        .Add("flyBackSpline", &Pigeon::flyBackSpline)
        .Add("flyAwayCurve", &Pigeon::flyAwayCurve)
        .Add("flyBackCurve", &Pigeon::flyBackCurve)
        .Add("meshRenderer", &Pigeon::meshRenderer)
        .Add("pigeonCollider", &Pigeon::pigeonCollider)
        .Add("interactionDistance", &Pigeon::interactionDistance)
        .Add("flyBackTime", &Pigeon::flyBackTime)
        .Add("flyAwayTime", &Pigeon::flyAwayTime)
        .Add("hiddenTime", &Pigeon::hiddenTime);
}

void Pigeon::OnTriggerStay(Kestrel::Engine::Collider& other) {
    Kestrel::Engine::Collider* own = pigeonCollider.Get();
    // A stay already queued for this step while the flight began is not a second start.
    if (own != nullptr && !own->Enabled()) {
        return;
    }
    const Vector3 position = GetTransform().Position();
    // Squared lengths are compared to avoid a square root: a distance of 4 means a limit of 16.
    // Height counts here, while the direction below is flattened.
    if ((position - other.GetBounds().center).SqrMagnitude() > interactionDistance * interactionDistance) {
        return;
    }
    Vector3 direction = position - other.GetTransform().Position();
    direction.y = 0;
    FlyAway(direction, Kestrel::Engine::GetCancellationTokenOnDestroy(*this)).Forget();
}

Kestrel::Task<> Pigeon::FlyAway(Vector3 direction, Kestrel::CancellationToken token) {
    auto& transform = GetTransform();
    // Saved before the turn so that the pigeon ends the flight facing as it did at first.
    const Kestrel::Engine::Quaternion rotation = transform.Rotation();
    if (auto* own = pigeonCollider.Get()) {
        own->SetEnabled(false);
    }
    // A visitor straight above or below leaves no horizontal direction to face, so the rotation is
    // kept.
    if (direction.SqrMagnitude() >= 1e-10f) {
        transform.SetRotation(Kestrel::Engine::Quaternion::LookRotation(direction));
    }
    if (auto* view = animator.Get()) {
        view->SetTrigger(flyTrigger);
    }
    auto away = MoveAlong(true, token);
    co_await away;

    if (auto* renderer = meshRenderer.Get()) {
        renderer->SetEnabled(false);
    }
    // Varies the absence by up to a second either way: 5 gives 4 to 6 s. A hiddenTime under 1
    // could yield a negative wait, hence the floor at zero.
    const float hidden =
        std::max(0.0f, DecorRandom::Range(hiddenTime - 1.0f, hiddenTime + 1.0f));
    co_await Kestrel::Delay(std::chrono::duration<float>(hidden), Kestrel::DelayType::DeltaTime, token);

    if (auto* renderer = meshRenderer.Get()) {
        renderer->SetEnabled(true);
    }
    if (auto* view = animator.Get()) {
        view->SetTrigger(flyBackTrigger);
    }
    auto back = MoveAlong(false, token);
    co_await back;

    if (auto* view = animator.Get()) {
        view->SetTrigger(idleTrigger);
    }
    // Enabled only once the return leg is done, since from here a visitor can start the next
    // flight.
    if (auto* own = pigeonCollider.Get()) {
        own->SetEnabled(true);
    }
    transform.SetRotation(rotation);
}

Kestrel::Task<> Pigeon::MoveAlong(bool away, Kestrel::CancellationToken token) {
    const float time = away ? flyAwayTime : flyBackTime;
    // References are looked up on each call, so if the spline or the target is absent the leg
    // still takes its full time but moves nothing.
    const auto place = [this, away](float t) {
        Kestrel::Engine::SplineContainer* spline = (away ? flyAwaySpline : flyBackSpline).Get();
        Kestrel::Engine::Transform* moved = target.Get();
        if (spline != nullptr && moved != nullptr) {
            moved->SetPosition(spline->EvaluatePosition(t));
        }
    };
    for (float remain = time; remain > 0;) {
        // Progress runs from 0 towards 1 and the curve turns it into a spline position: with time
        // 1 and 0.75 left, the curve is evaluated at 0.25.
        place((away ? flyAwayCurve : flyBackCurve).Evaluate(1.0f - remain / time));
        remain -= Kestrel::Engine::CurrentDeltaTime();
        co_await Kestrel::NextFrame(token);
    }
    // The last frame rarely lands exactly on the end, so the target is put there explicitly. A
    // time of zero skips the loop, and with it the division, and jumps straight here.
    place(1.0f);
}

}  // namespace Cobbleton::Gameplay::ObjectAnimations
