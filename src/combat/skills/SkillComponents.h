#pragma once

#include <memory>
#include <vector>

namespace Cobbleton::Combat {

// A runtime skill of a unit (the least the state machine reads).
class ISkill {
public:
    virtual ~ISkill() = default;
    virtual bool IsReady() const = 0;
};

// A unit's skills, highest priority first.
struct SkillsComponent {
    std::vector<std::shared_ptr<ISkill>> skillsByPriority;
};

// The state machine lets the unit use its skills.
struct AllowSkillUsageFlag {};
// A skill's cast has been started.
struct InvokedSkillFlag {};
// The unit has used a skill in the current permission.
struct UsedSkillFlag {};

}  // namespace Cobbleton::Combat
