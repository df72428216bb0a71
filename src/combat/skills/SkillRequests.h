#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

class AttackFillDrawer;
class BaseSkill;

// Which of the unit's skill animations a cast plays.
enum class SkillSlot : int { Skill1 = 0, Skill2 = 1, Skill3 = 2 };

// The prepared definition of one skill, shared by every unit granted it; each kind creates its
// runtime skill from it.
class SkillCreationData {
public:
    SkillCreationData() = default;
    SkillCreationData(std::string id, int priority, float cooldown, float skillClipDuration,
                      float skillClipSpeedMultiplier, float invokeEffectTiming, SkillSlot skillSlot,
                      std::shared_ptr<AttackFillDrawer> drawerTemplate)
        : id(std::move(id)),
          priority(priority),
          cooldown(cooldown),
          skillClipDuration(skillClipDuration),
          skillClipSpeedMultiplier(skillClipSpeedMultiplier),
          invokeEffectTiming(invokeEffectTiming),
          skillSlot(skillSlot),
          drawerTemplate(std::move(drawerTemplate)) {}
    virtual ~SkillCreationData() = default;

    virtual std::shared_ptr<BaseSkill> Create() = 0;

    std::string id;
    int priority = 0;
    float cooldown = 0;
    // Seconds the cast clip plays, and the animator speed that makes it so.
    float skillClipDuration = 0;
    float skillClipSpeedMultiplier = 1;
    // Normalized 0..1 of the clip.
    float invokeEffectTiming = 0;
    SkillSlot skillSlot = SkillSlot::Skill1;
    std::shared_ptr<AttackFillDrawer> drawerTemplate;
    // A granted skill starts with its cooldown elapsed.
    bool ShouldReadyOnStart = false;
};

using SkillCreationList = std::vector<std::shared_ptr<SkillCreationData>>;

// One-frame request entity: grant the unit the skills.
struct AddSkillsRequest {
    Kestrel::Ecs::Entity entity;
    SkillCreationList allowedSkills;
};

// One-frame request entity: take the skills from the unit (matched by id).
struct RemoveSkillsRequest {
    Kestrel::Ecs::Entity entity;
    SkillCreationList skills;
};

}  // namespace Cobbleton::Combat
