/*
 * Plays effects on pooled copies of their templates and sees that each copy goes back. Plain
 * particle templates go through Replay and ReturnWhenDead, where the player itself watches for the
 * end. VFX templates go through PlayCustomizable, which restarts the systems and leaves the return
 * to the instance's own DisposeWhenFinished. Both paths use ApplySimulationSpeed, which takes
 * durations from the template because a copy keeps its changed settings between plays.
 */
#include "fx/VFXPlayer.h"

#include <utility>
#include <vector>

#include "fx/VFX.h"
#include "fx/pools/VFXPools.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"

namespace Cobbleton::Fx {

using Kestrel::CancellationToken;
using Kestrel::Task;
using Kestrel::Engine::ParticleSystem;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Ref;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;

namespace {

// The system's own flag is asked first, so the hierarchy is searched only when that flag is off.
// Inactive children count too.
bool AnyLoops(const ParticleSystem& instance) {
    if (instance.Main().loop) {
        return true;
    }
    for (ParticleSystem* system : instance.GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        if (system->Main().loop) {
            return true;
        }
    }
    return false;
}

// Waits, once a frame, while the instance lives and has particles; then gives it back unless it was
// destroyed meanwhile.
Task<void> WaitAndReturn(std::shared_ptr<ParticleSystemPoolManager> pools, ParticleSystem* prefab,
                         std::shared_ptr<ParticleSystem> instance, CancellationToken token) {
    // The shared pointer keeps the C++ object alive but does not tell whether the engine has
    // destroyed it; the Ref does, by giving null.
    const Ref<ParticleSystem> watched(instance.get());
    auto alive = [watched] {
        ParticleSystem* system = watched.Get();
        return system != nullptr && system->IsAlive(true);
    };
    // Kept in a local: g++ 12 mishandles temporaries with captures inside a co_await.
    auto wait = Kestrel::WaitWhile(alive, token).SuppressCancellation();
    co_await wait;
    // Reached after cancellation too, so cancelling the token sends a living copy back early. A
    // destroyed one must not enter the pool again.
    if (watched.Get() != nullptr) {
        pools->ReturnElement(instance, prefab);
    }
}

}  // namespace

VFXPlayer::VFXPlayer(std::shared_ptr<VFXPoolManager> customizableVfxPoolManager,
                     std::shared_ptr<ParticleSystemPoolManager> vfxPoolManager,
                     std::shared_ptr<Kestrel::Di::Instantiator> instantiator)
    : customizableVfxPoolManager(std::move(customizableVfxPoolManager)), vfxPoolManager(std::move(vfxPoolManager)) {
    Kestrel::Di::MemoryPoolSettings settings;
    // The parameters have the members' names and were moved from above, so this-> is needed to
    // test the stored pointer.
    if (!this->customizableVfxPoolManager) {
        settings.InitialSize = 1;
        settings.MaxSize = 2;
        this->customizableVfxPoolManager = std::make_shared<VFXPoolManager>(instantiator, settings, nullptr);
    }
    if (!this->vfxPoolManager) {
        // Both sizes are set again, so nothing of the first pool's settings carries over.
        settings.InitialSize = 5;
        settings.MaxSize = 15;
        this->vfxPoolManager = std::make_shared<ParticleSystemPoolManager>(instantiator, settings, nullptr);
    }
}

// With a template duration of 6, speed 2 gives 3. Playing the same copy next at speed 3 gives 6 /
// 3 = 2, where dividing its own value would give 1. At speed 0 the duration stays 6, which avoids
// a division by zero. The withChildren flag reaches only Stop and Play: speed and duration are
// written to this one system.
void VFXPlayer::ApplySimulationSpeed(ParticleSystem& instance, const ParticleSystem& prefab, float simulationSpeed,
                                     bool withChildren) {
    instance.Stop(withChildren, Kestrel::Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    instance.Main().simulationSpeed = simulationSpeed;
    // From the template's duration: a reused instance does not divide its own again.
    instance.Main().duration = simulationSpeed != 0 ? prefab.Main().duration / simulationSpeed : prefab.Main().duration;
    instance.Play(withChildren);
}

const VFXPlayer::TemplateInfo& VFXPlayer::InfoOf(const ParticleSystem& prefab) {
    // The answer is kept under the template's address, so a loop flag changed on the template
    // after its first play is not noticed.
    const auto known = templates.find(&prefab);
    if (known != templates.end()) {
        return known->second;
    }
    std::vector<ParticleSystem*> systems;
    prefab.GetGameObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    // The list includes the template's own system, so a size of 1 means no children. The returned
    // reference stays valid when later templates are added, as an unordered_map does not move its
    // elements.
    return templates.emplace(&prefab, TemplateInfo{AnyLoops(prefab), systems.size() > 1}).first->second;
}

void VFXPlayer::Replay(ParticleSystem& instance, const ParticleSystem& prefab, float simulationSpeed) {
    // Children are gathered only for a template that has any.
    ApplySimulationSpeed(instance, prefab, simulationSpeed, InfoOf(prefab).hasChildren);
}

Task<void> VFXPlayer::ReturnWhenDead(ParticleSystem* prefab, std::shared_ptr<ParticleSystem> instance,
                                     CancellationToken token) {
    // A copy loops as its template does (a looping copy under a root is told apart by its own flag).
    const bool loops = instance->Main().loop || InfoOf(*prefab).loops;
    // Moves the instance away, which is why its loop flag is read above.
    Task<void> wait = WaitAndReturn(vfxPoolManager, prefab, std::move(instance), std::move(token));
    // A looping effect might never die, and a caller awaiting it would hang. It gets a finished
    // task instead, while the detached wait still returns the copy on cancellation or death.
    if (loops) {
        wait.Forget();
        return Task<void>::CompletedTask();
    }
    return wait;
}

Task<void> VFXPlayer::PlayVfx(ParticleSystem* vfx, Vector3 position, Quaternion rotation, float simulationSpeed,
                              CancellationToken token) {
    if (vfx == nullptr) {
        return Task<void>::CompletedTask();
    }
    std::shared_ptr<ParticleSystem> instance = vfxPoolManager->GetElement(vfx);
    // Detached before it is placed, so the effect stays at the given position and follows no
    // object.
    instance->GetTransform().SetParent(nullptr, false);
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    Replay(*instance, *vfx, simulationSpeed);
    return ReturnWhenDead(vfx, std::move(instance), std::move(token));
}

Task<ParticleSystem*> VFXPlayer::PlayVfx(ParticleSystem* vfx, Transform& root, bool loop, float simulationSpeed,
                                         CancellationToken token) {
    if (vfx == nullptr) {
        return Task<ParticleSystem*>::FromResult(static_cast<ParticleSystem*>(nullptr));
    }
    std::shared_ptr<ParticleSystem> instance = vfxPoolManager->GetElement(vfx);
    instance->GetTransform().SetParent(&root, false);
    // The flag is set on the copy and its children before Replay starts them, whatever the
    // template says. ReturnWhenDead later reads it from the copy.
    instance->Main().loop = loop;
    instance->GetGameObject().GetComponentsInChildren<ParticleSystem>(children, true);
    for (ParticleSystem* child : children) {
        child->Main().loop = loop;
    }
    // Drops the pointers but keeps the capacity, so the next play can fill the vector without
    // allocating.
    children.clear();
    // Taken before the instance is moved below. The caller gets it at once and does not own it:
    // the copy returns to its pool when it dies or the token is cancelled.
    ParticleSystem* playing = instance.get();
    Replay(*instance, *vfx, simulationSpeed);
    ReturnWhenDead(vfx, std::move(instance), std::move(token)).Forget();
    return Task<ParticleSystem*>::FromResult(playing);
}

Task<void> VFXPlayer::PlayVfx(ParticleSystem* vfx, Transform& transform, float simulationSpeed,
                              CancellationToken token) {
    if (vfx == nullptr) {
        return Task<void>::CompletedTask();
    }
    std::shared_ptr<ParticleSystem> instance = vfxPoolManager->GetElement(vfx);
    instance->GetTransform().SetParent(nullptr, false);
    // Position and rotation are read once, so the effect does not follow the transform afterwards.
    instance->GetTransform().SetPositionAndRotation(transform.Position(), transform.Rotation());
    Replay(*instance, *vfx, simulationSpeed);
    return ReturnWhenDead(vfx, std::move(instance), std::move(token));
}

void VFXPlayer::PlayVfx(VFX* vfx, Transform& root, float simulationSpeed, CancellationToken token) {
    // The zero offset also overwrites a local position that an earlier play may have left on the
    // copy.
    PlayVfx(vfx, root, Vector3{}, simulationSpeed, std::move(token));
}

void VFXPlayer::PlayVfx(VFX* vfx, Transform& root, Vector3 offset, float simulationSpeed, CancellationToken token) {
    if (vfx == nullptr) {
        return;
    }
    std::shared_ptr<VFX> instance = customizableVfxPoolManager->GetElement(vfx);
    instance->GetTransform().SetParent(&root, false);
    // Set after the parent, since the offset is measured from the root.
    instance->GetTransform().SetLocalPosition(offset);
    // The overload returns nothing, so the token is the caller's only means of ending the effect
    // early.
    PlayCustomizable(*vfx, std::move(instance), simulationSpeed, std::move(token)).Forget();
}

void VFXPlayer::PlayVfx(VFX* vfx, Vector3 position, float simulationSpeed, CancellationToken token) {
    PlayVfx(vfx, position, Quaternion::Identity(), simulationSpeed, std::move(token));
}

void VFXPlayer::PlayVfx(VFX* vfx, Vector3 position, Quaternion rotation, float simulationSpeed,
                        CancellationToken token) {
    if (vfx == nullptr) {
        return;
    }
    std::shared_ptr<VFX> instance = customizableVfxPoolManager->GetElement(vfx);
    instance->GetTransform().SetPositionAndRotation(position, rotation);
    PlayCustomizable(*vfx, std::move(instance), simulationSpeed, std::move(token)).Forget();
}

Task<void> VFXPlayer::PlayCustomizable(VFX& prefab, std::shared_ptr<VFX> instance, float simulationSpeed,
                                       CancellationToken token) {
    const auto& systems = instance->ParticleSystems();
    const auto& prefabSystems = prefab.ParticleSystems();
    // Systems are paired by index, which relies on copy and template listing their hierarchies in
    // the same order: system 2 of the copy takes its duration from system 2 of the template.
    for (std::size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem* system = systems[i].Get();
        // The list is gathered once per instance, so a child destroyed since then shows up here as
        // null.
        if (system == nullptr) {
            continue;
        }
        const ParticleSystem* original = i < prefabSystems.size() ? prefabSystems[i].Get() : nullptr;
        // Every system of the effect is in the list: each is replayed on its own.
        ApplySimulationSpeed(*system, original != nullptr ? *original : *system, simulationSpeed, false);
    }
    // Called last, so every system is playing before the wait begins. Otherwise a ParticleStopped
    // effect could be found dead at once and go straight back.
    return instance->DisposeWhenFinished(std::move(token));
}

}  // namespace Cobbleton::Fx
