/*
 * Turns an enemy model and a level into a living enemy in three steps. The converter makes a
 * loader state, the loader builds the kind's `EnemyUnitTemplate` on a template entity, and the
 * factory creates units from it. The creation data passed between the last two holds just the
 * template entity and a level index, so loading must have finished before `Create` is called.
 * Enemies of a kind share one template, which they keep pointing to through `EnemyUnitComponent`.
 */
#include "combat/enemies/EnemyUnits.h"

#include <algorithm>

#include <fmt/format.h>

#include "combat/modifications/AddModifications.h"
#include "combat/modifications/ModificationsFactory.h"
#include "combat/targeting/TargetingComponents.h"
#include "platform/base/Exceptions.h"
#include "stages/spawn/CountedItemLoader.h"
#include "units/canvas/UnitCanvasView.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Combat {

using Kestrel::Ecs::Entity;

// `level` is the 0-based index that `EnemyFactory::Create` later checks against the kind's levels,
// so a wave entry written as level 1 has to arrive as 0.
EnemyUnitState EnemyUnitDataConverter::Convert(const EnemyUnitDataModel& model, int level) const {
    EnemyUnitState state;
    state.model = model.Id();
    state.level = level;
    return state;
}

// The base class is initialised first and gets a copy of `assetLoader`; moving it there would
// leave `assetLoader_` empty.
EnemyUnitStateLoader::EnemyUnitStateLoader(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                           std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                           std::shared_ptr<App::IModelsRepository> models,
                                           std::shared_ptr<Stages::CountedItemLoader> itemLoader)
    : UnitStateLoader(assetLoader, std::move(database), std::move(models)),
      assetLoader_(std::move(assetLoader)),
      itemLoader_(std::move(itemLoader)) {}

// `world` is used again after the awaits, so it must outlive the task.
Kestrel::Task<std::shared_ptr<EnemyUnitCreationData>> EnemyUnitStateLoader::LoadInternalAsync(
    Kestrel::Ecs::World& world, const EnemyUnitState& state, Entity templateEntity,
    Kestrel::CancellationToken token) {
    const auto data = std::make_shared<EnemyUnitCreationData>(templateEntity, state.level);
    data->id = state.id;
    // Every entry of the kind after the first finds the template built.
    if (world.GetStash<EnemyUnitTemplate>().Has(templateEntity)) {
        co_return data;
    }
    const std::shared_ptr<EnemyUnitDataModel> model = Models().GetModel<EnemyUnitDataModel>(state.model);
    const std::shared_ptr<EnemyBaseDataModel> base = model->baseDataModel.Get();
    // The levels, boss flag and name all come from the base model, so a kind can't be built
    // without one.
    if (!base) {
        throw Kestrel::InvalidOperationException(fmt::format("Enemy \"{}\" has no base model", model->Id()));
    }
    EnemyUnitTemplate kind;
    kind.levels.reserve(base->levels.size());
    const ModificationsFactory modifications(assetLoader_);
    std::vector<Items::CountedItem> items;
    for (std::size_t i = 0; i < base->levels.size(); ++i) {
        const Units::Level& level = base->levels[i];
        EnemyUnitTemplate::Level converted;
        converted.stats = level.stats;
        // One index serves both lists: `levels[0]` of the base goes with `drop[0]` of the model.
        // Drop entries beyond the base's levels are never read. The item loader is optional and is
        // missed only when a level really has a drop.
        if (model->TryGetDropByLevel(static_cast<int>(i), items) && !items.empty()) {
            if (!itemLoader_) {
                throw Kestrel::InvalidOperationException(
                    fmt::format("Enemy \"{}\": no item loader for its drop", model->Id()));
            }
            auto load = itemLoader_->LoadAsync(items, token);
            converted.drop = co_await load;
        }
        if (!level.modifications.empty()) {
            auto load = modifications.LoadAsync(level.modifications, token);
            converted.modifications = co_await load;
        }
        kind.levels.push_back(std::move(converted));
    }
    kind.id = model->Id();
    kind.isBoss = base->isBoss;
    kind.name = base->enemyName.IsEmpty() ? std::string() : base->enemyName.GetLocalizedString();
    kind.luckyHitOverride = model->luckyHitOverride;
    kind.luckyHitChance = model->luckyHitChance;
    kind.radiusOfAggression = model->radiusOfAggression;
    // Keeps the interest radius from being smaller than the aggression radius: 8 and 12 become 12
    // and 12.
    kind.radiusOfInterest = std::max(model->radiusOfInterest, model->radiusOfAggression);
    kind.chaseTimeAfterHit = model->chaseTimeAfterHit;
    kind.showHealthOnRespawn = model->showHealthOnRespawn;
    // Stored only once complete. If an await above fails or is cancelled, the entity stays without
    // a template and the next load builds it from the start.
    world.GetStash<EnemyUnitTemplate>().Set(templateEntity, std::move(kind));
    co_return data;
}

EnemyFactory::EnemyFactory(std::shared_ptr<Units::UnitFactory> unitFactory) : unitFactory_(std::move(unitFactory)) {}

Entity EnemyFactory::Create(Kestrel::Ecs::World& world, EnemyUnitCreationData& data,
                            Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation, Entity team) {
    const EnemyUnitTemplate* kind = world.GetStash<EnemyUnitTemplate>().TryGet(data.Template());
    if (kind == nullptr) {
        throw Kestrel::InvalidOperationException("The enemy's template entity has no EnemyUnitTemplate");
    }
    if (data.level < 0 || static_cast<std::size_t>(data.level) >= kind->levels.size()) {
        throw Kestrel::InvalidOperationException(fmt::format("Enemy \"{}\": level index {} is past its {} levels",
                                                             kind->id, data.level, kind->levels.size()));
    }
    // Copied: the unit factory adds components, which may move the template's store.
    const EnemyUnitTemplate::Level level = kind->levels[static_cast<std::size_t>(data.level)];
    // Leaves the levels and name empty, since creation needs neither from here. The values are
    // positional and must follow the field order of `EnemyUnitTemplate`. Past this point use
    // `level` and `settings`, not `kind`.
    const EnemyUnitTemplate settings{kind->id, kind->isBoss, {}, kind->radiusOfAggression, kind->radiusOfInterest,
                                     kind->chaseTimeAfterHit, kind->luckyHitOverride, kind->luckyHitChance,
                                     std::string(), kind->showHealthOnRespawn};
    data.stats = level.stats;

    const Entity enemy = unitFactory_->Create(world, data, position, rotation, team);
    // This link is how the death and kill-tracking systems find the enemy's kind, and with it the
    // id and drops.
    world.GetStash<EnemyUnitComponent>().Set(enemy, {data.Template(), data.level});
    world.GetStash<TargetSeeker>().Set(
        enemy, {settings.radiusOfAggression, settings.radiusOfInterest, settings.chaseTimeAfterHit});
    world.GetStash<ShouldTakeLuckyHitFlag>().Set(enemy, {settings.luckyHitOverride, settings.luckyHitChance});

    // The level's modifications travel as a request on a separate entity, marked for removal at
    // once so that it does not pile up with each enemy created.
    const Entity addition = world.CreateEntity();
    world.GetStash<AddModifications>().Set(addition, {enemy, enemy, level.modifications});
    Ecs::Extensions::MarkToRemove(addition);

    if (const auto* canvas = world.GetStash<Units::UnitCanvasComponent>().TryGet(enemy)) {
        if (Units::UnitCanvasView* view = canvas->view.Get()) {
            view->SetColor(true);
            view->SetLevelDisplay(true);
            // Players see levels from 1, so index 0 is shown as 1.
            view->SetUnitLevel(data.level + 1);
            view->SetHealthBarActive(settings.showHealthOnRespawn);
        }
    }
    if (settings.isBoss) {
        world.GetStash<IsBossFlag>().TryAdd(enemy);
    }
    // Set even when the unit has no `EnemyUnit`, then with empty lists:
    // `EnemyDeathAnimationSystem` filters on this component, and without it the enemy would get no
    // death animation.
    EnemyUnitView view;
    if (const EnemyUnit* objects = world.GetStash<EnemyUnit>().TryGet(enemy)) {
        view = {objects->disableOnDeath, objects->enableOnDeath, objects->disableOnLuckyDeath,
                objects->enableOnLuckyDeath};
    }
    world.GetStash<EnemyUnitView>().Set(enemy, std::move(view));
    return enemy;
}

}  // namespace Cobbleton::Combat
