#pragma once

namespace Cobbleton::Analytics {

// On the player's unit: report its respawn (the analytics systems send it and remove the request).
struct AnalyticsRespawnRequest {};

}  // namespace Cobbleton::Analytics
