#include "world/common/GameObjectActivationSystem.h"

#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ecs::Common {

void GameObjectActivationSystem::Process(Kestrel::Ecs::Entity entity, GameObjectActivationRequest& request,
                                         float) {
    // A destroyed object must not keep its request (and the error) alive frame after frame.
    if (Kestrel::Engine::GameObject* gameObject = request.gameObject.Get()) {
        gameObject->SetActive(request.isActive);
    }
    Extensions::MarkToRemove(entity);
}

}  // namespace Cobbleton::Ecs::Common
