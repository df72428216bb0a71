/*
 * Declares a record that differs from its handler base in its type name.
 */
#pragma once

#include <string>

#include "world/records/WorldObjectWithHandlerState.h"

namespace Cobbleton::Buildings {

// Saved state of a show-me object: its handlers.
class ShowMeObjectState : public World::WorldObjectWithHandlerState {
public:
    // Both constructors pass this to the base, so a caller supplies at most the two ids.
    static constexpr std::string_view TypeName = "showMeObject";

    ShowMeObjectState();
    ShowMeObjectState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Buildings
