#pragma once

#include <memory>

#include "platform/ecs/Entity.h"

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Quest {

class QuestModel;

// The one holder of the current quest; the target fields belong to the hint system.
struct PermanentHintComponent {
    std::shared_ptr<QuestModel> currentQuest;
    Kestrel::Ecs::Entity currentHintTarget;
    Kestrel::Engine::Transform* targetTransform = nullptr;
};

// On the holder in the frame its quest changed.
struct CurrentQuestChangedFrame {};

}  // namespace Cobbleton::Quest
