#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/localization/LocalizedString.h"

namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Stages {

// The balloon's layouts.
enum class HintType : std::int32_t { Default = 0, JustIcon = 1, SimpleTextAndIcon = 2, Detailed = 3 };

// One frame (cleanup), on the entity a hint is about (it needs a TransformComponent: the request
// nearest to the balloon wins).
struct ShowContextHintFrame {
    HintType type = HintType::Default;
    // Shared with their owners (a condition's hint, a tool hint's marker), so a request raised every
    // frame copies no text.
    std::shared_ptr<const Kestrel::Engine::LocalizedString> message;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    // The second line of a detailed hint.
    std::shared_ptr<const Kestrel::Engine::LocalizedString> caption;
};

}  // namespace Cobbleton::Stages
