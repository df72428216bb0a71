/*
 * Runs a factory carriage from its loaded template to its saved record. Spawning gives the slot a
 * paused timer, a receiver, a storage and worker places, plus a RestoreProducedItemsRequest when
 * there is a saved state. Once WaitingForAssignmentFlag is gone, the restore system pays that
 * request out and starts the timer; from then on the process system adds a batch for each finished
 * cycle until the receiver is full. Upgrades and regained focus rewrite the remaining time, and
 * serialization derives the production start from the same timer. TimerPausedFlag on the timer
 * entity is the shared switch for whether production runs.
 */
#include "home/factory/FactorySystems.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/carriages/CarriageUtility.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/engine/Debug.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/spawn/CountedItemLoader.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/timers/TimerAspect.h"

namespace Cobbleton::Home {

namespace {

using Kestrel::Ecs::Entity;
using Ecs::Timers::Timer;
using Ecs::Timers::TimerAspect;

// An entity without a WorldObjectComponent gives an empty id, so callers need no null check.
std::string UniqueIdOf(Kestrel::Ecs::World& world, Entity entity) {
    const auto* object = world.GetStash<Stages::WorldObjectComponent>().TryGet(entity);
    return object != nullptr ? object->uniqueId : std::string();
}

// The room left for the level's resource: capacity minus what is stored and flying in, not below 0.
int Room(const FactoryAspect& factory) {
    Items::ReceivedItemData data;
    // A receiver that reports no remainder for the item is read as having no room.
    if (!factory.receivers->Get(factory.Entity()).TryGetRemainItem(factory.Entity(), factory.Item().Id(), data)) {
        return 0;
    }
    // Keeping this at 0 or above also matters to AddWithinRoom, because std::clamp is undefined
    // when its upper bound is below its lower one.
    return std::max(0, data.item.count);
}

// Adds up to `count` (64-bit, so no sum of cycles overflows) within the room; returns what went in.
int AddWithinRoom(Kestrel::Ecs::World& world, const FactoryAspect& factory, std::int64_t count) {
    // With room for 5, a count of 12 puts in 5 and the other 7 are dropped. The upper bound is an
    // int, so the cast back cannot lose anything.
    const int added = static_cast<int>(std::clamp<std::int64_t>(count, 0, Room(factory)));
    world.GetAspectFactory<Items::ItemStorageAspect>()
        .Get(factory.Entity())
        .AddItem(Items::CountedEntityItem(factory.Item().item, added), Items::ItemSourceType::CarriageFactory,
                 std::nullopt);
    return added;
}

TimerAspect TimerOf(Kestrel::Ecs::World& world, const FactoryAspect& factory) {
    return world.GetAspectFactory<TimerAspect>().Get(factory.TimerEntity());
}

}  // namespace

FactoryLoaderDelegate::FactoryLoaderDelegate(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader)
    : countedItemLoader(std::move(countedItemLoader)) {}

bool FactoryLoaderDelegate::CanHandle(const Stages::CarriageDataModel& model) const {
    return dynamic_cast<const Stages::FactoryDataModel*>(&model) != nullptr;
}

Kestrel::Task<> FactoryLoaderDelegate::LoadTemplate(Entity entity, std::shared_ptr<Stages::CarriageDataModel> model,
                                                    Kestrel::CancellationToken token) {
    // The cast is unchecked and relies on CanHandle having accepted this model, which is where the
    // type is tested.
    auto factory = std::static_pointer_cast<Stages::FactoryDataModel>(model);
    FactoryTemplate result;
    // Levels are loaded one after another and appended in the model's order, because a level's
    // position in the list is its level index.
    for (const Stages::FactoryDataModel::FactoryLevel& data : factory->levels) {
        FactoryTemplate::Level level;
        level.duration = data.duration;
        level.capacity = data.capacity;
        auto load = countedItemLoader->LoadAsync(data.resource.Get(), token);
        Items::CountedEntityItem resource = co_await load;
        level.resource = resource;
        level.crew = data.crew;
        level.upgradeDescription = data.upgradeDescription;
        result.levels.push_back(std::move(level));
    }
    result.inhabitantRole = factory->inhabitantRole;
    result.failedToStoreMessage = factory->failedToStoreMessage;
    // The entity may have gone while items were loading. The template is also stored only when
    // complete, so a load that throws part way leaves no shortened level list.
    if (Kestrel::Ecs::World* world = entity.World(); world != nullptr && world->IsAlive(entity)) {
        world->GetStash<FactoryTemplate>().Set(entity, std::move(result));
    }
}

void FactorySpawnSystem::OnAwake() {
    // This override hides the base's version, so the base setup has to be called explicitly before
    // the one-frame marker is registered.
    CarriageSpawnSystem::OnAwake();
    Ecs::Extensions::RegisterOneFrameFilter<FactorySpawnFrame>(*World(), Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void FactorySpawnSystem::CreateRuntimeComponent(Stages::FactoryDataModel&, const FactoryTemplate& factoryTemplate,
                                                Entity entity) {
    // A template without levels is logged and the slot gets no FactoryComponent, so the systems
    // below, which filter on it, pass it over.
    if (factoryTemplate.levels.empty()) {
        Kestrel::Engine::Debug::LogError("Фабрика без уровней");
        return;
    }
    const FactoryTemplate::Level& level = factoryTemplate.levels.front();
    // A factory without a saved state begins at the first level with a whole cycle ahead and no
    // restore request.
    CreateInternal(entity, factoryTemplate, level.duration, level);
}

void FactorySpawnSystem::CreateRuntimeComponent(Stages::FactoryDataModel& data, const FactoryTemplate& factoryTemplate,
                                                const FactoryState& state, Entity entity) {
    if (factoryTemplate.levels.empty()) {
        Kestrel::Engine::Debug::LogError("Фабрика без уровней: " + state.uniqueId);
        return;
    }
    const int last = static_cast<int>(factoryTemplate.levels.size()) - 1;
    int levelIndex = state.levelIndex;
    // Both directions fall back to the last level, as in FactoryAspect::LevelOf: with 3 levels a
    // saved index of 5 or -1 becomes 2.
    if (levelIndex < 0 || levelIndex > last) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Фабрика {}: уровень {} вне списка, читается как последний", state.uniqueId, state.levelIndex));
        levelIndex = last;
    }
    const FactoryTemplate::Level& level = factoryTemplate.levels[static_cast<std::size_t>(levelIndex)];
    const auto& dataLevels = data.Levels();
    // Construction time is read from the data model, as LoadTemplate does not copy it into the
    // factory's levels. A level the model lacks counts as taking 0.
    const float constructionTime =
        levelIndex < static_cast<int>(dataLevels.size())
            ? static_cast<float>(dataLevels[static_cast<std::size_t>(levelIndex)]->constructionTime)
            : 0.0f;
    // Turns the saved dates into whole cycles finished in the meantime and the seconds left in the
    // one under way; the former go into the request, the latter into the timer.
    const CarriageUtility::ProductionProgress progress =
        Utility().CalculateProductionProgress(state.productionStartTimeDate, state.constructionStartTimeDate,
                                              state.isLocked, level.duration, constructionTime);
    CreateInternal(entity, factoryTemplate, progress.secondsLeft, level);
    const auto saved = state.items.find(level.resource.Id());
    // The items are not added at once: what a cycle yields depends on the workers, who are not
    // assigned yet. A resource missing from the record counts as 0 saved.
    World()->GetStash<RestoreProducedItemsRequest>().Set(
        entity, RestoreProducedItemsRequest{progress.cycles, saved != state.items.end() ? saved->second : 0});
}

void FactorySpawnSystem::CreateInternal(Entity entity, const FactoryTemplate& factoryTemplate,
                                        float productionRemainder, const FactoryTemplate::Level& level) {
    Kestrel::Ecs::World& world = *World();
    // Goes with the carriage, and with the stage's systems should the carriage outlive them.
    const Entity timer = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    Ecs::Extensions::DestroyWith(timer, entity);
    world.GetStash<Timer>().Set(timer, Timer(productionRemainder, level.duration));
    // Production starts paused because no workers are placed yet; TryUnpause lifts this after the
    // assignment.
    world.GetStash<Ecs::Timers::TimerPausedFlag>().Set(timer, {});
    world.GetStash<FactoryComponent>().Set(entity, FactoryComponent{timer, productionRemainder});
    // This single entry sets the capacity that Room and IsComplete measure against, and it is
    // rebuilt after an upgrade.
    Items::ItemReceiver receiver;
    receiver.items.push_back(Items::CountedEntityItem(level.resource.item, level.capacity));
    world.GetStash<Items::ItemReceiver>().Set(entity, std::move(receiver));
    world.GetStash<Items::ItemStorage>().Set(entity, Items::ItemStorage::Create(nullptr));
    world.GetStash<WorkerPlacementComponent>().Set(
        entity, WorkerPlacementComponent::Create(level.crew, factoryTemplate.inhabitantRole));
    // Both filters of FactoryRestoreProducedItemsSystem exclude this flag. Without it the missed
    // cycles could be paid out before the workers' productivity counts.
    world.GetStash<WaitingForAssignmentFlag>().Set(entity, {});
    world.GetStash<FactorySpawnFrame>().Set(entity, {});
}

FactoryFocusSyncSystem::FactoryFocusSyncSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                               std::shared_ptr<CarriageUtility> utility)
    : stageStates(std::move(stageStates)), utility(std::move(utility)) {}

void FactoryFocusSyncSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    regained = &world.Filter().With<Timer>().With<Ecs::Timers::TimerRegainedFrame>().Build();
    factories = &world.Filter().With<FactoryComponent>().With<BaseCarriageComponent>().Build();
    aspects = &world.GetAspectFactory<FactoryAspect>();
}

void FactoryFocusSyncSystem::OnUpdate(float) {
    if (regained->IsEmpty() || factories->IsEmpty()) {
        return;
    }
    auto& factoryStash = World()->GetStash<FactoryComponent>();
    // A timer holds no link back to its carriage, so each regained one is compared with the
    // factories' timer entities. The nested loop costs nothing in frames without a regained timer.
    for (const Entity timer : *regained) {
        for (const Entity factory : *factories) {
            if (factoryStash.Get(factory).timerEntity == timer) {
                Sync(factory);
            }
        }
    }
}

void FactoryFocusSyncSystem::Sync(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    const FactoryAspect factory = aspects->Get(entity);
    // A full factory has no room for missed cycles, so its timer is left as it is.
    if (factory.IsComplete()) {
        return;
    }
    const std::string uniqueId = UniqueIdOf(world, entity);
    std::shared_ptr<FactoryState> state;
    for (const auto& carriage : stageStates->FetchHomeState()->carriages) {
        if (carriage && carriage->uniqueId == uniqueId) {
            state = std::dynamic_pointer_cast<FactoryState>(carriage);
            // A record under this id that is not a FactoryState ends the sync with an error,
            // whereas no record at all ends it quietly below.
            if (!state) {
                Kestrel::Engine::Debug::LogError("Фабрика " + uniqueId + ": сохранена запись другого вида");
                return;
            }
            break;
        }
    }
    if (!state) {
        return;
    }
    float constructionTime = 0;
    if (const auto* carriageTemplate = world.GetStash<CarriageTemplate>().TryGet(factory.Carriage().templateEntity)) {
        // A negative index is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned value. An index past the end leaves the construction time at 0.
        const auto index = static_cast<std::size_t>(std::max(factory.LevelIndex(), 0));
        if (index < carriageTemplate->levels.size()) {
            constructionTime = static_cast<float>(carriageTemplate->levels[index].constructionTime);
        }
    }
    const CarriageUtility::ProductionProgress progress = utility->CalculateProductionProgress(
        state->productionStartTimeDate, state->constructionStartTimeDate, state->isLocked, factory.Level().duration,
        constructionTime);
    // The component's remainder and the timer's remaining time are set to the same figure, so the
    // two do not drift apart.
    factory.FactoryComponent().productionRemainder = progress.secondsLeft;
    TimerAspect timer = TimerOf(world, factory);
    timer.Timer().remainTime = progress.secondsLeft;
    // A cycle that finished in the meantime is already part of progress.cycles. If the flag
    // stayed, FactoryProcessSystem could pay for it a second time.
    world.GetStash<Ecs::Timers::TimerFinishedFlag>().Remove(factory.TimerEntity());
    if (progress.cycles >= 1) {
        // savedCount is 0 because the stored items never left the storage and would be doubled.
        // The pause stops production until the restore system has paid the cycles and calls
        // TryUnpause.
        world.GetStash<RestoreProducedItemsRequest>().Set(entity, RestoreProducedItemsRequest{progress.cycles, 0});
        timer.Pause();
    }
}

void FactoryUpgradeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    started = &world.Filter().With<FactoryComponent>().With<IsBuilt>().With<CarriageUpgradeFrame>().Build();
    completed =
        &world.Filter().With<FactoryComponent>().With<IsBuilt>().With<Buildings::RepairCompleteFrame>().Build();
    aspects = &world.GetAspectFactory<FactoryAspect>();
}

void FactoryUpgradeSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!started->IsEmpty()) {
        for (const Entity entity : *started) {
            const FactoryAspect factory = aspects->Get(entity);
            TimerAspect timer = TimerOf(world, factory);
            const Timer& running = timer.Timer();
            // Carries over the time already run, not the time left. A 60-second timer with 20 left
            // has run 40: against a duration of 50 that leaves 10, and against 30 it would be -10,
            // so max gives 0.
            factory.FactoryComponent().productionRemainder =
                std::max(0.0f, factory.Level().duration - (running.time - running.remainTime));
            // Production stands during the construction; the branch for completed repairs below
            // starts it again from the remainder just stored.
            timer.Pause();
        }
    }
    if (!completed->IsEmpty()) {
        for (const Entity entity : *completed) {
            const FactoryAspect factory = aspects->Get(entity);
            const FactoryTemplate::Level& level = factory.Level();
            factory.WorkerPlacement().maxCount = level.crew;
            Items::ItemReceiver& receiver = world.GetStash<Items::ItemReceiver>().Get(entity);
            // Clearing first leaves exactly one entry, so the old level's resource and capacity no
            // longer count towards IsComplete.
            receiver.items.clear();
            receiver.items.push_back(Items::CountedEntityItem(level.resource.item, level.capacity));
            TimerAspect timer = TimerOf(world, factory);
            timer.Restart(level.duration, factory.FactoryComponent().productionRemainder);
            // Asked only after the receiver has its new capacity, since a factory that was full
            // before may have room now. A full or unstaffed one stays paused.
            if (!factory.IsComplete() && factory.HasWorkers()) {
                timer.Unpause();
            }
        }
    }
}

void FactoryProcessSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    factories = &world.Filter().With<FactoryComponent>().With<IsBuilt>().Build();
    collected = &world.Filter().With<FactoryComponent>().With<WarehouseStoreFrame>().Build();
    finishedStash = &world.GetStash<Ecs::Timers::TimerFinishedFlag>();
    pausedStash = &world.GetStash<Ecs::Timers::TimerPausedFlag>();
    aspects = &world.GetAspectFactory<FactoryAspect>();
}

void FactoryProcessSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!factories->IsEmpty()) {
        auto& factoryStash = world.GetStash<FactoryComponent>();
        for (const Entity entity : *factories) {
            const Entity timerEntity = factoryStash.Get(entity).timerEntity;
            // The paused test keeps a full factory, paused further down, from being served again
            // on a finished flag that is still there.
            if (!finishedStash->Has(timerEntity) || pausedStash->Has(timerEntity)) {
                continue;
            }
            const FactoryAspect factory = aspects->Get(entity);
            // Productivity is read when the cycle ends, so the workers present at that moment
            // decide the whole batch.
            const int added = AddWithinRoom(world, factory, factory.Productivity());
            Ecs::Extensions::SetDirty(entity);
            TimerAspect timer = TimerOf(world, factory);
            // Checked after the batch is in. A factory that has just filled up waits for the
            // collection branch below; otherwise the next cycle begins.
            if (factory.IsComplete()) {
                timer.Pause();
            } else {
                timer.Restart(0, 0);
            }
            Kestrel::Engine::Debug::Log(fmt::format("Фабрика {}: +{} {}, всего {}", UniqueIdOf(world, entity), added,
                                                    factory.Item().Id(), factory.CurrentItemCount()));
        }
    }
    if (!collected->IsEmpty()) {
        auto& broken = world.GetStash<Buildings::BrokenObjectComponent>();
        for (const Entity entity : *collected) {
            const FactoryAspect factory = aspects->Get(entity);
            TimerAspect timer = TimerOf(world, factory);
            timer.Restart(0, 0);
            Ecs::Extensions::SetDirty(entity);
            // The collected filter does not ask for IsBuilt, so a carriage under repair can come
            // through here. Its timer is restarted but stays paused, and FactoryUpgradeSystem
            // decides about it on completion.
            if (!broken.Has(entity)) {
                timer.Unpause();
            }
        }
    }
}

void FactoryRestoreProducedItemsSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    requests = &world.Filter()
                    .With<FactoryComponent>()
                    .With<RestoreProducedItemsRequest>()
                    .Without<WaitingForAssignmentFlag>()
                    .Build();
    // Factories with a pending request are left out, so a change of workers cannot start the timer
    // before the missed output is back in the storage.
    assigned = &world.Filter()
                    .With<FactoryComponent>()
                    .With<AssignmentChangedFrame>()
                    .Without<WaitingForAssignmentFlag>()
                    .Without<RestoreProducedItemsRequest>()
                    .Build();
    aspects = &world.GetAspectFactory<FactoryAspect>();
}

void FactoryRestoreProducedItemsSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    if (!requests->IsEmpty()) {
        auto& stash = world.GetStash<RestoreProducedItemsRequest>();
        for (const Entity entity : *requests) {
            const RestoreProducedItemsRequest request = stash.Get(entity);
            const FactoryAspect factory = aspects->Get(entity);
            // With 3 items saved, 4 cycles and a productivity of 5 this is 3 + 20 = 23; in a
            // factory with room for 10, only 10 go in. Both operands are widened before the
            // product, so long absences do not overflow.
            const std::int64_t count = static_cast<std::int64_t>(request.savedCount) +
                                       static_cast<std::int64_t>(request.cycles) * factory.Productivity();
            if (count >= 1) {
                const int added = AddWithinRoom(world, factory, count);
                Kestrel::Engine::Debug::Log(fmt::format("Фабрика {}: восстановлено +{} {}, всего {}",
                                                        UniqueIdOf(world, entity), added, factory.Item().Id(),
                                                        factory.CurrentItemCount()));
            }
            // Removing the request lets FactorySerializationSystem write this factory again, and
            // the dirty mark asks for that. It is done even when nothing was produced, or the
            // record would stay held back.
            stash.Remove(entity);
            Ecs::Extensions::SetDirty(entity);
            // Comes after the payout because the restored items may have filled the factory, in
            // which case it has to stay paused.
            TryUnpause(factory);
        }
    }
    if (!assigned->IsEmpty()) {
        for (const Entity entity : *assigned) {
            TryUnpause(aspects->Get(entity));
        }
    }
}

void FactoryRestoreProducedItemsSystem::TryUnpause(const FactoryAspect& factory) {
    Kestrel::Ecs::World& world = *World();
    // Being under repair, full or without workers are each enough to leave the timer paused.
    if (!world.GetStash<Buildings::BrokenObjectComponent>().Has(factory.Entity()) && !factory.IsComplete() &&
        factory.HasWorkers()) {
        TimerOf(world, factory).Unpause();
    }
}

bool FactorySerializationSystem::HasTemplate(Entity templateEntity) {
    return World()->GetStash<FactoryTemplate>().Has(templateEntity);
}

void FactorySerializationSystem::UpdateState(FactoryState& state, Entity entity, Entity) {
    Kestrel::Ecs::World& world = *World();
    if (world.GetStash<RestoreProducedItemsRequest>().Has(entity)) {
        // The saved items are not back in the storage yet: the record keeps them and its start.
        return;
    }
    // Cleared before copying, so an item that has left the storage also leaves the record. With a
    // missing or released storage the record ends up without items.
    state.items.clear();
    if (const auto* storage = world.GetStash<Items::ItemStorage>().TryGet(entity); storage && !storage->items.IsReleased()) {
        for (const auto& [id, item] : *storage->items) {
            state.items[id] = item.count;
        }
    }
    const auto* factory = world.GetStash<FactoryComponent>().TryGet(entity);
    const auto* placement = world.GetStash<WorkerPlacementComponent>().TryGet(entity);
    // Only a built factory with at least one worker has a production start worth saving; the
    // others fall through to the minimum date at the end.
    if (factory != nullptr && world.GetStash<IsBuilt>().Has(entity) && placement != nullptr &&
        !placement->workers.empty()) {
        const Entity timer = factory->timerEntity;
        // A standing or just finished timer gives no current start, so the date already in the
        // record is kept.
        if (world.GetStash<Ecs::Timers::TimerPausedFlag>().Has(timer) ||
            world.GetStash<Ecs::Timers::TimerFinishedFlag>().Has(timer)) {
            return;
        }
        // The running timer is converted to a start date, which lets CalculateProductionProgress
        // work out the missed cycles from it when the factory is spawned or regains focus.
        state.productionStartTimeDate = Kestrel::Json::ToUtcDateTime(
            world.GetAspectFactory<Ecs::Timers::TimerSerializationAspect>().Get(timer).GetStartTimeDate());
        return;
    }
    // The minimum date overwrites an older start, so an unbuilt or unstaffed factory does not keep
    // the date of an earlier run.
    state.productionStartTimeDate = Kestrel::Json::MinUtcDateTime;
}

}  // namespace Cobbleton::Home
