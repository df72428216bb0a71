/*
 * Declares the saved record of a resource-gather condition, which adds a gathered count to the
 * base state.
 */
#pragma once

#include "world/records/ConditionState.h"

namespace Cobbleton::Items {

// Saved state of a resource-gather condition.
class ResourceGatherConditionState : public World::ConditionState {
public:
    // The constructor passes this to the base as the condition's type.
    static constexpr std::string_view TypeName = "resourceGather";

    ResourceGatherConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int gathered = 0;
};

}  // namespace Cobbleton::Items
