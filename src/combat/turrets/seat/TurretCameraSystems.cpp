/*
 * Runs a turret's virtual camera through two late systems that share their state as components on
 * the turret entity. The tracking system puts a StartCameraTransition countdown on the turret the
 * player is jumping into, and once that runs out it swaps the countdown for a CameraTransition and
 * enables the camera. The transition system works on turrets that hold the CameraTransition and a
 * transform, and eases the framing toward a screen position picked from the turret's heading. A
 * jump out by the player removes both components, which ends the second system's work too.
 */
#include "combat/turrets/seat/TurretCameraSystems.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "platform/engine/Debug.h"
#include "platform/vcam/VirtualCamera.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Vector2;
using Kestrel::Engine::Vector3;

namespace {

// Null when the camera object is gone, lacks a VirtualCamera or has no framing body, so both
// framing helpers test the result before they touch it.
Kestrel::VCam::FramingTransposer* Framing(const TurretCamera& camera) {
    auto* object = camera.camera.Get();
    auto* virtualCamera = object != nullptr ? object->GetComponent<Kestrel::VCam::VirtualCamera>() : nullptr;
    return virtualCamera != nullptr ? virtualCamera->Body() : nullptr;
}

Vector2 CurrentFraming(const TurretCamera& camera) {
    const auto* body = Framing(camera);
    return body != nullptr ? Vector2{body->screenX, body->screenY} : Vector2{};
}

void SetFraming(const TurretCamera& camera, Vector2 at) {
    if (auto* body = Framing(camera)) {
        body->screenX = at.x;
        body->screenY = at.y;
    }
}

void SetCameraOn(const TurretCamera& camera, bool on) {
    auto* object = camera.camera.Get();
    auto* virtualCamera = object != nullptr ? object->GetComponent<Kestrel::VCam::VirtualCamera>() : nullptr;
    if (virtualCamera != nullptr) {
        virtualCamera->SetEnabled(on);
    }
}

}  // namespace

void TurretCameraTrackingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    jumpingIn = &world.Filter()
                     .With<TurretOperator>()
                     .With<StartGetIntoTurretFrame>()
                     .With<Units::ControlledByPlayer>()
                     .Build();
    waiting = &world.Filter().With<StartCameraTransition>().With<TurretCamera>().Build();
    jumpingOut = &world.Filter().With<StartGetOutFromTurretFrame>().With<Units::ControlledByPlayer>().Build();
    cameras = &world.Filter().With<TurretCamera>().Build();
    live = &world.Filter().With<CameraTransition>().With<TurretCamera>().Build();
}

void TurretCameraTrackingSystem::OnUpdate(float deltaTime) {
    if (cameras->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& turretCameras = world.GetStash<TurretCamera>();
    for (const Entity unit : *jumpingIn) {
        const Entity turret = world.GetStash<TurretOperator>().Get(unit).seat;
        // The seat may have died since the operator took it, and a turret need not carry a camera;
        // either way no countdown starts.
        if (const TurretCamera* camera = turret.IsAlive() ? turretCameras.TryGet(turret) : nullptr) {
            world.GetStash<StartCameraTransition>().Set(turret, StartCameraTransition{camera->cameraSettings.delay});
        }
    }
    auto& delays = world.GetStash<StartCameraTransition>();
    for (const Entity turret : *waiting) {
        StartCameraTransition& delay = delays.Get(turret);
        // With a delay of 0.5 and frames of 0.2 s the rest goes 0.3, 0.1, -0.1, so the camera
        // comes on at the third pass. A delay of 0 ends at the first.
        delay.delayLeft -= deltaTime;
        if (delay.delayLeft > 0) {
            continue;
        }
        const TurretCamera& camera = turretCameras.Get(turret);
        world.GetStash<CameraTransition>().Set(turret, CameraTransition{});
        // The default framing is written before the camera is enabled, so the picture starts from
        // there and not from where an earlier use left it.
        SetFraming(camera, camera.cameraSettings.defaultPosition);
        SetCameraOn(camera, true);
        delays.Remove(turret);
    }
    if (jumpingOut->IsEmpty()) {
        return;
    }
    // Countdowns are dropped on every turret with a camera, without looking up which one the
    // player is leaving.
    for (const Entity turret : *cameras) {
        delays.Remove(turret);
    }
    for (const Entity turret : *live) {
        SetCameraOn(turretCameras.Get(turret), false);
        world.GetStash<CameraTransition>().Remove(turret);
    }
}

void TurretCameraTransitionSystem::OnAwake() {
    live = &World()->Filter().With<CameraTransition>().With<TurretCamera>().With<Ecs::Common::TransformComponent>().Build();
}

void TurretCameraTransitionSystem::OnUpdate(float deltaTime) {
    if (live->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& transitions = world.GetStash<CameraTransition>();
    auto& cameras = world.GetStash<TurretCamera>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    for (const Entity turret : *live) {
        const auto* transform = transforms.Get(turret).Transform();
        if (transform == nullptr) {
            continue;
        }
        const TurretCamera& camera = cameras.Get(turret);
        const TurretCameraSettings& settings = camera.cameraSettings;
        CameraTransition& move = transitions.Get(turret);
        const Vector3 forward = transform->Forward();
        // Top is the fallback, for example when facing -Z. A dot product above 0.5 means within 60
        // degrees of the axis, so two tests can both hold and their order decides: a forward of
        // (0.8, 0, 0.6) takes bottomPos because Z is tested before X.
        Vector2 wanted = settings.topPos;
        if (Vector3::Dot(forward, {0, 0, 1}) > 0.5f) {
            wanted = settings.bottomPos;
        } else if (Vector3::Dot(forward, {1, 0, 0}) > 0.5f) {
            wanted = settings.leftPos;
        } else if (Vector3::Dot(forward, {-1, 0, 0}) > 0.5f) {
            wanted = settings.rightPos;
        }
        const bool speedUsable = std::isfinite(settings.velocity) && settings.velocity > 0;
        // A new move starts only when the wanted place differs from the current target by more
        // than rounding. It begins at the present framing, so a turn in mid-move goes on without a
        // jump. From (0.5, 0.5) to (0.5, 0.8) at a velocity of 0.6 the duration is 0.3 / 0.6 = 0.5
        // s.
        if ((wanted - move.targetPosition).SqrMagnitude() >= 9.9999994e-11f) {
            const Vector2 current = CurrentFraming(camera);
            move.targetPosition = wanted;
            move.startPosition = current;
            move.timeProgress = 0;
            move.duration = speedUsable ? Vector2::Distance(current, wanted) / settings.velocity : 0;
        }
        if (!speedUsable) {
            // insert reports true just for an id not yet in the set, which keeps this per-frame
            // path from logging again.
            if (loggedSpeeds.insert(turret.Id()).second) {
                Kestrel::Engine::Debug::LogWarning(fmt::format(
                    "Turret camera: a framing speed of {} cannot move the framing; it is put in place at once",
                    settings.velocity));
            }
            SetFraming(camera, move.targetPosition);
            continue;
        }
        // A usable speed still gives a duration of 0 when the framing already stood on the target
        // as the move was set up.
        if (move.duration <= 0) {
            SetFraming(camera, move.targetPosition);
            continue;
        }
        if (move.Progress() < 1) {
            move.timeProgress += deltaTime;
            // The clamp keeps a curve that overshoots from carrying the framing past either end.
            // Once Progress() reaches 1 the framing is no longer written until the heading asks
            // for another place.
            const float eased = std::clamp(settings.moveCurve.Evaluate(move.Progress()), 0.0f, 1.0f);
            SetFraming(camera, move.startPosition + (move.targetPosition - move.startPosition) * eased);
        }
    }
}

}  // namespace Cobbleton::Combat
