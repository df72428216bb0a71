#pragma once

namespace Cobbleton::Combat {

// The unit is injured for a while (its source type picks the injury clip).
struct InjuryEffect {
    int injuryType = 0;
    float remainTime = 0;
};

}  // namespace Cobbleton::Combat
