#pragma once

namespace Cobbleton::Ecs::Common {

// On one entity while the exploration stage's navigation graph is being rescanned: systems that
// place units or items wait while it exists.
struct NavigationScanInProgress {};

}  // namespace Cobbleton::Ecs::Common
