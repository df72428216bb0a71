/*
 * Supplies default bodies for the overloads that take a whole game object, so an implementer has
 * to write only the ones for VFX and ParticleSystem.
 */
#include "fx/IVFXPlayer.h"

#include "fx/VFX.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"

namespace Cobbleton::Fx {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::ParticleSystem;

void IVFXPlayer::PlayVfx(GameObject& vfx, Kestrel::Engine::Transform& root, float simulationSpeed,
                         Kestrel::CancellationToken token) {
    // VFX is tried first, so an object carrying both components plays as a customizable effect.
    if (auto* effect = vfx.GetComponent<VFX>()) {
        PlayVfx(effect, root, simulationSpeed, std::move(token));
    } else if (auto* particles = vfx.GetComponent<ParticleSystem>()) {
        // The caller gives no loop choice, so the template's own setting decides. Forget() drops
        // the task, as this overload returns nothing.
        PlayVfx(particles, root, particles->Main().loop, simulationSpeed, std::move(token)).Forget();
    }
}

void IVFXPlayer::PlayVfx(GameObject& vfx, Kestrel::Engine::Vector3 position, float simulationSpeed,
                         Kestrel::CancellationToken token) {
    // Keeps the template's own rotation.
    PlayVfx(vfx, position, vfx.GetTransform().Rotation(), simulationSpeed, std::move(token));
}

void IVFXPlayer::PlayVfx(GameObject& vfx, Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation,
                         float simulationSpeed, Kestrel::CancellationToken token) {
    if (auto* effect = vfx.GetComponent<VFX>()) {
        PlayVfx(effect, position, rotation, simulationSpeed, std::move(token));
    } else if (auto* particles = vfx.GetComponent<ParticleSystem>()) {
        PlayVfx(particles, position, rotation, simulationSpeed, std::move(token)).Forget();
    }
}

}  // namespace Cobbleton::Fx
