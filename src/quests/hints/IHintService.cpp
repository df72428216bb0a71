/*
 * Coroutine bodies that await nothing and ignore their arguments, the cancellation token included.
 */
#include "quests/hints/IHintService.h"

namespace Cobbleton::Quest {

Kestrel::Task<bool> InertHintService::TryShow(std::shared_ptr<const Conditions::IConditionData>,
                                              std::optional<std::vector<ShowMeTarget>>, bool, bool,
                                              Kestrel::CancellationToken) {
    onHintShown.Raise();
    co_return false;
}

// Raises nothing, unlike the other two, so a listener of OnHintShown hears nothing from this
// overload.
Kestrel::Task<void> InertHintService::Show(std::vector<ShowMeTarget>, Kestrel::CancellationToken) {
    co_return;
}

Kestrel::Task<void> InertHintService::Show(WorldTarget, Kestrel::CancellationToken) {
    onHintShown.Raise();
    co_return;
}

}  // namespace Cobbleton::Quest
