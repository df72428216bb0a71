#pragma once

#include <string>
#include <string_view>

#include "debug/IDebugCommand.h"
#include "platform/engine/Debug.h"

namespace Cobbleton::Cheats {

// A command with constant names and one public method the console calls.
class DebugCommand : public IDebugCommand {
public:
    std::string Key() const override { return key; }
    std::string Description() const override { return description; }
    std::string MethodName() const override { return methodName; }
    Kestrel::Console::ConsoleMethod FindMethod(std::string_view name) override {
        return name == methodName ? Method() : Kestrel::Console::ConsoleMethod{};
    }

protected:
    DebugCommand(std::string key, std::string description, std::string methodName)
        : key(std::move(key)), description(std::move(description)), methodName(std::move(methodName)) {}
    virtual Kestrel::Console::ConsoleMethod Method() = 0;
    // False (and an error naming the command and the service) when the service is missing.
    template <class T>
    bool Has(const T& service, std::string_view name) const {
        if (service) {
            return true;
        }
        Missing(name);
        return false;
    }
    void Missing(std::string_view name) const;

    std::string key;
    std::string description;
    std::string methodName;
};

inline void DebugCommand::Missing(std::string_view name) const {
    Kestrel::Engine::Debug::LogError(key + ": no " + std::string(name) + " in this context");
}

}  // namespace Cobbleton::Cheats
