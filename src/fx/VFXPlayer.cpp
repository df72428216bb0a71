#include "fx/VFXPlayer.h"

#include <vector>

#include "platform/async/FrameWaits.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scenes/Template.h"

namespace Cobbleton::Fx {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::ParticleSystem;
using Kestrel::Engine::Ref;

namespace {

bool AnyAlive(const std::vector<Ref<ParticleSystem>>& systems) {
    for (const Ref<ParticleSystem>& system : systems) {
        if (ParticleSystem* held = system.Get(); held != nullptr && held->IsAlive(false)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void VFXPlayer::PlayVfx(GameObject& vfx, Kestrel::Engine::Transform& root, float simulationSpeed,
                        Kestrel::CancellationToken token) {
    GameObject& copy = Kestrel::Engine::Instantiate(vfx, &root);
    Start(copy, simulationSpeed, std::move(token));
}

void VFXPlayer::PlayVfx(GameObject& vfx, Kestrel::Engine::Vector3 position, float simulationSpeed,
                        Kestrel::CancellationToken token) {
    PlayVfx(vfx, position, vfx.GetTransform().Rotation(), simulationSpeed, std::move(token));
}

void VFXPlayer::PlayVfx(GameObject& vfx, Kestrel::Engine::Vector3 position,
                        Kestrel::Engine::Quaternion rotation, float simulationSpeed,
                        Kestrel::CancellationToken token) {
    GameObject& copy = Kestrel::Engine::Instantiate(vfx, position, rotation);
    Start(copy, simulationSpeed, std::move(token));
}

void VFXPlayer::Start(GameObject& copy, float simulationSpeed, Kestrel::CancellationToken token) {
    std::vector<ParticleSystem*> systems;
    copy.GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* system : systems) {
        system->Main().simulationSpeed = simulationSpeed;
        system->Play(false);
    }
    RunAsync(Ref<GameObject>(&copy), std::move(token)).Forget();
}

Kestrel::Task<void> VFXPlayer::RunAsync(Ref<GameObject> copy, Kestrel::CancellationToken token) {
    std::vector<Ref<ParticleSystem>> systems;
    if (GameObject* object = copy.Get()) {
        for (ParticleSystem* system : object->GetComponentsInChildren<ParticleSystem>(true)) {
            systems.emplace_back(system);
        }
    }
    if (copy.Get() != nullptr && AnyAlive(systems)) {
        auto done = [copy, &systems] { return copy.Get() == nullptr || !AnyAlive(systems); };
        auto wait = Kestrel::WaitUntil(done, token).SuppressCancellation();
        co_await wait;
    }
    if (GameObject* object = copy.Get()) {
        Kestrel::Engine::Object::Destroy(object);
    }
}

}  // namespace Cobbleton::Fx
