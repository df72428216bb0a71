#include "quests/hints/IHintService.h"

namespace Cobbleton::Quest {

Kestrel::Task<void> InertHintService::Show(std::vector<ShowMeTarget>, Kestrel::CancellationToken) {
    co_return;
}

}  // namespace Cobbleton::Quest
