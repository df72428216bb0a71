#pragma once

namespace Cobbleton::Home {

// On the workshop carriage's slot entity (least form): whether its master has been rescued. The
// reception's assignment leaves its worker place (the master) alone.
struct WorkshopCarriageComponent {
    bool isMasterSaved = false;
};

}  // namespace Cobbleton::Home
