/*
 * Declares the condition record that adds a list of strings to the base state.
 */
#pragma once

#include <string>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::Buildings {

// Saved state of a craft-started condition.
class CraftStartedConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "craftStarted";

    CraftStartedConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // A plain vector, so the type itself allows repeats and keeps their order.
    std::vector<std::string> craftStarted;
};

}  // namespace Cobbleton::Buildings
