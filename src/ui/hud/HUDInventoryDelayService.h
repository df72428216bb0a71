#pragma once

#include "platform/di/Inject.h"

namespace Cobbleton::Ui {

// Holds the HUD's resource counters back while a resource flies towards them. (Its delays come with
// the HUD.)
class HUDInventoryDelayService {
public:
    using Dependencies = Kestrel::Di::Inject<>;
};

}  // namespace Cobbleton::Ui
