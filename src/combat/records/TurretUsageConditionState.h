#pragma once

#include <string>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::Combat {

// Saved state of a turret-usage condition: the turrets got into, in order, repeats kept.
class TurretUsageConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "turretUsage";

    TurretUsageConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> used;
};

}  // namespace Cobbleton::Combat
