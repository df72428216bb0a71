#pragma once

#include <memory>
#include <vector>

#include "app/models/ModelLink.h"
#include "content/comics/ShowComicsActionData.h"
#include "stages/StageDataModel.h"
#include "stages/records/StageEntry.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/conditions/IConditionData.h"

namespace Cobbleton::Stages {

// A kind of teleport: where it leads, the comics played on the way, and what unlocks it.
class TeleportDataModel final : public WorldObjectDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<StageDataModel> destinationLocation;
    EntryPoint entry = EntryPoint::Default;
    // Optional.
    std::shared_ptr<Content::ShowComicsActionData> comicsData;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> conditions;
    bool shouldShowConfirmationWindow = false;
};

}  // namespace Cobbleton::Stages
