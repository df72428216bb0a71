#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/records/HandlerState.h"
#include "world/records/WorldObjectState.h"

namespace Cobbleton::World {

// The saved record of a placed object that owns handlers. (A class of the stages subsystem.)
class WorldObjectWithHandlerState : public WorldObjectState {
public:
    using WorldObjectState::WorldObjectState;

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // The first handler record, or none when there is none.
    std::shared_ptr<HandlerState> GetFirstHandler() const;
    // The first handler record with that id, or none.
    std::shared_ptr<HandlerState> GetHandler(const std::string& id) const;

    std::vector<std::shared_ptr<HandlerState>> handlers;
};

}  // namespace Cobbleton::World
