#pragma once

#include "ui/BaseWindow.h"
#include "ui/screens/InventoryWindow.h"
#include "ui/screens/map/MapWindow.h"
#include "ui/screens/settings/SettingsWindow.h"

namespace Cobbleton::Ui {

// The windows the HUD's buttons open; each opens once its template is in the window paths.
class PlayerMenuWindow : public Kestrel::Ui::BaseWindow {};

}  // namespace Cobbleton::Ui
