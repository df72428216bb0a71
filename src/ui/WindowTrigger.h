#pragma once

namespace Cobbleton::Ui {

// The cause of a window's opening or closing.
enum class WindowTrigger {
    EnterInteractZone = 0,
    OpenButton = 1,
    CloseButton = 2,
    ShowMe = 3,
    ExitInteractZone = 4,
    TapOutOfWindow = 5,
    PlayerDeath = 6,
    Auto = 7,
    ApplicationQuit = 8,
    BattleStart = 9,
};

}  // namespace Cobbleton::Ui
