/*
 * Declares a world object record that adds a removal flag to the base's saved data.
 */
#pragma once

#include <string>

#include "world/records/WorldObjectState.h"

namespace Cobbleton::Content {

// Saved state of an answered choice object.
class ChoiceObjectState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "choiceObject";

    ChoiceObjectState();
    // Takes both ids by value, so a caller can move its strings in.
    ChoiceObjectState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    bool isRemoved = false;
};

}  // namespace Cobbleton::Content
