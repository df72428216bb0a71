#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Debug.h"

namespace Kestrel {

// The last link of the log chain: hands everything to the engine's handler as it was before the
// chain replaced it (the console).
class DebugLogHandler final : public Engine::ILogHandler, public Di::IInitializable {
public:
    using Interfaces = Di::Types<Engine::ILogHandler, Di::IInitializable>;

    // Over the engine's current handler.
    DebugLogHandler() : DebugLogHandler(Engine::Debug::CurrentHandler()) {}
    explicit DebugLogHandler(std::shared_ptr<Engine::ILogHandler> editorLogHandler)
        : editorLogHandler(std::move(editorLogHandler)) {}

    void LogFormat(Engine::LogType type, std::string_view message) override {
        editorLogHandler->LogFormat(type, message);
    }
    void LogException(std::exception_ptr exception) override {
        editorLogHandler->LogException(std::move(exception));
    }
    void Initialize() override {}

private:
    std::shared_ptr<Engine::ILogHandler> editorLogHandler;
};

}  // namespace Kestrel
