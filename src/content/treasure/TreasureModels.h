#pragma once

#include <optional>
#include <vector>

#include "app/models/BaseSettings.h"
#include "app/models/ModelLink.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ToolComponent.h"
#include "platform/engine/scenes/AssetReference.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "world/utils/AnimationFollowComponent.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Content {

class TreasureMarkModel;

// A hunt over a fixed sequence of dig marks, ending in a chest ("T_...").
class TreasureModel final : public App::BaseDataModel {
public:
    // "marks": [mark ids], "chestRewardVisual": the chest template's key.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<App::ModelLink<TreasureMarkModel>> marks;
    Kestrel::Engine::AssetReference chestRewardVisual;
};

// One dig place of a treasure ("TM_..."): one tick per dig, each with its rewards.
class TreasureMarkModel final : public Stages::WorldObjectDataModel {
public:
    struct ItemParticles {
        App::ModelLink<Items::ItemDataModel> item;
        int particleCount = 0;
        int itemPerParticle = 0;

        void ReadJson(const Kestrel::Json::Reader& reader);
    };
    struct Tick {
        std::optional<std::vector<ItemParticles>> rewards;

        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    // "treasureModel", "requiredTool" (perform type, 4 = dig), "ticks": [{"rewards": [...]}]. A mark
    // without ticks gets one empty tick: every mark takes at least one dig.
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    App::ModelLink<TreasureModel> treasureModel;
    Items::ToolPerformType requiredTool = Items::ToolPerformType::Dig;
    std::vector<Tick> ticks;
};

// "Game/Settings/TreasureSettings".
class TreasureSettings final : public App::BaseSettings {
public:
    // "navigatorModel" (the navigator item's object key), "chestDropBehaviour" {"duration",
    // "splineAngleDispersion"}, "chestDropRadius".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::Engine::AssetReference navigatorModel;
    Utils::AnimationFollowComponent chestDropBehaviour;
    float chestDropRadius = 0;
};

void RegisterTreasureDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Content
