#pragma once

#include "ui/BaseWindow.h"

namespace Cobbleton::Ui {

// The player menu, as far as the world side drives it: a refresh of its equipment and stats panels
// from the preview while it is open. (Its panels come with the menu's own screens.)
class PlayerMenuWindow : public Kestrel::Ui::BaseWindow {
public:
    virtual void UpdateWindow() {}
};

}  // namespace Cobbleton::Ui
