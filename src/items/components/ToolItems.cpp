/*
 * Turns tool states into tool entities in two stages. The loader resolves each state's model,
 * awaits its template entity and packs both with the level and worn flag into creation data. The
 * factory reads that template from the world's stashes and writes three components to a new
 * entity. Loading must come first, because the factory looks the template up without waiting for
 * it.
 */
#include "app/models/IModelsRepository.h"
#include "items/components/ItemLoaders.h"
#include "items/components/ItemTemplate.h"
#include "items/components/WearableComponent.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/tools/ToolComponents.h"

namespace Cobbleton::Items {

ToolStateLoader::ToolStateLoader(Kestrel::Di::InjectionConstructor, std::shared_ptr<App::IModelsRepository> models,
                                 std::shared_ptr<ItemTemplateLoader> templateLoader)
    : models(std::move(models)), templateLoader(std::move(templateLoader)) {}

// States load one after another, so the results keep the input order. Both arguments are taken by
// value, since the coroutine reads them again after a suspension.
Kestrel::Task<std::vector<ToolCreationData>> ToolStateLoader::LoadAsync(std::vector<ToolState> states,
                                                                        Kestrel::CancellationToken token) {
    std::vector<ToolCreationData> result;
    // An empty list finishes here without needing the models or the loader.
    if (states.empty()) {
        co_return result;
    }
    if (!models || !templateLoader) {
        Detail::ThrowNotBuiltYet("ToolState");
    }
    result.reserve(states.size());
    for (const ToolState& state : states) {
        std::shared_ptr<ToolDataModel> model = models->GetModel<ToolDataModel>(state.model);
        auto load = templateLoader->LoadAsync(model, token);
        Kestrel::Ecs::Entity templateEntity = co_await load;
        ToolCreationData data;
        data.template_ = templateEntity;
        data.id = model->Id();
        data.level = state.level;
        data.worn = state.worn;
        result.push_back(std::move(data));
    }
    co_return result;
}

// The checks run before the entity is made, so their throws leave no half-built tool in the world.
// The worn flag is not read here.
Kestrel::Ecs::Entity ToolFactory::Create(Kestrel::Ecs::World& world, const ToolCreationData& data) {
    const ToolTemplate* toolTemplate = world.GetStash<ToolTemplate>().TryGet(data.template_);
    const WearableTemplate* wearable = world.GetStash<WearableTemplate>().TryGet(data.template_);
    if (toolTemplate == nullptr || wearable == nullptr) {
        throw Kestrel::InvalidOperationException(
            fmt::format("ToolFactory: the template of tool {} has no tool or wearable template", data.id));
    }
    // Levels count from zero: with three level templates, 0, 1 and 2 pass, while -1 and 3 throw.
    if (data.level < 0 || data.level >= static_cast<int>(toolTemplate->levels.size())) {
        throw Kestrel::ArgumentOutOfRangeException(
            fmt::format("level: tool {} has no level {}", data.id, data.level));
    }
    const ToolLevelTemplate& level = toolTemplate->levels[static_cast<std::size_t>(data.level)];
    const Kestrel::Ecs::Entity entity = world.CreateEntity();
    world.GetStash<ToolStateComponent>().Set(entity, ToolStateComponent{data.id, data.level, data.template_});
    world.GetStash<ToolComponent>().Set(entity, ToolComponent{toolTemplate->type, level.multiplier, level.performSpeed});
    world.GetStash<WearableComponent>().Set(
        entity, WearableComponent{wearable->slot, wearable->holderKey, level.skin, wearable->icon});
    return entity;
}

}  // namespace Cobbleton::Items
