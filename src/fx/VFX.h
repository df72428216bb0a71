#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class ParticleSystem;
}

namespace Cobbleton::Fx {

// When a played effect is given back.
enum class DestroyType {
    None = 0,             // when cancelled
    TimeScaled = 1,       // after `time` seconds of game time
    TimeUnscaled = 2,     // after `time` seconds of unscaled frame time
    ParticleStopped = 3,  // when `particles` is no longer alive
};

}  // namespace Cobbleton::Fx

template <>
struct Kestrel::Engine::EnumNames<Cobbleton::Fx::DestroyType> {
    static constexpr std::array<std::pair<Cobbleton::Fx::DestroyType, std::string_view>, 4> values{{
        {Cobbleton::Fx::DestroyType::None, "None"},
        {Cobbleton::Fx::DestroyType::TimeScaled, "TimeScaled"},
        {Cobbleton::Fx::DestroyType::TimeUnscaled, "TimeUnscaled"},
        {Cobbleton::Fx::DestroyType::ParticleStopped, "ParticleStopped"},
    }};
};

namespace Cobbleton::Fx {

// A customizable effect template (and its instances): decides by its destroy type when an instance
// goes back to the pool it came from; an instance no pool owns is hidden instead.
class VFX final : public Kestrel::Engine::Component,
                  public Kestrel::Di::IPoolable<Kestrel::Di::IMemoryPool*>,
                  public Kestrel::IDisposable {
public:
    // "destroyType", "time", "particles".
    static void DeclareFields(Kestrel::Engine::FieldList<VFX>& fields);

    bool ShouldShowTime() const {
        return destroyType == DestroyType::TimeScaled || destroyType == DestroyType::TimeUnscaled;
    }

    // Every particle system of the effect's hierarchy, inactive ones included (gathered once).
    const std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>>& ParticleSystems();

    // Waits by the destroy type, then gives the instance back. A new call ends the wait in progress
    // without giving the instance back. Fails for a destroy type outside the list.
    Kestrel::Task<void> DisposeWhenFinished(Kestrel::CancellationToken token);
    // Ends the wait in progress at once (the instance then goes back).
    void Cancel();
    // Back into its pool; without one, its object is deactivated.
    void Dispose() override;

    void OnSpawned(Kestrel::Di::IMemoryPool* pool) override;
    void OnDespawned() override;

    Kestrel::Di::IMemoryPool* MemoryPool() const { return memoryPool; }

    DestroyType destroyType = DestroyType::None;
    float time = 1;
    Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem> particles;

private:
    void Awake() override;
    void OnDestroy() override;

    Kestrel::Di::IMemoryPool* memoryPool = nullptr;
    // Counts the waits begun, so that a superseded wait knows it may not give the instance back.
    unsigned waitGeneration = 0;
    std::optional<Kestrel::CancellationTokenSource> cts;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::ParticleSystem>> particleSystems;
    bool particleSystemsGathered = false;
};

}  // namespace Cobbleton::Fx
