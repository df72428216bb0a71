#pragma once

#include <memory>
#include <string>

#include "combat/skills/SkillComponents.h"
#include "combat/skills/SkillRequests.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Units {
class UnitAnimator;
}
namespace Cobbleton::Ecs::Common {
struct TransformComponent;
}

namespace Cobbleton::Combat {

struct AttackFillVisual;

// What every skill kind shares: the cooldown, the readiness test behind it, and the cast start
// that plays the clip, records the process and shows the telegraph.
class BaseSkill : public ISkill, public std::enable_shared_from_this<BaseSkill> {
public:
    explicit BaseSkill(const SkillCreationData& data);

    const std::string& Id() const override { return id; }
    bool IsReady() const override { return isReady; }
    bool IsCasting() const override { return isCasting; }
    int Priority() const override { return priority; }

    // A new skill waits its full cooldown unless it should be ready at once.
    void OnAdd(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void OnTimerTick(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, float deltaTime) override;
    // The kind's test runs only once the cooldown has passed.
    void UpdateStatus(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit, float deltaTime) override;
    void OnRemove(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    bool TryStartCastingEffect(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    void InvokeEffect(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;
    bool RefreshReadiness(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) override;

    // The telegraph's spread in degrees.
    virtual float DamageSpreadRadius() const { return 180; }

    float Cooldown() const { return cooldown; }
    float Timer() const { return timer; }
    float InvokeEffectTiming() const { return invokeEffectTiming; }

protected:
    virtual void InvokeEffectInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual bool TryCastInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual bool IsReadyInternal(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) = 0;
    virtual float GetCastMaxDistance(Kestrel::Ecs::Entity unit) = 0;
    // Null when the origin has no transform (the telegraph is then left out).
    virtual const Ecs::Common::TransformComponent* GetCastOrigin(Kestrel::Ecs::Entity unit);

    std::string id;
    int priority = 0;
    float cooldown = 0;
    float skillClipDuration = 0;
    float skillClipSpeedMultiplier = 1;
    // Seconds after the cast start.
    float invokeEffectTiming = 0;
    SkillSlot skillSlot = SkillSlot::Skill1;
    std::shared_ptr<AttackFillDrawer> drawerTemplate;
    bool shouldReadyOnStart = false;

    float timer = 0;
    bool isReady = false;
    bool isCasting = false;
    Kestrel::Ecs::Stash<Units::UnitAnimator>* animators = nullptr;
    Kestrel::Ecs::Stash<Ecs::Common::TransformComponent>* transforms = nullptr;
};

}  // namespace Cobbleton::Combat
