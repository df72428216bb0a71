#pragma once

#include "ui/BaseWindow.h"

namespace Cobbleton::Ui {

// The inventory window, as far as the open-window sweep of analytics reads it: whether its drop
// confirmation is on show (reported as "InventoryConfirmationView").
class InventoryWindow : public Kestrel::Ui::BaseWindow {
public:
    bool IsConfirmationShown() const { return isConfirmationShown; }

protected:
    bool isConfirmationShown = false;
};

}  // namespace Cobbleton::Ui
