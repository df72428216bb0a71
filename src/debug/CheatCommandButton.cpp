/*
 * Binds one panel button to a command and hands clicks on to a callback. SetCommand stores the
 * name, callback and count, then refreshes whichever of the background and label are set. Execute
 * later passes the stored name and count back, so the button itself knows nothing of the console.
 */
#include "debug/CheatCommandButton.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"

namespace Cobbleton::Cheats {

void CheatCommandButton::DeclareFields(Kestrel::Engine::FieldList<CheatCommandButton>& fields) {
    fields.Add("text", &CheatCommandButton::text)
        .Add("background", &CheatCommandButton::background)
        .Add("colorsByParameterCount", &CheatCommandButton::colorsByParameterCount)
        .Method("Execute", &CheatCommandButton::Execute);
}

void CheatCommandButton::SetCommand(std::string name, ExecuteCommand execute, int count) {
    command = std::move(name);
    executeCommand = std::move(execute);
    parameterCount = count;
    if (auto* graphic = background.Get(); graphic != nullptr && !colorsByParameterCount.empty()) {
        // The count is the index: with three colours, 1 takes the second, 5 warns and takes the
        // third, and a negative count takes the first.
        std::size_t index = count > 0 ? static_cast<std::size_t>(count) : 0;
        if (index >= colorsByParameterCount.size()) {
            Kestrel::Engine::Debug::LogWarning(
                fmt::format("No colour for {} parameters of the command {}", count, command));
            index = colorsByParameterCount.size() - 1;
        }
        graphic->SetColor(colorsByParameterCount[index]);
    }
    if (auto* label = text.Get()) {
        std::string line = command;
        for (int i = 0; i < count; ++i) {
            // Doubled braces print literal ones, so "give" with two parameters reads "give {0}
            // {1}".
            line += fmt::format(" {{{}}}", i);
        }
        label->SetText(std::move(line));
    }
}

void CheatCommandButton::Execute() {
    // Before SetCommand the callback is empty, and calling an empty std::function would throw.
    if (executeCommand) {
        executeCommand(command, parameterCount);
    }
}

}  // namespace Cobbleton::Cheats
