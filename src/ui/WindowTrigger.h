#pragma once

#include <cstdint>

namespace Kestrel::Ui {

// Why a window opened or closed, as the analytics report it with the window's class name.
enum class WindowTrigger : std::int32_t {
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

}  // namespace Kestrel::Ui
