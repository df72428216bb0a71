/*
 * Predicts from the saved state when a factory carriage's storage will be full and flags the
 * mirror at that moment. The loader attaches the factory state with its current level and an
 * initial worker placement. CarriageFactoryProcessSystem turns these and the placed workers into a
 * timer, and CarriageFactoryProgressSystem raises the full-storage flag when that timer finishes.
 * The saved state is only read, so the prediction credits nothing.
 */
#include "home/exploration/FactoryMirrorSystems.h"

#include <algorithm>
#include <cmath>

#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageUtility.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "home/exploration/InhabitantMirrorSystems.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Home {

namespace {
using Kestrel::Ecs::Entity;
}  // namespace

// The model already holds everything needed, so a finished task is returned and the entity and
// token go unused.
Kestrel::Task<CarriageFactoryTemplate> CarriageFactoryLoadingSystem::LoadTemplateAsync(
    std::shared_ptr<Stages::FactoryDataModel> model, Entity, Kestrel::CancellationToken) {
    return Kestrel::Task<CarriageFactoryTemplate>::FromResult(CarriageFactoryTemplate{model->inhabitantRole, model->levels});
}

void CarriageFactoryLoadingSystem::ProcessInternal(Entity mirror, const CarriageFactoryTemplate& data,
                                                   const std::shared_ptr<FactoryState>& state) {
    // Not producing when saved: never predicted.
    if (state->productionStartTimeDate == Kestrel::Json::MinUtcDateTime) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // The spawn has checked the level against the model already.
    const auto& level = data.levels.at(static_cast<std::size_t>(state->levelIndex));
    // The process system's filter asks for both components, so a factory that returned above gets
    // no timer from it.
    world.GetStash<CarriageFactoryComponent>().Set(mirror, CarriageFactoryComponent{state, level});
    world.GetStash<WorkerPlacementComponent>().Set(mirror, WorkerPlacementComponent::Create(level.crew, data.inhabitantRole));
}

void CarriageFactoryProgressSystem::OnAwake() {
    finished = &World()->Filter().With<CarriageFactoryComponent>().With<Ecs::Timers::TimerFinishedFrame>().Build();
}

void CarriageFactoryProgressSystem::OnUpdate(float) {
    if (finished->IsEmpty()) {
        return;
    }
    auto& flags = World()->GetStash<CarriageFactoryFullStorageFlag>();
    for (const Entity entity : *finished) {
        // A factory can finish a second timer after a new prediction; TryAdd then leaves the
        // existing flag in place.
        flags.TryAdd(entity);
    }
}

void CarriageFactoryProcessSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    loadedFrame = &world.Filter().With<MirrorWorldLoadedFrame>().Build();
    spawned = &world.Filter().With<InhabitantSpawnedMirrorFrame>().Build();
    factories = &world.Filter().With<CarriageFactoryComponent>().With<WorkerPlacementComponent>().Build();
}

// The first missing cycle is already running and costs only its remaining time, the others a full
// duration. With capacity 100, 70 produced, 20 per cycle, duration 60 and 15 seconds remaining,
// 1.5 rounds up to 2 cycles and gives 60 + 15 = 75 seconds. A storage that is already full gives
// 0. perCycle must not be zero.
float CarriageFactoryProcessSystem::SecondsToFull(int capacity, float produced, float perCycle, float duration,
                                                 float remaining) {
    const float cycles = std::ceil((static_cast<float>(capacity) - produced) / perCycle);
    const float seconds = cycles > 0 ? std::max(cycles - 1, 0.0f) * duration + remaining : 0.0f;
    return std::max(seconds, 0.0f);
}

void CarriageFactoryProcessSystem::OnUpdate(float) {
    // Inhabitants may spawn after the world has loaded and change the productivity, so each spawn
    // frame predicts all factories afresh.
    if (loadedFrame->IsEmpty() && spawned->IsEmpty()) {
        return;
    }
    if (factories->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& factoryStash = world.GetStash<CarriageFactoryComponent>();
    auto& placeStash = world.GetStash<WorkerPlacementComponent>();
    auto& inhabitants = world.GetStash<InhabitantHomeComponent>();
    auto& templates = world.GetStash<InhabitantHomeTemplate>();
    auto& timers = world.GetStash<Ecs::Timers::Timer>();
    const CarriageUtility utility;
    for (const Entity entity : *factories) {
        const CarriageFactoryComponent& factory = factoryStash.Get(entity);
        float workers = 0;
        for (const Entity worker : placeStash.Get(entity).workers) {
            const InhabitantHomeComponent* inhabitant = inhabitants.TryGet(worker);
            const InhabitantHomeTemplate* data = inhabitant != nullptr ? templates.TryGet(inhabitant->templateEntity) : nullptr;
            // A worker without its home component or template, or with a level outside the
            // template, adds nothing to this pass; a later spawn frame sums the workers again.
            if (data != nullptr && inhabitant->levelIndex >= 0 &&
                inhabitant->levelIndex < static_cast<int>(data->levels.size())) {
                workers += static_cast<float>(data->levels[static_cast<std::size_t>(inhabitant->levelIndex)].productivity);
            }
        }
        // Without a productive worker this factory is not predicted; the others still are.
        if (workers == 0) {
            continue;
        }
        const FactoryState& state = *factory.state;
        const Stages::FactoryDataModel::FactoryLevel& level = factory.currentLevel;
        const float duration = level.duration;
        // As the home will credit it: a locked carriage's cycle stops at its construction's start.
        const CarriageUtility::ProductionProgress progress = utility.CalculateProductionProgress(
            state.productionStartTimeDate, state.constructionStartTimeDate, state.isLocked, duration,
            static_cast<float>(level.constructionTime));
        // Productivities 2 and 3 with a resource count of 5 give 10 per cycle. Four finished
        // cycles make 40, and 15 items already stored raise the total to 55; a resource missing
        // from the stored items adds nothing.
        const float perCycle = workers + static_cast<float>(level.resource.count);
        float produced = perCycle * static_cast<float>(progress.cycles);
        const std::string& resourceId = level.resource.itemData.Id();
        if (const auto found = state.items.find(resourceId); found != state.items.end()) {
            produced += static_cast<float>(found->second);
        }
        const float seconds = SecondsToFull(level.capacity, produced, perCycle, duration, progress.secondsLeft);
        // Replaces the timer of an earlier prediction. A full storage gets a timer of 0 seconds,
        // so its flag comes by the same path as a later fill.
        timers.Set(entity, Ecs::Timers::Timer(seconds));
    }
}

}  // namespace Cobbleton::Home
