#pragma once

namespace Cobbleton::Quest {

// Marks an entity a quest hint may point at. (Its data comes with the hints.)
struct HintTargetComponent {};

}  // namespace Cobbleton::Quest
