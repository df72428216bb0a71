#pragma once

#include <optional>
#include <vector>

#include "quests/hints/ShowMeTarget.h"
#include "ui/routing/RouterData.h"

namespace Cobbleton::Hints {

// A quest condition that can route the UI to where it is met.
class IUiConditionData {
public:
    virtual ~IUiConditionData() = default;
    // None when the condition has no address from here; showMeTargets may be absent.
    virtual std::optional<Ui::RouterDataBuilder> GetLocationAddress(
        bool isHome, const std::vector<Quest::ShowMeTarget>* showMeTargets) const = 0;
};

}  // namespace Cobbleton::Hints
