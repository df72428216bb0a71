/*
 * Scrolls world content along its local y axis by drag, glide and spring-back. The drag handlers
 * move the content directly, and LateUpdate calls Step, which measures speed while a drag lasts
 * and spends it after release. Moves go through SetContentPosition, where the clamped mode is
 * enforced. Apart from the motion, the class holds a lock on the physics raycaster: Construct
 * takes it, an opening window drops it, and a closing one may take it back.
 */
#include "home/ui/VerticalWorldScroll.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "home/ui/CurvedLayout.h"
#include "home/ui/PhysicsRaycasterEnabler.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Time.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "ui/WindowManager.h"
#include "ui/WindowsEventBus.h"

namespace Cobbleton::Home {

using Kestrel::Engine::Mathf;

void VerticalWorldScroll::DeclareFields(Kestrel::Engine::FieldList<VerticalWorldScroll>& fields) {
    fields.Add("contentTransform", &VerticalWorldScroll::contentTransform)
        .Add("contentLayout", &VerticalWorldScroll::contentLayout)
        .Add("scrollSensitivity", &VerticalWorldScroll::scrollSensitivity)
        .Add("elasticity", &VerticalWorldScroll::elasticity)
        .Add("hasInertia", &VerticalWorldScroll::hasInertia)
        .Add("decelerationRate", &VerticalWorldScroll::decelerationRate)
        .Add("movementType", &VerticalWorldScroll::movementType);
}

// Call it once: a second call would overwrite the two subscription handles that OnDestroy needs to
// remove the handlers.
void VerticalWorldScroll::Construct(std::shared_ptr<PhysicsRaycasterEnabler> physicsRaycasterEnablerValue,
                                    std::shared_ptr<Kestrel::Ui::WindowsEventBus> windowsEventBusValue,
                                    std::shared_ptr<Kestrel::Ui::WindowManager> windowManagerValue) {
    physicsRaycasterEnabler = std::move(physicsRaycasterEnablerValue);
    windowsEventBus = std::move(windowsEventBusValue);
    windowManager = std::move(windowManagerValue);
    if (physicsRaycasterEnabler && !raycasterLock) {
        raycasterLock = physicsRaycasterEnabler->Enable();
    }
    if (windowsEventBus) {
        openedSubscription =
            windowsEventBus->OnBeforeWindowOpened.Add([this](Kestrel::Ui::BaseWindow&) { BeforeWindowOpened(); });
        closedSubscription =
            windowsEventBus->OnBeforeWindowClosed.Add([this](Kestrel::Ui::BaseWindow&) { BeforeWindowClosed(); });
    }
}

bool VerticalWorldScroll::IsActive() const {
    return IsActiveAndEnabled() && contentTransform.Get() != nullptr;
}

float VerticalWorldScroll::ContentPosition() const {
    const Kestrel::Engine::Transform* content = contentTransform.Get();
    return content != nullptr ? content->LocalPosition().y : 0.0f;
}

// Turns a target's place in the content into a scroll position. A negative local y counts as a
// plain distance; a positive one is counted back from the content length. With this object at y 2
// and a length of 40, a = -12 gives 12 - 2 = 10, and a = 5 gives 40 - 5 - 2 = 33. Results under 0
// become 0.
float VerticalWorldScroll::GetCenteredPosition(const Kestrel::Engine::Transform& target) const {
    const Kestrel::Engine::Transform* content = contentTransform.Get();
    if (content == nullptr) {
        return 0;
    }
    const float a = content->InverseTransformPoint(target.Position()).y;
    float d = std::fabs(a);
    if (a >= 0 && std::fabs(a) > Mathf::Epsilon) {
        const float length = contentLayout.Get() != nullptr ? contentLayout->ContentLength() : 0.0f;
        d = length - std::fabs(a);
    }
    return std::max(d - GetTransform().Position().y, 0.0f);
}

void VerticalWorldScroll::SetContentPosition(float position) {
    Kestrel::Engine::Transform* content = contentTransform.Get();
    if (content == nullptr) {
        return;
    }
    if (movementType == MovementType::Clamped) {
        const float bound = contentLayout.Get() != nullptr ? contentLayout->OffscreenContentLength() : 0.0f;
        // A position outside the range is refused, not moved to the edge, and the ends themselves
        // count as outside. With a bound of 30, 29.9 is applied, while 0, 30 and 31 leave the
        // content where it was.
        if (!(position > 0 && position < bound)) {
            return;
        }
    }
    Kestrel::Engine::Vector3 local = content->LocalPosition();
    if (std::fabs(local.y - position) >= Mathf::Epsilon) {
        local.y = position;
        content->SetLocalPosition(local);
    }
}

void VerticalWorldScroll::OnBeginDrag(Kestrel::Engine::PointerEventData& eventData) {
    if (!IsActive()) {
        return;
    }
    beginDragScreenPosition = eventData.position.y;
    contentStartWorldPosition = ContentPosition();
    isDragging = true;
    Kestrel::Engine::Debug::Log(fmt::format("VerticalWorldScroll: drag start at {:.2f}", contentStartWorldPosition));
    onDragStarted.Raise();
    onMotion.Raise(Motion::DragStarted, contentStartWorldPosition);
}

void VerticalWorldScroll::OnDrag(Kestrel::Engine::PointerEventData& eventData) {
    if (!isDragging || !IsActive()) {
        return;
    }
    // Measured from the drag's start and not from the last event, so rounding does not add up.
    // Start 10, pointer from 300 to 340 and sensitivity 0.05 give 10 + 40 * 0.05 = 12.
    SetContentPosition(contentStartWorldPosition + (eventData.position.y - beginDragScreenPosition) * scrollSensitivity);
}

void VerticalWorldScroll::OnEndDrag(Kestrel::Engine::PointerEventData&) {
    const bool wasDragging = isDragging;
    isDragging = false;
    if (wasDragging) {
        Kestrel::Engine::Debug::Log(fmt::format("VerticalWorldScroll: drag end at {:.2f}", ContentPosition()));
        onMotion.Raise(Motion::DragEnded, ContentPosition());
    }
}

void VerticalWorldScroll::LateUpdate() {
    // Unscaled time keeps the scroll moving when the game's time scale is 0.
    Step(OwnerRuntime().Loop().Time().UnscaledDeltaTime());
}

void VerticalWorldScroll::Step(float dt) {
    // A zero step is dropped here because the drag speed below divides by dt.
    if (!IsActive() || dt <= 0) {
        return;
    }
    if (!isDragging && std::fabs(velocity) > Mathf::Epsilon) {
        float p = ContentPosition();
        const float bound = contentLayout.Get() != nullptr ? contentLayout->OffscreenContentLength() : 0.0f;
        const bool outOfBounds = p < 0 || p > bound;
        const float target = p < 0 ? 0.0f : bound;
        if (movementType == MovementType::Elastic && outOfBounds) {
            // The spring starts from rest every frame; the engine's least smoothing time keeps an
            // elasticity of 0 finite.
            float speed = 0;
            p = Mathf::SmoothDamp(p, target, speed, elasticity, Mathf::Infinity, dt);
            velocity = std::fabs(speed) < 1 ? 0.0f : speed;
        } else if (hasInertia) {
            // Raising the rate to dt makes the slowdown independent of frame rate. Rate 0.25, dt
            // 0.5 and velocity 8 give 8 * 0.5 = 4, a move of 2. Such decay only nears 0, so speeds
            // under 1 are cut to it.
            velocity *= std::pow(decelerationRate, dt);
            if (std::fabs(velocity) < 1) {
                velocity = 0;
            }
            p += dt * velocity;
        } else {
            velocity = 0;
        }
        SetContentPosition(p);
        // A velocity of 0 keeps this block from running in the next step, so a stop is reported
        // once.
        if (velocity == 0) {
            const bool returned = outOfBounds && movementType == MovementType::Elastic;
            Kestrel::Engine::Debug::Log(
                fmt::format("VerticalWorldScroll: {} stopped at {:.2f}", returned ? "return" : "glide", ContentPosition()));
            onMotion.Raise(returned ? Motion::ReturnStopped : Motion::GlideStopped, ContentPosition());
        }
    }
    if (isDragging && hasInertia) {
        // Blends the speed toward the latest measurement. With dt 0.05 t is 0.5, so a move of 2
        // measures 40 and lifts a velocity of 0 to 20. From dt 0.1 up the measurement is taken
        // whole.
        const float t = std::clamp(dt * 10, 0.0f, 1.0f);
        velocity += t * ((ContentPosition() - previousPosition) / dt - velocity);
    }
    if (std::fabs(ContentPosition() - previousPosition) > Mathf::Epsilon) {
        previousPosition = ContentPosition();
    }
}

void VerticalWorldScroll::BeforeWindowOpened() {
    if (raycasterLock && Kestrel::Engine::Application::IsPlaying()) {
        raycasterLock->Dispose();
    }
    raycasterLock.reset();
}

void VerticalWorldScroll::BeforeWindowClosed() {
    // The lock is taken back when the manager has no windows left; the check on raycasterLock
    // prevents a second Enable while one is held.
    if (windowManager && windowManager->IsEmpty() && !raycasterLock && physicsRaycasterEnabler) {
        raycasterLock = physicsRaycasterEnabler->Enable();
    }
}

void VerticalWorldScroll::ReleaseRaycaster() {
    BeforeWindowOpened();
}

void VerticalWorldScroll::OnDestroy() {
    // The handlers capture this, so they must be gone before the object is. Removing them before
    // the release also means a closing window cannot take the lock again.
    if (windowsEventBus) {
        windowsEventBus->OnBeforeWindowOpened.Remove(openedSubscription);
        windowsEventBus->OnBeforeWindowClosed.Remove(closedSubscription);
    }
    ReleaseRaycaster();
}

}  // namespace Cobbleton::Home
