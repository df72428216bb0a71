#pragma once

#include <memory>
#include <vector>

#include "debug/IDebugCommand.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel::Console {
class DebugConsole;
}

namespace Cobbleton::Cheats {

// Registers the container's commands with the console when the container starts and takes them
// out again when it is disposed. Without a console (none bound above) it registers nothing.
class DebugCommandService final : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Console::DebugConsole>,
                                             std::vector<std::shared_ptr<IDebugCommand>>>;
    DebugCommandService(std::shared_ptr<Kestrel::Console::DebugConsole> console,
                        std::vector<std::shared_ptr<IDebugCommand>> commands);

    void Initialize() override;
    void Dispose() override;

    const std::vector<std::shared_ptr<IDebugCommand>>& Commands() const { return commands; }

private:
    std::shared_ptr<Kestrel::Console::DebugConsole> console;
    std::vector<std::shared_ptr<IDebugCommand>> commands;
};

}  // namespace Cobbleton::Cheats
