#pragma once

#include "ui/BaseWindow.h"

namespace Cobbleton::Ui {

// The player menu as far as the world side drives it: a refresh of its equipment and stats panels
// from the preview while it is open. The menu itself (ui/screens/playermenu/PlayerMenuWindow.h)
// reads the units' equipment and the player's preview, which sit above these screens.
class PlayerMenuWindowBase : public Kestrel::Ui::BaseNoDataWindow {
public:
    virtual void UpdateWindow() = 0;
};

}  // namespace Cobbleton::Ui
