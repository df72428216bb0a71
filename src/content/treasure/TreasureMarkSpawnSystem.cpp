/*
 * Turns placed treasure marks into hunt entities, fresh or from a save. CreateTemplate first
 * resolves a mark's rewards to item entities and loads its treasure; the runtime overloads then
 * pass that template to the factory, with or without a saved state. The factory makes the mark
 * diggable from its first dig, resumes it at a saved dig, or restores it as dug. When the stage's
 * saved navigator id names an undug mark, it also creates the request that switches the navigator
 * back on.
 */
#include "content/treasure/TreasureMarkSpawnSystem.h"

#include <fmt/format.h>

#include <utility>

#include "content/records/NavigatorState.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "platform/engine/Debug.h"
#include "stages/IStageStateRepository.h"
#include "stages/records/ExplorationStageState.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Content {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;

// Returns the mark's index in its treasure, or -1. For marks A, B and C, asking for B gives 1 with
// `count` 3. An unlisted mark gives -1 but still sets `count` to 3; a missing treasure gives -1
// and 0.
int TreasureMarkFactory::PositionOf(const TreasureMarkModel& model, int& count) {
    count = 0;
    const std::shared_ptr<TreasureModel> treasure = model.treasureModel.Get();
    if (!treasure) {
        return -1;
    }
    count = static_cast<int>(treasure->marks.size());
    for (int i = 0; i < count; ++i) {
        if (treasure->marks[static_cast<std::size_t>(i)].Id() == model.Id()) {
            return i;
        }
    }
    return -1;
}

void TreasureMarkFactory::Create(World& world, const TreasureMark& data, const TreasureMarkTemplate& markTemplate,
                                 const TreasureMarkState* state, Entity entity,
                                 const std::optional<std::string>& navigatorMarkId) {
    if (state == nullptr) {
        CreateActive(world, data, markTemplate, 0, entity);
        return;
    }
    // The request lives on its own entity, since the navigator object may not exist yet and the
    // request has to wait for it.
    if (!state->isDugMark && navigatorMarkId && *navigatorMarkId == state->modelId) {
        const Entity request = world.CreateEntity();
        world.GetStash<NavigatorInitializationComponent>().Set(request, NavigatorInitializationComponent{entity});
    }
    if (state->isCurrentMark && !state->isDugMark) {
        const int digs = static_cast<int>(markTemplate.ticks.size());
        // Brings the saved count into range. With 3 digs, a saved -2 becomes 0, 1 stays 1, and 5
        // is logged and becomes 2. A mark with no digs gets 0.
        int tick = state->tick < 0 ? 0 : state->tick;
        // A dug-out mark is saved as dug: a current one always has a dig left.
        if (tick >= digs) {
            Kestrel::Engine::Debug::LogError(fmt::format(
                "Treasure mark {} ({}): the saved dig count {} is not below its {} digs; it resumes at its last dig",
                state->modelId, state->uniqueId, state->tick, digs));
            tick = digs > 0 ? digs - 1 : 0;
        }
        world.GetStash<CurrentMarkFlag>().Set(entity, {});
        // Sent before CreateActive fills in the entity, but delivered next frame, when the mark's
        // components are in place.
        world.GetEvent<TreasureMarkDiscoverEvent>().NextFrame(TreasureMarkDiscoverEvent{entity, tick});
        CreateActive(world, data, markTemplate, tick, entity);
        return;
    }
    world.GetStash<DugTreasureMark>().Set(entity, DugTreasureMark{false});
    // Only the navigator item is carried over. The empty id makes the navigator serializer save no
    // target for this mark, and with no ticks its DigCount is 0.
    TreasureMarkComponent reduced;
    if (const auto* treasure = world.GetStash<TreasureTemplate>().TryGet(markTemplate.treasure)) {
        reduced.navigatorPrefab = treasure->navigatorPrefab;
    }
    world.GetStash<TreasureMarkComponent>().Set(entity, std::move(reduced));
    world.GetStash<Ecs::Common::TransformComponent>().Set(entity, Ecs::Common::TransformComponent{data.transform});
    int count = 0;
    const int position = data.model ? PositionOf(*data.model, count) : -1;
    // The last mark stays, as the current one, while its treasure is uncollected; any other is
    // removed. Of 3 marks only index 2 qualifies. The test for `position >= 0` matters when the
    // treasure is missing: -1 would otherwise equal `count - 1` with a count of 0.
    if (position >= 0 && position == count - 1 && !state->isTreasureCollected) {
        world.GetStash<CurrentMarkFlag>().Set(entity, {});
    } else {
        Ecs::Extensions::MarkToRemove(entity);
    }
}

// Needs a non-null `data.model`, which is dereferenced without a test. `tick` is the number of
// digs already done and should be in range, as Create ensures.
void TreasureMarkFactory::CreateActive(World& world, const TreasureMark& data, const TreasureMarkTemplate& markTemplate,
                                       int tick, Entity entity) {
    int count = 0;
    const int position = PositionOf(*data.model, count);
    world.GetStash<Units::CollisionTarget>().Set(entity, Units::CollisionTarget{});
    world.GetStash<Units::InteractableComponent>().Set(
        entity, Units::InteractableComponent{true, markTemplate.requiredTool, 0});
    world.GetStash<TreasureMarkAnimator>().Set(entity, TreasureMarkAnimator{data.animatorStateChanger});

    // Three marks become First, Intermediate and Final. A single mark is both ends at once, 1 | 4
    // = 5, so test the type with HasFlag and not by equality.
    MarkType type = MarkType::Intermediate;
    if (position == 0) {
        type = count == 1 ? (MarkType::First | MarkType::Final) : MarkType::First;
    } else if (position == count - 1) {
        type = MarkType::Final;
    }
    std::optional<std::string> next;
    // Of 3 marks, position 1 links to the mark at 2, and position 2 has no next. A position of 0
    // or more also proves that the treasure model resolved, so it can be dereferenced.
    if (position >= 0 && position + 1 < count) {
        next = data.model->treasureModel.Get()->marks[static_cast<std::size_t>(position + 1)].Id();
    }
    TreasureMarkComponent component;
    component.id = data.model->Id();
    component.nextMarkId = std::move(next);
    component.ticks = markTemplate.ticks;
    component.markType = type;
    component.spawnDropRadius = data.spawnRadius;
    // If the treasure's entity has no template, the chest, its reference and the navigator item
    // stay empty.
    if (const auto* treasure = world.GetStash<TreasureTemplate>().TryGet(markTemplate.treasure)) {
        component.chestPrefab = treasure->chestPrefab;
        component.prefabRef = treasure->prefabRef;
        component.navigatorPrefab = treasure->navigatorPrefab;
    }
    component.timeBeforeDestroy = data.timeBeforeDestroy;
    component.tick = tick;
    world.GetStash<TreasureMarkComponent>().Set(entity, std::move(component));
}

TreasureMarkSpawnSystem::TreasureMarkSpawnSystem(std::shared_ptr<Items::ItemTemplateLoader> itemTemplateLoader,
                                                 std::shared_ptr<TreasureTemplateLoader> treasureTemplateLoader)
    : itemTemplateLoader(std::move(itemTemplateLoader)), treasureTemplateLoader(std::move(treasureTemplateLoader)) {}

void TreasureMarkSpawnSystem::OnAwake() {
    SpawnSystem::OnAwake();
    World()->GetEvent<TreasureMarkDiscoverEvent>();
}

// `data` is taken by value so that the coroutine owns its copy across the awaits below.
Kestrel::Task<TreasureMarkTemplate> TreasureMarkSpawnSystem::CreateTemplate(TreasureMark data,
                                                                           Kestrel::CancellationToken token) {
    const std::shared_ptr<TreasureMarkModel> model = data.model;
    int count = 0;
    // Fails before anything is loaded, so marks built from a finished template have a valid
    // position in their treasure.
    if (TreasureMarkFactory::PositionOf(*model, count) < 0) {
        throw Kestrel::ArgumentException(
            fmt::format("Treasure mark {}: its treasure {} does not list it", model->Id(), model->treasureModel.Id()));
    }
    TreasureMarkTemplate result;
    // One slot for each dig, rewarded or not, because the vector's size is the dig count. With 3
    // digs and rewards only on the second, the slots are none, items, none, and DigCount is still
    // 3.
    result.ticks.resize(model->ticks.size());
    for (std::size_t index = 0; index < model->ticks.size(); ++index) {
        const auto& rewards = model->ticks[index].rewards;
        if (!rewards) {
            continue;
        }
        for (const TreasureMarkModel::ItemParticles& particles : *rewards) {
            const std::shared_ptr<Items::ItemDataModel> item = particles.item.Get();
            if (!item) {
                continue;
            }
            // The vector is not resized after this point, so the reference stays valid across the
            // awaits. The slot is filled at the first item that resolves; a dig whose items are
            // all missing keeps none.
            auto& slot = result.ticks[index];
            if (!slot) {
                slot.emplace();
            }
            // Adds one entry per particle: a particleCount of 4 with itemPerParticle 5 gives four
            // entries of 5 each. A count of 0 leaves an empty list, not none.
            for (int i = 0; i < particles.particleCount; ++i) {
                auto load = itemTemplateLoader->LoadAsync(item, token);
                const Entity itemEntity = co_await load;
                slot->emplace_back(itemEntity, particles.itemPerParticle);
            }
        }
    }
    auto treasureLoad = treasureTemplateLoader->LoadAsync(model->treasureModel.Get(), token);
    result.treasure = co_await treasureLoad;
    result.requiredTool = model->requiredTool;
    co_return result;
}

void TreasureMarkSpawnSystem::CreateRuntimeComponent(const TreasureMark& data, const TreasureMarkTemplate& markTemplate,
                                                     Entity entity) {
    // Without a saved state the mark starts active at dig 0 and raises no navigator request.
    TreasureMarkFactory::Create(*World(), data, markTemplate, nullptr, entity);
}

void TreasureMarkSpawnSystem::CreateRuntimeComponent(const TreasureMark& data, const TreasureMarkTemplate& markTemplate,
                                                     const TreasureMarkState& state, Entity entity) {
    TreasureMarkFactory::Create(*World(), data, markTemplate, &state, entity, SavedNavigatorMarkId());
}

// Gives none when the stage has no saved state, its state is of another kind, or no navigator was
// ever saved. The id is also none once the end of a hunt has been saved, so no request is raised
// then.
std::optional<std::string> TreasureMarkSpawnSystem::SavedNavigatorMarkId() const {
    const std::string stageId = StageId();
    if (!stageStateRepository->HasStageState(stageId)) {
        return std::nullopt;
    }
    const auto state =
        std::dynamic_pointer_cast<Stages::ExplorationStageState>(stageStateRepository->GetStageState(stageId));
    if (!state || !state->navigatorState) {
        return std::nullopt;
    }
    return state->navigatorState->treasureMarkId;
}

}  // namespace Cobbleton::Content
