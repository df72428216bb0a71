#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stages/records/StageEntry.h"
#include "world/actions/IAction.h"
#include "world/conditions/IConditionSpecification.h"

namespace Cobbleton::Content {
class ComicsAwaiter;
}
namespace Kestrel::Engine {
class Sprite;
}

namespace Cobbleton::Stages {

// What every teleport of one model shares, built once per model.
struct TeleportTemplate {
    std::string id;
    std::shared_ptr<Kestrel::Engine::Sprite> icon;  // the destination stage's icon
    StageEntry destination;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> activeConditions;
    // Exactly one UnlockAction.
    std::vector<std::shared_ptr<Ecs::Actions::IAction>> unlockActions;
    std::shared_ptr<Content::ComicsAwaiter> comicsAwaiter;  // or none
    bool shouldShowConfirmationWindow = false;
};

}  // namespace Cobbleton::Stages
