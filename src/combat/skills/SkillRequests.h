#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// What a skill is built from when a unit is granted it (the least the modifications write; the
// skills themselves come later). Shared by every unit granted it.
class SkillCreationData {
public:
    virtual ~SkillCreationData() = default;
    // A granted skill starts with its cooldown elapsed.
    bool ShouldReadyOnStart = false;
};

using SkillCreationList = std::vector<std::shared_ptr<SkillCreationData>>;

// One-frame request entity: grant the unit the skills.
struct AddSkillsRequest {
    Kestrel::Ecs::Entity entity;
    SkillCreationList allowedSkills;
};

// One-frame request entity: take the skills from the unit.
struct RemoveSkillsRequest {
    Kestrel::Ecs::Entity entity;
    SkillCreationList skills;
};

}  // namespace Cobbleton::Combat
