#pragma once

#include <string>

#include "platform/console/ConsoleMethod.h"

namespace Cobbleton::Cheats {

// A console command of the game: the console calls its method named MethodName with the arguments
// parsed from the text after Key.
class IDebugCommand : public Kestrel::Console::ICommandTarget {
public:
    virtual std::string Key() const = 0;
    virtual std::string Description() const = 0;
    virtual std::string MethodName() const = 0;
};

}  // namespace Cobbleton::Cheats
