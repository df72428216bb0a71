#pragma once

#include "ui/BaseWindow.h"
#include "ui/screens/InventoryWindow.h"
#include "ui/screens/playermenu/PlayerMenuWindow.h"
#include "ui/screens/map/MapWindow.h"
#include "ui/screens/settings/SettingsWindow.h"

namespace Cobbleton::Ui {

// The windows the HUD's buttons open (InventoryWindow, PlayerMenuWindow, MapWindow, SettingsWindow).

}  // namespace Cobbleton::Ui
