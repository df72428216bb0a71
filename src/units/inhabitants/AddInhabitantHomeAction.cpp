/*
 * Turns a data entry that names an inhabitant into an action which, when run, puts a request with
 * that inhabitant's id on the target entity.
 */
#include "units/inhabitants/AddInhabitantHomeAction.h"

#include "home/components/AddInhabitantHomeRequest.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "world/actions/ActionDataTypes.h"

namespace Cobbleton::Units {

void AddInhabitantHomeAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity target) {
    // A target that has died by the time the action runs is passed over silently.
    if (world.IsAlive(target)) {
        world.GetStash<Home::AddInhabitantHomeRequest>().Set(target,
                                                             Home::AddInhabitantHomeRequest{inhabitantId});
    }
}

Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> AddInhabitantHomeActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader>,
    Kestrel::CancellationToken) const {
    // Nothing has to be loaded, so the task is already complete and the arguments stay unused;
    // only the id is taken from the link.
    return Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>>::FromResult(
        std::make_shared<AddInhabitantHomeAction>(inhabitant.Id()));
}

void AddInhabitantHomeActionData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("inhabitant", inhabitant);
}

void RegisterAddInhabitantHomeAction() {
    Ecs::Actions::ActionDataTypes::Register<AddInhabitantHomeActionData>("AddInhabitantHomeActionData");
}

}  // namespace Cobbleton::Units
