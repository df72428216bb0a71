/*
 * Declares the condition record that adds a single level index to the base state.
 */
#pragma once

#include "world/records/ConditionState.h"

namespace Cobbleton::Buildings {

// Saved state of a transformer level condition.
class TransformerLevelConditionState : public World::ConditionState {
public:
    // Spelled with an underscore, unlike the camel-case buildObject or craftStarted, so copy it
    // exactly.
    static constexpr std::string_view TypeName = "transformer_level";

    TransformerLevelConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int levelIndex = 0;
};

}  // namespace Cobbleton::Buildings
