/*
 * Switches the component's own game object off and on, without counting nested pauses.
 */
#include "app/errors/GameSubSystems.h"

#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::App {

void GameSubSystems::Pause() {
    GetGameObject().SetActive(false);
}

void GameSubSystems::Unpause() {
    GetGameObject().SetActive(true);
}

}  // namespace Cobbleton::App
