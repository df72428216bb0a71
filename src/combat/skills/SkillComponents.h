#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Combat {

// A runtime skill of a unit: its cooldown, readiness and cast.
class ISkill {
public:
    virtual ~ISkill() = default;
    virtual const std::string& Id() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsCasting() const = 0;
    virtual int Priority() const = 0;
    virtual void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual void OnTimerTick(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, float deltaTime) = 0;
    virtual void UpdateStatus(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, float deltaTime) = 0;
    virtual void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual bool TryStartCastingEffect(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual void InvokeEffect(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    // Tests the kind's readiness again now (its target may have died or left since the last
    // status pass); a failed test clears IsReady. True when still ready.
    virtual bool RefreshReadiness(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
};

// A unit's skills, highest priority first (equal priorities in the order they were added).
struct SkillsComponent {
    std::vector<std::shared_ptr<ISkill>> skillsByPriority;
};

// The state machine lets the unit use its skills.
struct AllowSkillUsageFlag {};
// A cast is running.
struct CastedSkillFlag {};
// The running or last cast has invoked its effect.
struct InvokedSkillFlag {};
// The last cast finished; no new one starts until the state machine blocks and allows again.
struct UsedSkillFlag {};

// The running cast: seconds since its start, its length and the moment of its effect.
struct SkillProcess {
    float time01 = 0;
    std::shared_ptr<ISkill> skill;
    float duration = 0;
    float invokeEffectTiming = 0;
};

// One frame (cleanup phase): the caster died during its cast.
struct SkillInterruptedFrame {};

// The cast origin frozen at the start of a melee or area cast, read at its effect.
struct CastSkillData {
    Kestrel::Engine::Vector3 forward;
    Kestrel::Engine::Vector3 position;
    Kestrel::Engine::Quaternion rotation;
};

}  // namespace Cobbleton::Combat
