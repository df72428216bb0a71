/*
 * Builds a tool's ToolTemplate from its data model in a coroutine that waits for each asset in
 * turn. The component is set once, after the last load, so other code finds either no template
 * from this load or one with all its levels.
 */
#include "items/tools/ToolLoaderDelegate.h"

#include <vector>

#include "items/components/WearableConfig.h"
#include "items/tools/ToolComponents.h"

namespace Cobbleton::Items {

Kestrel::Task<> ToolLoaderDelegate::LoadWearableTemplate(Kestrel::Ecs::Entity entity,
                                                         std::shared_ptr<Kestrel::Engine::GameObject>,
                                                         std::shared_ptr<const ToolDataModel> model,
                                                         Kestrel::CancellationToken token) {
    std::vector<ToolLevelTemplate> levels;
    levels.reserve(model->levels.size());
    // `model` is a by-value shared_ptr kept in the coroutine frame, so `level` stays valid across
    // the awaits.
    for (const ToolLevel& level : model->levels) {
        auto skinLoad = AssetLoader().LoadAsync<WearableConfig>(level.wearablePrefab.key, token);
        std::shared_ptr<WearableConfig> skin = co_await skinLoad;
        auto iconLoad = AssetLoader().LoadAsync<Kestrel::Engine::Sprite>(level.icon.key, token);
        std::shared_ptr<Kestrel::Engine::Sprite> icon = co_await iconLoad;
        // Model order is kept because a tool's level is used as an index into this list.
        levels.push_back(ToolLevelTemplate{std::move(skin), std::move(icon), level.performSpeed, level.multiplier,
                                           level.info});
    }
    // The entity may have been destroyed during the awaits; the loaded levels are then dropped.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<ToolTemplate>().Set(
            entity, ToolTemplate{model->Id(), model->performType, std::move(levels), model->name});
    }
}

}  // namespace Cobbleton::Items
