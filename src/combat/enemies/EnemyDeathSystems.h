#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::Fx {
class IVFXPlayer;
}
namespace Cobbleton::Quest {
class QuestEventHandler;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Combat {

// What the explosion and the death animation share: the unit's effect under a key, else under its
// default key, looked up in its `EffectsComponent` and played with the system's token.
class EnemyDeathEffectSystem : public Ecs::Systems::SimpleUpdateSystem<> {
protected:
    enum class Placement {
        AtPosition,      // at the unit's position
        AtAnchorOrPose,  // rooted at the effect's anchor, else at the unit's position and rotation
    };

    EnemyDeathEffectSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken token);

    // Sets `key_` to `prefix` + `sourceId`, or to `fallback` when the id is empty and `emptyIdIsDefault`.
    void BuildKey(const char* prefix, const std::string& sourceId, const char* fallback, bool emptyIdIsDefault);
    // Plays `key_`, else `fallback`; false when the unit has neither effect.
    bool PlayKeyOrFallback(Kestrel::Ecs::Entity unit, const char* fallback, Placement placement);

    std::string key_;

private:
    bool TryPlay(Kestrel::Ecs::Entity unit, std::string_view key, Placement placement);

    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    Kestrel::CancellationToken token_;
};

// An explosive death leaves no corpse and plays "explosion_death_<source>" or
// "explosion_death_default" at the unit; with neither it logs the first key and goes on.
class EnemyExplosionSystem final : public EnemyDeathEffectSystem {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Fx::IVFXPlayer>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    EnemyExplosionSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* corpses_ = nullptr;
    Kestrel::Ecs::Filter* effects_ = nullptr;
};

// A non-explosive enemy death: the death animation, the death objects and the effect
// "death_<source>", falling back to "death_default" ("death_lucky_default" for a lucky one).
class EnemyDeathAnimationSystem final : public EnemyDeathEffectSystem {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Fx::IVFXPlayer>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    EnemyDeathAnimationSystem(std::shared_ptr<Fx::IVFXPlayer> vfx, Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// Every dying enemy: the quest event, the drop of its level (falling back to lower levels), the
// analytics event, then dead and decaying.
class EnemyDeathSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::QuestEventHandler>,
                                             Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    EnemyDeathSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                     std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Quest::QuestEventHandler> questEvents_;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics_;
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

// The living count: each dying tenant lowers its spawn point's count once; at 0 the spawn point
// stops waiting for its wave to die.
class EnemyRespawnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Combat
