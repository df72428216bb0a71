#pragma once

#include <optional>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/ecs/Entity.h"
#include "quests/hints/ShowMeTarget.h"
#include "quests/hints/WorldTarget.h"

namespace Cobbleton::Quest::Conditions {
class IConditionData;
}

namespace Cobbleton::Quest {

// Finds the world entities a hint can point at, and the one nearest to the player.
class IHintFactory {
public:
    virtual ~IHintFactory() = default;
    // The nearest show-me target when any has entities, else the nearest condition target, else none.
    virtual Kestrel::Task<std::optional<WorldTarget>> Create(const Conditions::IConditionData& conditionData,
                                                             const std::vector<ShowMeTarget>* showMeTargets,
                                                             Kestrel::CancellationToken token) = 0;
    // The nearest show-me target; fails when there is none.
    virtual Kestrel::Task<WorldTarget> Create(const std::vector<ShowMeTarget>& showMeTargets,
                                              Kestrel::CancellationToken token) = 0;
    // Throws for a condition kind that has no world targets.
    virtual std::vector<Kestrel::Ecs::Entity> GetConditionTargetEntities(
        const Conditions::IConditionData& conditionData, bool shouldIncludeInactive) = 0;
    // One list per show-me target, in their order, inactive entities included.
    virtual std::vector<std::vector<Kestrel::Ecs::Entity>> GetOverrideTargetEntities(
        const std::vector<ShowMeTarget>& showMeTargets) = 0;
};

}  // namespace Cobbleton::Quest
