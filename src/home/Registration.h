#pragma once

namespace Cobbleton::Home {

// The train's scene components: the locomotive's provider and the carriage skins.
void RegisterHomeComponents();

}  // namespace Cobbleton::Home
