#pragma once

#include "ui/BaseWindow.h"
#include "ui/screens/InventoryWindow.h"

namespace Cobbleton::Ui {

// The windows the HUD's buttons open, as far as the HUD names them; each opens once its template
// is in the window paths.
class SettingsWindow : public Kestrel::Ui::BaseWindow {};
class MapWindow : public Kestrel::Ui::BaseWindow {};
class PlayerMenuWindow : public Kestrel::Ui::BaseWindow {};

}  // namespace Cobbleton::Ui
