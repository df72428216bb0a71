/*
 * Turns equipment data into what the game runs on. The delegate loads a model's skin, window
 * sprite and levels one after another, then puts them on the template entity as a single
 * EquipmentTemplate. The converter makes saved records out of new-game data, keeping the model by
 * id. The clip settings wrap plain string keys in asset references.
 */
#include "items/equipment/EquipmentLoaderDelegate.h"

#include "items/components/EquipmentComponents.h"
#include "items/components/WearableConfig.h"
#include "combat/modifications/IModificationData.h"
#include "platform/async/WhenAll.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Items {

Kestrel::Task<> EquipmentLoaderDelegate::LoadWearableTemplate(Kestrel::Ecs::Entity entity,
                                                              std::shared_ptr<Kestrel::Engine::GameObject> prefab,
                                                              std::shared_ptr<const EquipmentDataModel> model,
                                                              Kestrel::CancellationToken token) {
    auto skinLoad = AssetLoader().LoadAsync<WearableConfig>(model->wearablePrefab.RuntimeKey(), token);
    std::shared_ptr<WearableConfig> skin = co_await skinLoad;
    // The sprite slot stays null until the load below has finished.
    EquipmentTemplate::Description description{model->description.name, model->description.description,
                                               model->description.shouldOpenNewEquipmentWindow, nullptr};
    auto spriteLoad = AssetLoader().LoadAsync<Kestrel::Engine::Sprite>(
        model->description.newEquipmentWindowSettings.sprite.RuntimeKey(), token);
    description.sprite = co_await spriteLoad;
    // Each level's modifications are made once, here, and shared by every wearer of the level.
    std::vector<EquipmentTemplate::Level> levels;
    levels.reserve(model->levels.size());
    // `level` is a reference held across the co_await below. It stays valid because the coroutine
    // keeps its own shared pointer to the model.
    for (const EquipmentLevelData& level : model->levels) {
        std::vector<Kestrel::Task<std::shared_ptr<Combat::IModification>>> creations;
        creations.reserve(level.modifications.size());
        // All creations of one level are started before any is awaited; the next level begins only
        // when this one is complete.
        for (const auto& data : level.modifications) {
            creations.push_back(data->CreateAsync(AssetLoaderPtr(), token));
        }
        std::vector<std::shared_ptr<Combat::IModification>> modifications;
        // A level without modifications skips the wait and gets an empty list.
        if (!creations.empty()) {
            auto all = Kestrel::WhenAll(std::move(creations));
            modifications = co_await all;
        }
        // Pushed in model order, so index n in the template is levels[n] of the model.
        levels.push_back(EquipmentTemplate::Level{level.bonus, std::move(modifications)});
    }
    // The entity may have died during the waits, in which case the loaded parts are dropped.
    // Because the component is set only here, a load that throws earlier leaves no half-filled
    // template.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<EquipmentTemplate>().Set(
            entity, EquipmentTemplate{model->Id(), std::move(description), std::move(prefab), std::move(skin),
                                      std::move(levels), model->shouldAutoEquip});
    }
}

EquipmentState EquipmentDataConverter::Convert(const EquipmentDataState& state) const {
    EquipmentState saved;
    saved.id = state.uid;
    saved.model = state.model.Id();
    saved.level = state.level;
    saved.worn = state.worn;
    saved.visual = EquipmentVisualState{false, true};
    return saved;
}

std::vector<EquipmentState> EquipmentDataConverter::Convert(
    const std::vector<std::shared_ptr<const EquipmentDataState>>& states) const {
    std::vector<EquipmentState> result;
    result.reserve(states.size());
    // Each pointer is dereferenced, so the list must hold no null.
    for (const auto& state : states) {
        result.push_back(Convert(*state));
    }
    return result;
}

void PlayerOverrideClips::ReadJson(const Kestrel::Json::Reader& reader) {
    std::vector<std::string> keys;
    reader("clips", keys);
    // Reading again replaces the earlier clips and does not append to them.
    clips.clear();
    for (std::string& key : keys) {
        Kestrel::Engine::AssetReference reference;
        reference.key = std::move(key);
        clips.push_back(std::move(reference));
    }
}

}  // namespace Cobbleton::Items
