#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"

namespace Kestrel::Engine {
class Graphic;
class Text;
template <class T>
class FieldList;
}  // namespace Kestrel::Engine

namespace Cobbleton::Cheats {

// One button of the cheat panel: a console command, coloured by its number of parameters.
class CheatCommandButton final : public Kestrel::Engine::Component {
public:
    using ExecuteCommand = std::function<void(const std::string& command, int parameterCount)>;

    // "text", "background", "colorsByParameterCount"; the method "Execute".
    static void DeclareFields(Kestrel::Engine::FieldList<CheatCommandButton>& fields);

    // The label reads the name and " {i}" per parameter. A count without a colour of its own takes
    // the last colour (with a warning) rather than reading past the list.
    void SetCommand(std::string command, ExecuteCommand execute, int parameterCount);
    void Execute();

    const std::string& Command() const { return command; }
    int ParameterCount() const { return parameterCount; }

    Kestrel::Engine::Ref<Kestrel::Engine::Text> text;
    Kestrel::Engine::Ref<Kestrel::Engine::Graphic> background;
    std::vector<Kestrel::Engine::Color> colorsByParameterCount;

private:
    std::string command;
    ExecuteCommand executeCommand;
    int parameterCount = 0;
};

}  // namespace Cobbleton::Cheats
