#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "quests/hints/ShowMeTarget.h"
#include "quests/hints/WorldTarget.h"

namespace Cobbleton::Quest::Conditions {
class IConditionData;
}

namespace Cobbleton::Quest {

// Hints that lead the player to what a quest asks for: a route through the UI for a condition with
// a UI address, else a camera flight and an arrow over the nearest world target.
class IHintService {
public:
    virtual ~IHintService() = default;
    // Raised after a world hint was shown or found missing (not after a UI route).
    virtual Kestrel::Event<>& OnHintShown() = 0;
    // Waits while hints are locked. True when a route ran or a world hint was shown, false when no
    // world target was found (the not-found popup then shows when asked for). showMeTargets may be
    // absent.
    virtual Kestrel::Task<bool> TryShow(std::shared_ptr<const Conditions::IConditionData> conditionData,
                                        std::optional<std::vector<ShowMeTarget>> showMeTargets,
                                        bool shouldShowNotFoundMessage, bool isPermanent,
                                        Kestrel::CancellationToken token) = 0;
    // Highlights the nearest show-me target; fails when none exists. Does not wait for the lock.
    virtual Kestrel::Task<void> Show(std::vector<ShowMeTarget> targets, Kestrel::CancellationToken token) = 0;
    // Highlights the target, then raises OnHintShown.
    virtual Kestrel::Task<void> Show(WorldTarget target, Kestrel::CancellationToken token) = 0;
};

// Stands in on a stage without hints (the home stage): every show completes at once, TryShow finds
// nothing and raises OnHintShown.
class InertHintService final : public IHintService {
public:
    Kestrel::Event<>& OnHintShown() override { return onHintShown; }
    Kestrel::Task<bool> TryShow(std::shared_ptr<const Conditions::IConditionData> conditionData,
                                std::optional<std::vector<ShowMeTarget>> showMeTargets,
                                bool shouldShowNotFoundMessage, bool isPermanent,
                                Kestrel::CancellationToken token) override;
    Kestrel::Task<void> Show(std::vector<ShowMeTarget> targets, Kestrel::CancellationToken token) override;
    Kestrel::Task<void> Show(WorldTarget target, Kestrel::CancellationToken token) override;

private:
    Kestrel::Event<> onHintShown;
};

}  // namespace Cobbleton::Quest
