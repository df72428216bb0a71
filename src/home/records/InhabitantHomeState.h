#pragma once

#include <string>

#include "world/records/WorldObjectState.h"

namespace Cobbleton::Home {

// Saved state of an inhabitant living on the train.
class InhabitantHomeState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "inhabitantHome";

    InhabitantHomeState();
    InhabitantHomeState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int level = 0;
    bool isNew = false;
};

}  // namespace Cobbleton::Home
