/*
 * Declares the record that adds two integers, level and output, to the world object state.
 */
#pragma once

#include <string>

#include "world/records/WorldObjectState.h"

namespace Cobbleton::Buildings {

// Saved state of a resource getter.
class ResourceGetterState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "resourceGetter";

    ResourceGetterState();
    ResourceGetterState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // Both numbers start at 0, so a default-built record is defined before ReadJson fills it.
    int level = 0;
    int output = 0;
};

}  // namespace Cobbleton::Buildings
