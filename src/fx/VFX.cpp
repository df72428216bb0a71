/*
 * Runs the life of one effect instance from spawn to return. OnSpawned stores the pool,
 * DisposeWhenFinished waits by the destroy type, and Dispose hands the instance back or hides it.
 * The wait, Cancel and OnDespawned share cts and memoryPool, and each may run as a result of
 * another, so the order in which they clear these fields matters. A generation number keeps an
 * outdated wait from returning an instance that is in use again.
 */
#include "fx/VFX.h"

#include <chrono>
#include <string>

#include "platform/async/FrameWaits.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"

namespace Cobbleton::Fx {

using Kestrel::CancellationToken;
using Kestrel::CancellationTokenSource;
using Kestrel::Engine::ParticleSystem;
using Kestrel::Engine::Ref;

void VFX::DeclareFields(Kestrel::Engine::FieldList<VFX>& fields) {
    fields.Add("destroyType", &VFX::destroyType).Add("time", &VFX::time).Add("particles", &VFX::particles);
}

void VFX::Awake() { ParticleSystems(); }

void VFX::OnDestroy() {
    if (cts) {
        cts->Dispose();
        cts.reset();
    }
}

const std::vector<Ref<ParticleSystem>>& VFX::ParticleSystems() {
    // A flag is used, not a test for an empty list, so an effect without particle systems is not
    // searched again on each call.
    if (!particleSystemsGathered) {
        particleSystemsGathered = true;
        for (ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
            particleSystems.emplace_back(system);
        }
    }
    return particleSystems;
}

Kestrel::Task<void> VFX::DisposeWhenFinished(CancellationToken token) {
    // Checked before the generation changes, so a bad type leaves a wait in progress untouched.
    if (destroyType != DestroyType::None && destroyType != DestroyType::TimeScaled &&
        destroyType != DestroyType::TimeUnscaled && destroyType != DestroyType::ParticleStopped) {
        throw Kestrel::ArgumentOutOfRangeException("destroyType: " + std::to_string(static_cast<int>(destroyType)));
    }
    // A wait still running ends here without giving the instance back: the new one decides.
    const unsigned generation = ++waitGeneration;
    // The counter has already moved on when the old wait is cancelled. If that wait held
    // generation 1, it now finds 2 and leaves without calling Dispose.
    if (cts) {
        cts->Cancel();
    }
    const CancellationToken destroyToken = Kestrel::Engine::GetCancellationTokenOnDestroy(*this);
    cts.emplace(token.CanBeCanceled() ? CancellationTokenSource::CreateLinkedTokenSource(destroyToken, token)
                                      : CancellationTokenSource::CreateLinkedTokenSource(destroyToken));
    const CancellationToken waitToken = cts->Token();
    const Ref<VFX> self(this);

    // Each wait is kept in a local: g++ 12 mishandles temporaries with captures inside a co_await.
    switch (destroyType) {
        case DestroyType::None: {
            // The condition is never true, so only the token can end this wait.
            auto wait = Kestrel::WaitUntil([] { return false; }, waitToken).SuppressCancellation();
            co_await wait;
            break;
        }
        case DestroyType::TimeScaled: {
            auto wait = Kestrel::Delay(std::chrono::duration<float>(time), Kestrel::DelayType::DeltaTime, waitToken)
                            .SuppressCancellation();
            co_await wait;
            break;
        }
        case DestroyType::TimeUnscaled: {
            auto wait =
                Kestrel::Delay(std::chrono::duration<float>(time), Kestrel::DelayType::UnscaledDeltaTime, waitToken)
                    .SuppressCancellation();
            co_await wait;
            break;
        }
        case DestroyType::ParticleStopped: {
            const Ref<ParticleSystem> watched = particles;
            // With no system set, or once it is destroyed, this is false and the wait ends, so the
            // instance does not stay out forever.
            auto alive = [watched] {
                ParticleSystem* system = watched.Get();
                return system != nullptr && system->IsAlive(true);
            };
            auto wait = Kestrel::WaitWhile(alive, waitToken).SuppressCancellation();
            co_await wait;
            break;
        }
    }

    VFX* alive = self.Get();
    // The component may have been destroyed during the wait, so it is reached through self and not
    // through this.
    if (alive == nullptr || destroyToken.IsCancellationRequested() || alive->waitGeneration != generation) {
        co_return;
    }
    alive->Dispose();
}

void VFX::Cancel() {
    if (cts) {
        // Moved out first: the wait it ends may start another one on this instance.
        CancellationTokenSource ended = std::move(*cts);
        cts.reset();
        ended.Cancel();
        ended.Dispose();
    }
}

void VFX::Dispose() {
    if (!Kestrel::Engine::Application::IsPlaying()) {
        return;
    }
    // With no pool stored the cast gives null, and the object is hidden below.
    if (auto* pool = dynamic_cast<Kestrel::Di::IDespawnableMemoryPool<VFX>*>(memoryPool)) {
        pool->Despawn(std::static_pointer_cast<VFX>(shared_from_this()));
        return;
    }
    GetGameObject().SetActive(false);
}

void VFX::OnSpawned(Kestrel::Di::IMemoryPool* pool) { memoryPool = pool; }

void VFX::OnDespawned() {
    // Cleared before Cancel: a wait that Cancel resumes may call Dispose, which must not find the
    // pool and despawn the instance a second time.
    memoryPool = nullptr;
    Cancel();
}

}  // namespace Cobbleton::Fx
