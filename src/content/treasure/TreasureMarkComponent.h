#pragma once

namespace Cobbleton::Content {

// A dig place of a treasure (the least the state machine reads).
struct TreasureMarkComponent {};

}  // namespace Cobbleton::Content
