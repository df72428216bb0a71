#pragma once

#include "world/records/ConditionState.h"

namespace Cobbleton::World {

// Saved state of an interaction-duration condition; it keeps nothing but its type.
class InteractionDurationConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "interactionDuration";

    InteractionDurationConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::World
