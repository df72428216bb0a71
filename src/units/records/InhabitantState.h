#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/records/ConditionState.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::Units {

// Saved state of a rescuable inhabitant: its tracked conditions and whether it was rescued.
class InhabitantState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "inhabitant";

    InhabitantState();
    InhabitantState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::shared_ptr<World::ConditionState>> conditions;
    bool isPerformed = false;
};

}  // namespace Cobbleton::Units
