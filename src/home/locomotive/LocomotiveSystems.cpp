/*
 * Takes the locomotive from scene object to saved state in four steps that meet only through
 * components on its entity. The spawn system gets or builds a template, queues the pair and on
 * release swaps the scene component for the runtime ones, adding restore requests. The restore
 * system uses up its request to resume or finish a saved construction. The upgrade system pays for
 * a level, starts its construction and marks the entity dirty, which makes the serialization
 * system write the home state. The level index is raised at purchase, so the saved index already
 * names the level under construction.
 */
#include "home/locomotive/LocomotiveSystems.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageUtility.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/train/TrainDataModels.h"
#include "world/ICobbleWorld.h"
#include "world/actions/UnlockComponents.h"
#include "world/database/IRuntimeDatabase.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Debug;

// The world pointer is copied into its field first and then moved into the builder. Members
// initialize in declaration order, so builder must stay declared after cobbleWorld, or the field
// would receive an emptied pointer.
LocomotiveSpawnSystem::LocomotiveSpawnSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                             std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                             std::shared_ptr<CarriageTemplateLoader> carriageLoader,
                                             std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                             std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                             std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld,
                                             Kestrel::CancellationToken sessionToken)
    : stageStates(std::move(stageStates)),
      database(std::move(database)),
      cobbleWorld(cobbleWorld),
      builder(std::move(cobbleWorld), std::move(carriageLoader), std::move(countedItemLoader), std::move(assetLoader)),
      sessionToken(std::move(sessionToken)) {}

void LocomotiveSpawnSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // An entity matches only until its build starts, because CreateAsync sets IsLoadingFlag. After
    // release it stays out, since Locomotive is gone and LocomotiveComponent is present.
    scene = &world.Filter()
                 .With<Locomotive>()
                 .Without<LocomotiveComponent>()
                 .Without<Stages::IsLoadingFlag>()
                 .Build();
    // A source of its own lets Dispose cancel this system's builds without cancelling the session,
    // while the end of the session still reaches them through the link.
    cancellation = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(sessionToken);
}

void LocomotiveSpawnSystem::OnUpdate(float) {
    if (!scene->IsEmpty()) {
        // A build that finishes at once releases into the queue while the filter would change.
        starting.clear();
        for (const Entity entity : *scene) {
            starting.push_back(entity);
        }
        // CreateAsync sets IsLoadingFlag, which the filter excludes, so the loop walks the copied
        // list and not the filter itself.
        for (const Entity entity : starting) {
            CreateAsync(entity, cancellation.Token()).Forget();
        }
    }
    // Runs on each update, even with nothing new to start, because builds begun in earlier updates
    // may have finished since. One that finishes at once is released in this same update.
    ReleaseSpawnQueue();
}

void LocomotiveSpawnSystem::Dispose() {
    // Builds still waiting end through the cancellation catch in CreateAsync and queue nothing.
    // Those already queued are dropped by the clear, so neither kind reaches Release.
    cancellation.Cancel();
    spawnQueue.clear();
}

Kestrel::Task<> LocomotiveSpawnSystem::CreateAsync(Entity entity, Kestrel::CancellationToken token) {
    Kestrel::Ecs::World* world = entity.World();
    // Set before the first wait. Without it the next update would find the entity in the filter
    // again and start a second build.
    world->GetStash<Stages::IsLoadingFlag>().Set(entity, {});
    std::shared_ptr<Stages::LocomotiveDataModel> model = world->GetStash<Locomotive>().Get(entity).model;
    std::exception_ptr failure;
    Entity templateEntity;
    try {
        if (!model) {
            throw Kestrel::ArgumentNullException("Нет модели локомотива");
        }
        const std::string id = model->Id();
        // The template is stored under the model's id, so a second request for the same id waits
        // for the existing entry and does not build again.
        if (database->Has(id)) {
            auto wait = database->GetAsync(id, token);
            Entity cached = co_await wait;
            templateEntity = cached;
        } else {
            Entity created;
            const auto lock = database->CreateWithLock(cobbleWorld->Get(), id, created);
            // The new entity is filled while the creation lock is held, and it becomes
            // templateEntity only after the wait succeeds. A failed build therefore never reaches
            // the queue.
            auto filled = Ecs::Database::FillUnderLock(lock, builder.BuildAsync(created, model, token));
            co_await filled;
            templateEntity = created;
        }
    } catch (const Kestrel::OperationCanceledException&) {
        co_return;
    } catch (...) {
        // Kept for later, so that the check that the entity still lives covers the failure path as
        // well as the successful one.
        failure = std::current_exception();
    }
    // The world is asked for again because the entity or its whole world may have gone during the
    // wait. The pointer taken at the start must not be used past this point.
    world = entity.World();
    if (world == nullptr || !world->IsAlive(entity)) {
        co_return;
    }
    if (failure) {
        // Not retried on this stage: without its scene component the locomotive leaves the filter,
        // and without the loading mark the stage still becomes ready.
        Debug::LogError(fmt::format("Шаблон локомотива не создан: {}", Kestrel::Engine::DescribeException(failure)));
        world->GetStash<Locomotive>().Remove(entity);
        world->GetStash<Stages::IsLoadingFlag>().Remove(entity);
        co_return;
    }
    spawnQueue.push_back({entity, templateEntity});
}

void LocomotiveSpawnSystem::ReleaseSpawnQueue() {
    if (spawnQueue.empty()) {
        return;
    }
    // Indexing and copying each entry keep the loop valid if the queue grows during Release, and
    // an entry added that way is handled in the same pass. Either entity may have died since it
    // was queued, so both are checked.
    for (std::size_t i = 0; i < spawnQueue.size(); ++i) {
        const Queued queued = spawnQueue[i];
        if (World()->IsAlive(queued.entity) && World()->IsAlive(queued.templateEntity)) {
            Release(queued);
        }
    }
    spawnQueue.clear();
}

// Order matters here: the runtime components and restore requests go on first, the scene component
// comes off after them, and the loading mark goes last, so the stage can't count as ready with a
// half-made locomotive.
void LocomotiveSpawnSystem::Release(const Queued& queued) {
    Kestrel::Ecs::World& world = *World();
    const Entity entity = queued.entity;
    // A copy, since the component itself is removed further down. The local name hides the filter
    // field scene.
    const Locomotive scene = world.GetStash<Locomotive>().Get(entity);
    const LocomotiveTemplate& layout = world.GetStash<LocomotiveTemplate>().Get(queued.templateEntity);
    const CarriageTemplate& levels = world.GetStash<CarriageTemplate>().Get(queued.templateEntity);
    const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
    const std::shared_ptr<LocomotiveState> saved = home->locomotiveState;

    world.GetStash<Stages::WorldObjectComponent>().Set(entity, {scene.model->Id(), "LocomotiveComponent"});
    LocomotiveComponent locomotive;
    locomotive.carriageLineContainer = scene.carriageLineContainer;
    locomotive.transform = scene.transform;
    locomotive.carriageStub = layout.carriageStub;
    locomotive.comingSoonCarriage = layout.comingSoonCarriage;
    locomotive.comingSoonHint = layout.comingSoonHint;
    world.GetStash<LocomotiveComponent>().Set(entity, std::move(locomotive));

    int levelIndex = saved ? saved->levelIndex : 0;
    // The size is cast to int before the subtraction, so an empty list gives -1, raised to 0, and
    // not a huge unsigned number. With 4 levels lastLevel is 3, and a saved index of 5 becomes 3.
    const int lastLevel = std::max(0, static_cast<int>(levels.levels.size()) - 1);
    if (levelIndex < 0 || levelIndex > lastLevel) {
        // Only a design that lost levels gets here; the nearest level keeps the train usable.
        const int clamped = std::clamp(levelIndex, 0, lastLevel);
        Debug::LogWarning(fmt::format("Сохранённый уровень локомотива {} вне уровней модели, взят {}", levelIndex,
                                      clamped));
        levelIndex = clamped;
    }
    world.GetStash<BaseCarriageComponent>().Set(entity, {queued.templateEntity, levelIndex});
    // Without a saved record the locomotive starts at level 0 with no construction to restore. The
    // carriage request below is set either way.
    if (saved) {
        world.GetStash<LocomotiveStateRestoreRequest>().Set(entity, {saved->constructionTimeDate, saved->isLocked});
    }
    world.GetStash<CarriageStateRestoreRequest>().Set(entity, {home->carriages});

    WorkerPlacementComponent placement = WorkerPlacementComponent::Create(1, InhabitantRole::Any);
    const Entity figure = world.CreateEntity();
    world.GetStash<InhabitantHomeView>().Set(figure, {layout.playerPrefab});
    Ecs::Extensions::DestroyWithSystems(figure);
    placement.TryAdd(figure);
    world.GetStash<WorkerPlacementComponent>().Set(entity, std::move(placement));

    world.GetStash<Locomotive>().Remove(entity);
    Ecs::Extensions::DestroyWithSystems(entity);
    world.GetStash<Stages::IsLoadingFlag>().Remove(entity);
}

void LocomotiveRestoreSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    locomotives = &World()->GetAspectFactory<LocomotiveAspect>();
}

void LocomotiveRestoreSystem::Process(Entity entity, LocomotiveComponent&, LocomotiveStateRestoreRequest& request,
                                      float) {
    Kestrel::Ecs::World& world = *World();
    const LocomotiveAspect locomotive = locomotives->Get(entity);
    // The full time comes from the level the saved index points to, which is the one being built.
    // If it is 600 and 400 seconds are left, the component gets 400 as remaining and 600 as base.
    const float base = static_cast<float>(locomotive.Level().constructionTime);
    const int remaining = CarriageUtility::WholeSecondsLeft(base, request.constructionTimeDate, CarriageUtility::Now());
    if (remaining > 0) {
        world.GetStash<Buildings::BrokenObjectComponent>().Set(entity, {static_cast<float>(remaining), base});
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
        world.GetStash<Buildings::RepairRequest>().Set(entity, {});
    } else if (request.isLocked) {
        world.GetStash<Buildings::RepairCompleteFrame>().Set(entity, {});
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
    }
    world.GetStash<LocomotiveStateRestoreRequest>().Remove(entity);
}

void LocomotiveUpgradeSystem::OnAwake() {
    SimpleUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    locomotives = &world.GetAspectFactory<LocomotiveAspect>();
    // CarriageUpgradeFrame lasts one frame. Serialization relies on that to tell the start of an
    // upgrade from later saves.
    Ecs::Extensions::RegisterOneFrameFilter<CarriageUpgradeFrame>(world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
}

void LocomotiveUpgradeSystem::Process(Entity entity, CarriageUpgradeRequest&, LocomotiveComponent&, float) {
    Kestrel::Ecs::World& world = *World();
    const LocomotiveAspect locomotive = locomotives->Get(entity);
    CarriageTemplate::Level* next = nullptr;
    if (!locomotive.TryGetNextLevel(next)) {
        Debug::Log("Локомотив на последнем уровне: улучшение не начато");
    } else if (locomotive.TryPurchase(next->upgradePrice, Items::SpendResourceType::UpgradeLocomotive,
                                      "CarriageUpgradeRequest")) {
        // next points at the level itself and not at an index, so it still names the purchased
        // level after the increment. Going from 0 to 1, the construction time below is that of
        // level 1.
        ++locomotive.BaseCarriageComponent().currentLevelIndex;
        world.GetStash<Buildings::BrokenObjectComponent>().Set(entity,
                                                               {static_cast<float>(next->constructionTime), 0.0f});
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
        world.GetStash<CarriageUpgradeFrame>().Set(entity, {});
        world.GetStash<Buildings::RepairRequest>().Set(entity, {});
        // The dirty mark is what brings the entity to the serialization system, which must see it
        // while CarriageUpgradeFrame is still set, or the construction date is not saved.
        Ecs::Extensions::SetDirty(entity);
    }
    world.GetStash<CarriageUpgradeRequest>().Remove(entity);
}

LocomotiveSerializationSystem::LocomotiveSerializationSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates)
    : stageStates(std::move(stageStates)) {}

void LocomotiveSerializationSystem::Process(Entity entity, LocomotiveComponent&, BaseCarriageComponent& base,
                                            Ecs::Database::IsDirtyFlag&, float) {
    Kestrel::Ecs::World& world = *World();
    const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
    // The record is created at the first save. Until then its absence tells Release that there is
    // nothing to restore.
    if (!home->locomotiveState) {
        home->locomotiveState = std::make_shared<LocomotiveState>();
    }
    LocomotiveState& state = *home->locomotiveState;
    state.levelIndex = base.currentLevelIndex;
    // Later saves must leave the date alone. Rewriting it 200 seconds into a 600-second
    // construction would make a restore count the full 600 again instead of 400.
    if (world.GetStash<CarriageUpgradeFrame>().Has(entity) &&
        world.GetStash<Buildings::BrokenObjectComponent>().Has(entity)) {
        state.constructionTimeDate = CarriageUtility::Now();
    }
    state.isLocked = world.GetStash<Ecs::Actions::IsLocked>().Has(entity);
    // Without this the entity would match again and be written on every late update.
    Ecs::Extensions::RemoveDirty(entity);
}

}  // namespace Cobbleton::Home
