#pragma once

#include <memory>
#include <vector>

#include "app/models/BaseSettings.h"
#include "app/models/ModelLink.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ToolComponent.h"
#include "items/containers/ResourceContainerComponents.h"
#include "platform/engine/scenes/AssetReference.h"
#include "stages/worldobjects/WorldObjectDataModel.h"

namespace Kestrel::Engine {
class Material;
}

namespace Cobbleton::Items {

// A kind of harvestable container: what it drops, the tool it needs (1-based level in the data),
// where its drops land, and its steps.
class ResourceContainerDataModel final : public Stages::WorldObjectDataModel {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // The 0-based tool level index the game runs with.
    int ToolLevel() const { return toolLevel - 1; }

    App::ModelLink<ItemDataModel> resource;
    ToolPerformType tool = ToolPerformType::None;
    int toolLevel = 1;
    float dropRadius = 1;
    float respawnTime = 10;
    bool shouldShowTimer = true;
    bool shouldRespawn = true;
    std::vector<ResourceContainerStage> stages;
};

// The default locked look of every container: the keys of its materials ("lockedVisualState").
class ResourceContainerSettings final : public App::BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Kestrel::Engine::AssetReference> lockedVisualState;
};

}  // namespace Cobbleton::Items
