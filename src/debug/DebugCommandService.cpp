/*
 * Registers the injected commands with the console on Initialize and takes them off again on
 * Dispose; without a console both leave the commands alone.
 */
#include "debug/DebugCommandService.h"

#include <fmt/format.h>

#include "platform/console/DebugConsole.h"
#include "platform/engine/Debug.h"

namespace Cobbleton::Cheats {

DebugCommandService::DebugCommandService(std::shared_ptr<Kestrel::Console::DebugConsole> console,
                                         std::vector<std::shared_ptr<IDebugCommand>> commands)
    : console(std::move(console)), commands(std::move(commands)) {
    // `this->` is needed: the parameter of the same name has already been moved from.
    Kestrel::Engine::Debug::Log(fmt::format("Debug commands count : {}", this->commands.size()));
}

void DebugCommandService::Initialize() {
    Kestrel::Engine::Debug::Log("Install debug commands");
    if (!console) {
        return;
    }
    for (const auto& command : commands) {
        // The console receives the command by reference, while `commands` shares its ownership.
        console->AddCommand(command->Key(), command->Description(), *command, command->MethodName());
    }
}

void DebugCommandService::Dispose() {
    if (!console) {
        return;
    }
    for (const auto& command : commands) {
        // Removal goes by key, so Key() must return what it returned at registration.
        console->RemoveCommand(command->Key());
    }
}

}  // namespace Cobbleton::Cheats
