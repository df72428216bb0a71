#pragma once

#include <memory>

#include "items/equipment/EquipmentDataModel.h"
#include "items/records/EquipmentState.h"
#include "items/loaders/WearableItemLoaderDelegate.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Items {

// Equipment gets its EquipmentTemplate: the skin's WearableConfig, the new-equipment window's
// sprite, then its levels in order. (Levels carry no modifications until combat brings their
// data: the model refuses any at read.)
class EquipmentLoaderDelegate final : public WearableItemLoaderDelegate<EquipmentDataModel> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>>;
    explicit EquipmentLoaderDelegate(std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
        : WearableItemLoaderDelegate(std::move(assetLoader)) {}

protected:
    Kestrel::Task<> LoadWearableTemplate(Kestrel::Ecs::Entity entity, std::shared_ptr<Kestrel::Engine::GameObject> prefab,
                                         std::shared_ptr<const EquipmentDataModel> model,
                                         Kestrel::CancellationToken token) override;
};

// New-game equipment as saved records: seen in the menu, new in the workshop.
class EquipmentDataConverter {
public:
    EquipmentState Convert(const EquipmentDataState& state) const;
    std::vector<EquipmentState> Convert(const std::vector<std::shared_ptr<const EquipmentDataState>>& states) const;
};

// "Game/Settings/Player Override Clips": clips no code reads ("clips": their keys).
class PlayerOverrideClips final : public App::BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Kestrel::Engine::AssetReference> clips;
};

}  // namespace Cobbleton::Items
