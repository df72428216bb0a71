#pragma once

namespace Cobbleton::Combat {

// How fast a unit gets health back, in and out of battle (points per second), and the fraction
// gathered towards the next whole point.
struct HealthRegenerationComponent {
    float idleRegeneration = 0;
    float battleRegeneration = 0;
    float accumulatedValue = 0;
    bool isRegenInProgress = false;
};

}  // namespace Cobbleton::Combat
