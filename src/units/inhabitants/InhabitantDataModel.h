#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stages/worldobjects/WorldObjectDataModel.h"
#include "units/components/InhabitantComponents.h"
#include "world/actions/IAction.h"
#include "world/conditions/IConditionData.h"
#include "world/conditions/IConditionSpecification.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Units {

// A kind of rescuable inhabitant: its two speech messages, the rescue's conditions and duration,
// and the actions a rescue runs. Messages are {"text": {"table", "entry"}, "duration", "cooldown"}.
class InhabitantDataModel final : public Stages::WorldObjectDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    InhabitantMessageData conditionNotCompleteMessage;
    InhabitantMessageData conditionCompleteMessage;
    float completeMessageDelay = 0;
    float performDuration = 0;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions;
    std::vector<std::shared_ptr<Ecs::Actions::IActionData>> actions;
};

// What every inhabitant of one model shares, built once per model.
struct InhabitantTemplate {
    InhabitantMessageData conditionNotCompleteMessage;
    InhabitantMessageData conditionCompleteMessage;
    float performDuration = 0;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>> conditions;
    std::vector<std::shared_ptr<Ecs::Actions::IAction>> actions;
    float completeMessageDelay = 0;
};

void RegisterInhabitantDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Units
