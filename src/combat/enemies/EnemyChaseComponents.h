#pragma once

namespace Cobbleton::Combat {

// One-frame events of a unit's chase, reported by the battle analytics.
struct UnitLostTargetFrame {};
struct UnitAggressionFrame {};
struct UnitChaseStartedFrame {};

}  // namespace Cobbleton::Combat
