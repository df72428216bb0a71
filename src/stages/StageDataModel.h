#pragma once

#include <memory>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/BaseSettings.h"
#include "app/models/ModelLink.h"
#include "content/comics/ShowComicsActionData.h"
#include "core/addressables/AssetReferences.h"
#include "quests/data/QuestData.h"
#include "stages/map/MapData.h"

namespace Cobbleton::Stages {

// A stage; its id is the stage id.
class StageDataModel : public App::BaseDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::AddressableAssets::AssetReferenceScene sceneReference;
    // The stage's quest chain; none for a stage without quests.
    App::ModelLink<Quest::QuestLocationInitialState> questState;
    Kestrel::Engine::AssetReference icon;
    // Shown on the first entry only.
    std::shared_ptr<Content::ShowComicsActionData> startComicsData;
    Kestrel::Engine::AssetReference musicReference;
};

class HomeStageDataModel final : public StageDataModel {};

class ExplorationStageDataModel final : public StageDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // "MAP_<stage>"; none for a stage without a map.
    App::ModelLink<MapData> mapData;
};

// The stages of the game: where a new game starts, the home and every stage.
class StageSequenceSettings final : public App::BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    const std::string& StartStageId() const { return startStage.Id(); }

    App::ModelLink<StageDataModel> startStage;
    App::ModelLink<StageDataModel> homeStage;
    std::vector<App::ModelLink<StageDataModel>> stages;
};

}  // namespace Cobbleton::Stages
