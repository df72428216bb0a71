#pragma once

#include <string>

#include "world/records/WorldObjectState.h"

namespace Cobbleton::Stages {

// Written when a placed object is gone for good, so that it is not spawned again.
class DisposedWorldObjectState : public World::WorldObjectState {
public:
    static constexpr std::string_view TypeName = "disposedWorldObject";

    DisposedWorldObjectState();
    DisposedWorldObjectState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Stages
