#pragma once

#include "ui/BaseWindow.h"

namespace Cobbleton::Buildings {

// The exchange building's window, as far as the open-window sweep of analytics reads it: whether
// its confirmation panel is on show (reported as "ExchangeConfirmationPanel").
class ExchangeWindow : public Kestrel::Ui::BaseWindow {
public:
    bool IsConfirmationShown() const { return isConfirmationShown; }

protected:
    bool isConfirmationShown = false;
};

}  // namespace Cobbleton::Buildings
