/*
 * Passes camera commands to the current view and flies its tracker to a target over several
 * frames. The view's Awake hands itself in through SetView; without a live view, commands do not
 * reach a rig and the zoom percent is 0. MoveTracker picks a timed or a velocity-driven flight,
 * both of which blend from the tracker's starting position to the target's present one. A flight
 * yields true when it runs to its end, and false when it is canceled or its view or target is
 * gone.
 */
#include "camera/GameCameraController.h"

#include <algorithm>
#include <cmath>

#include "camera/GameCameraView.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Camera {

using Kestrel::CancellationToken;
using Kestrel::Task;
using Kestrel::Engine::Ref;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

namespace {
// Read anew at each step, so a flight advances by the length of the frame it is in.
float FrameDelta() {
    return Kestrel::Engine::FrameLoop::Current().Time().DeltaTime();
}
}  // namespace

// The zoom flag starts over with each view, matching the default camera that the view's Awake
// selects just before this call.
void GameCameraController::SetView(GameCameraView& newView) {
    view = &newView;
    isZoomOut = false;
}

float GameCameraController::ZoomOutPercent() const {
    const GameCameraView* current = view.Get();
    return current != nullptr ? current->GetZoomOutPercent() : 0.0f;
}

void GameCameraController::ToggleZoom() {
    isZoomOut = !isZoomOut;
    if (GameCameraView* current = view.Get()) {
        current->ToggleZoom(isZoomOut);
    }
}

void GameCameraController::SetTarget(Transform& target) {
    if (GameCameraView* current = view.Get()) {
        current->SetCameraTarget(target);
    }
}

void GameCameraController::ToggleTrack(bool isTracking) {
    if (GameCameraView* current = view.Get()) {
        current->ToggleTrack(isTracking);
    }
}

Task<bool> GameCameraController::MoveTracker(Ref<Transform> target, Quest::AnimationParams params,
                                             CancellationToken cancellationToken) {
    // Copied before the first suspension: the flight must not reach back into this controller.
    const Ref<GameCameraView> view = this->view;
    if (view.Get() == nullptr) {
        co_return false;
    }
    if (params.useTime) {
        auto move = MoveWithTime(view, target, params, cancellationToken);
        const bool arrived = co_await move;
        co_return arrived;
    }
    auto move = MoveWithVelocity(view, target, params, cancellationToken);
    const bool arrived = co_await move;
    co_return arrived;
}

// The caller has checked the view, so its first use needs no test. With a duration of 2 and a
// timer of 0.5, the curve is evaluated at 0.25.
Task<bool> GameCameraController::MoveWithTime(Ref<GameCameraView> view, Ref<Transform> target, Quest::AnimationParams params,
                                              CancellationToken token) {
    float timer = 0;
    const float time = params.duration;
    const Vector3 start = view->TargetPosition();
    while (timer < time && !token.IsCancellationRequested()) {
        // Looked up again each frame, because the view or the target may be destroyed while the
        // flight waits.
        GameCameraView* current = view.Get();
        if (target.Get() == nullptr || current == nullptr) {
            co_return false;
        }
        const float k = std::clamp(params.moveCurve.Evaluate(timer / time), 0.0f, 1.0f);
        // The target's position is read each frame, so a moving target is followed; only the start
        // stays fixed.
        current->SetTargetPosition(start + (target->Position() - start) * k);
        timer += FrameDelta();
        // Cancellation comes back as a value instead of an exception; the loop condition then sees
        // the token and ends the flight.
        const bool canceled = co_await Kestrel::NextFrame(token).SuppressCancellation();
        (void)canceled;
    }
    co_return !token.IsCancellationRequested();
}

Task<bool> GameCameraController::MoveWithVelocity(Ref<GameCameraView> view, Ref<Transform> target, Quest::AnimationParams params,
                                                  CancellationToken token) {
    if (target.Get() == nullptr) {
        co_return false;
    }
    const Vector3 start = view->TargetPosition();
    // Measured once: if the target moves later, the flight's length stays the same although its
    // end point shifts.
    const float distance = (start - target->Position()).Magnitude();
    float progress = 0;
    // Already there, so it succeeds without waiting a frame. This also keeps a zero distance out
    // of the division below.
    if (std::fabs(distance) <= FloatTolerance) {
        co_return true;
    }
    while (progress <= distance && !token.IsCancellationRequested()) {
        GameCameraView* current = view.Get();
        if (target.Get() == nullptr || current == nullptr) {
            co_return false;
        }
        // At velocity 4 and a frame of 0.5, progress grows by 2; over a distance of 10 the curve
        // is then evaluated at 0.2.
        progress += params.velocity * FrameDelta();
        const float k = std::clamp(params.moveCurve.Evaluate(progress / distance), 0.0f, 1.0f);
        current->SetTargetPosition(start + (target->Position() - start) * k);
        const bool canceled = co_await Kestrel::NextFrame(token).SuppressCancellation();
        (void)canceled;
    }
    co_return !token.IsCancellationRequested();
}

}  // namespace Cobbleton::Camera
