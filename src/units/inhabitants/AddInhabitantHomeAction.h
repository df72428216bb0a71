#pragma once

#include <memory>
#include <string>

#include "app/models/ModelLink.h"
#include "home/inhabitants/InhabitantHomeDataModel.h"
#include "world/actions/IAction.h"

namespace Cobbleton::Units {

// Asks the home to take in an inhabitant: sets AddInhabitantHomeRequest {inhabitantId} on the
// target (the rescued inhabitant).
class AddInhabitantHomeAction final : public Ecs::Actions::IAction {
public:
    explicit AddInhabitantHomeAction(std::string inhabitantId) : inhabitantId(std::move(inhabitantId)) {}
    void DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity target) override;

    const std::string inhabitantId;
};

// "AddInhabitantHomeActionData": {"inhabitant": "<home inhabitant model id>"}.
class AddInhabitantHomeActionData final : public Ecs::Actions::IActionData {
public:
    Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> CreateAsync(
        std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
        std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken token) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<Home::InhabitantHomeDataModel> inhabitant;
};

// Registers "AddInhabitantHomeActionData" with the action data types (idempotent).
void RegisterAddInhabitantHomeAction();

}  // namespace Cobbleton::Units
