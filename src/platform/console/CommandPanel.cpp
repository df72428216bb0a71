/*
 * Mirrors the console's commands as buttons and turns a press into a command line. Show takes a
 * snapshot of the commands, so ones added later appear only after another Show.
 */
#include "platform/console/CommandPanel.h"

#include "platform/base/Exceptions.h"

namespace Kestrel::Console {

void CommandPanel::Show() {
    shown_ = true;
    buttons_.clear();
    for (const auto& method : console_.Methods()) {
        buttons_.push_back(PanelButton{method.command, static_cast<int>(method.parameters.size())});
    }
}

void CommandPanel::Hide() {
    shown_ = false;
    buttons_.clear();
}

void CommandPanel::Type(std::string_view characters) {
    for (const char c : characters) {
        argumentText_ += filter_ ? filter_(c) : c;
    }
}

bool CommandPanel::Execute(std::string_view command, int parameterCount) {
    if (parameterCount == 0) {
        return console_.ExecuteCommand(command);
    }
    std::string line(command);
    line += ' ';
    // The console splits this text into words, so one field can fill several parameters: `5 wood`
    // gives two.
    line += argumentText_;
    const bool result = console_.ExecuteCommand(line);
    if (autoClear_) {
        argumentText_.clear();
    }
    return result;
}

bool CommandPanel::Press(std::size_t index) {
    if (index >= buttons_.size()) {
        throw ArgumentOutOfRangeException("No panel button at that index");
    }
    // Copied because the command may rebuild or hide the panel while it runs.
    const PanelButton button = buttons_[index];
    return Execute(button.command, button.parameterCount);
}

}  // namespace Kestrel::Console
