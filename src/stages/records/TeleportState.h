#pragma once

#include <string>

#include "world/records/WorldObjectWithHandlerState.h"

namespace Cobbleton::Stages {

// Saved state of a teleport: its activation handler.
class TeleportState : public World::WorldObjectWithHandlerState {
public:
    static constexpr std::string_view TypeName = "teleport";

    TeleportState();
    TeleportState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Stages
