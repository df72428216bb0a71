#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "home/records/CarriageState.h"
#include "home/records/InhabitantHomeState.h"
#include "home/records/LocomotiveState.h"
#include "platform/base/Exceptions.h"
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

    // The first carriage with that unique id as a T; none when no carriage has it. A carriage of
    // another kind under that id is a programming error (InvalidCastException).
    template <class T>
    std::shared_ptr<T> TryGetCarriageState(const std::string& uniqueId) const {
        for (const auto& carriage : carriages) {
            if (carriage && carriage->uniqueId == uniqueId) {
                auto typed = std::dynamic_pointer_cast<T>(carriage);
                if (!typed) {
                    throw Kestrel::InvalidCastException("The carriage \"" + uniqueId + "\" is a " +
                                                        carriage->type);
                }
                return typed;
            }
        }
        return nullptr;
    }

    std::shared_ptr<World::HandlerState> lockHandlerState;
    std::vector<std::shared_ptr<Home::InhabitantHomeState>> inhabitants;
    std::shared_ptr<Home::LocomotiveState> locomotiveState;
    std::vector<std::shared_ptr<Home::CarriageState>> carriages;
};

}  // namespace Cobbleton::Stages
