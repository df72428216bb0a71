#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/DebugConsole.h"

namespace Kestrel::Console {

// One button of the panel: a console command and the number of its parameters.
struct PanelButton {
    std::string command;
    int parameterCount = 0;
};

// The cheat panel kept as state: one button per console command, built when the panel is shown
// and dropped when it is hidden, and one argument field shared by every button.
class CommandPanel {
public:
    // Turns every typed character into another one (or the same).
    using CharacterFilter = std::function<char(char)>;

    explicit CommandPanel(DebugConsole& console) : console_(console) {}

    // Builds one button per registered command, in the console's order.
    void Show();
    // Drops the buttons of the last Show.
    void Hide();
    bool IsShown() const { return shown_; }
    const std::vector<PanelButton>& Buttons() const { return buttons_; }

    // The argument field: typed text passes through the filter; set text does not.
    void Type(std::string_view characters);
    void SetArgumentText(std::string text) { argumentText_ = std::move(text); }
    const std::string& ArgumentText() const { return argumentText_; }
    void SetCharacterFilter(CharacterFilter filter) { filter_ = std::move(filter); }
    void ClearCharacterFilter() { filter_ = nullptr; }

    bool AutoClear() const { return autoClear_; }
    void SetAutoClear(bool autoClear) { autoClear_ = autoClear; }

    // Runs a command as its button does: the name alone without parameters, otherwise the name,
    // one blank and the argument field (emptied afterwards with auto-clear). Returns the result of
    // the console.
    bool Execute(std::string_view command, int parameterCount);
    // Presses the button at `index` of the shown panel.
    bool Press(std::size_t index);

private:
    DebugConsole& console_;
    std::vector<PanelButton> buttons_;
    std::string argumentText_;
    CharacterFilter filter_;
    bool autoClear_ = false;
    bool shown_ = false;
};

}  // namespace Kestrel::Console
