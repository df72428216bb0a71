#pragma once

#include <cstdint>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"

namespace Cobbleton::Content {

// The answer a choice is waited for with (`Any` accepts either) or made with.
enum class ChoiceOption : std::int32_t { Any = 0, Answer1 = 1, Answer2 = 2 };

// On a choice object: its zone visual (may be none) and whether it opened the choice window that
// the player has not left yet.
struct ChoiceObjectViewComponent {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> interactZoneVisual;
    bool isWindowOpened = false;
};

// On a choice object: the player picked this answer.
struct ChoiceObjectActionRequest {
    ChoiceOption choiceOption = ChoiceOption::Any;
};

// One-frame (cleanup) on a choice object answered this frame.
struct ChoiceDoneFrame {
    ChoiceOption choiceOption = ChoiceOption::Any;
};

}  // namespace Cobbleton::Content
