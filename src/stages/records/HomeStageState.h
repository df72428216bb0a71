#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "home/records/CarriageState.h"
#include "home/records/InhabitantHomeState.h"
#include "home/records/LocomotiveState.h"
#include "stages/records/StageState.h"
#include "world/records/HandlerState.h"

namespace Cobbleton::Stages {

// The saved state of the train home; its stage id is always "LOC_HOME".
class HomeStageState : public StageState {
public:
    static constexpr std::string_view TypeName = "home";
    static constexpr std::string_view HomeStageId = "LOC_HOME";

    HomeStageState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // The first carriage with that unique id, else the first inhabitant with it.
    bool TryGetObjectState(const std::string& uniqueId,
                           std::shared_ptr<World::WorldObjectState>& state) const override;
    // A carriage joins the carriages, a home inhabitant the inhabitants; any other record is ignored.
    void AddObjectState(std::shared_ptr<World::WorldObjectState> state) override;

    std::shared_ptr<World::HandlerState> lockHandlerState;
    std::vector<std::shared_ptr<Home::InhabitantHomeState>> inhabitants;
    std::shared_ptr<Home::LocomotiveState> locomotiveState;
    std::vector<std::shared_ptr<Home::CarriageState>> carriages;
};

}  // namespace Cobbleton::Stages
