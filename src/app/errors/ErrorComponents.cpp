/*
 * Registers two component types with the engine, each under a string equal to its class name;
 * renaming a class leaves that string unchanged.
 */
#include "app/errors/ErrorComponents.h"

#include "app/errors/ConnectionErrorWindow.h"
#include "app/errors/GameSubSystems.h"
#include "platform/engine/injection/RegisterComponent.h"

namespace Cobbleton::App {

void RegisterErrorComponents() {
    Kestrel::Engine::RegisterComponent<GameSubSystems>("GameSubSystems");
    Kestrel::Engine::RegisterComponent<ConnectionErrorWindow>("ConnectionErrorWindow");
}

}  // namespace Cobbleton::App
