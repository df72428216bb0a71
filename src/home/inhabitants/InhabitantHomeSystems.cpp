/*
 * Carries inhabitants from their saved records in the home state to live entities and back. Adding
 * one writes a record; a single loading pass turns the records into templates and spawn requests,
 * which wait until a reception exists. Upgrading and clearing the new mark change the entity and
 * mark it dirty, and serialization then copies both values into the record. The uniqueId links
 * record, entity and registry entry, so it has to stay the same throughout. Levels are 0-based in
 * records and components, but 1-based in analytics and logs.
 */
#include "home/inhabitants/InhabitantHomeSystems.h"

#include <exception>
#include <unordered_set>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/models/IModelsRepository.h"
#include "core/assets/IAssetLoader.h"
#include "home/components/AddInhabitantHomeRequest.h"
#include "home/reception/ReceptionComponents.h"
#include "items/components/ItemStorage.h"
#include "items/storage/ItemStorageAspect.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

namespace {
using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;
using Ecs::Extensions::RegisterOneFrameFilter;

// Rethrowing is how the stored exception gets its type back, so that a std::exception can give its
// text; anything else becomes "?". The pointer must not be null, which the caller ensures by
// testing it first.
std::string Describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "?";
    }
}
}  // namespace

InhabitantHomeTemplateLoader::InhabitantHomeTemplateLoader(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                                           std::shared_ptr<Ecs::ICobbleWorld> world,
                                                           std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                                                           std::shared_ptr<Kestrel::IAssetLoader> assetLoader)
    : BaseTemplateLoader(std::move(world), std::move(database), std::move(assetLoader)),
      countedItemLoader(std::move(countedItemLoader)) {}

// Fills a local template across several awaits and stores it on the entity only at the end. If a
// price, icon or skin load throws, the entity gets no half-filled template. The model is held by
// value, so the levels being iterated stay alive while the coroutine is suspended.
Kestrel::Task<> InhabitantHomeTemplateLoader::LoadInternalAsync(Entity entity,
                                                                std::shared_ptr<InhabitantHomeDataModel> model,
                                                                std::string id, Kestrel::CancellationToken token) {
    InhabitantHomeTemplate result;
    result.levels.reserve(model->levels.size());
    for (const InhabitantHomeDataModel::Level& level : model->levels) {
        std::vector<Items::CountedItem> price;
        price.reserve(level.price.size());
        for (const Items::CountedItemData& item : level.price) {
            price.push_back(item.Get());
        }
        // Prices are awaited one level after another, which keeps result.levels in the model's
        // order. That order matters because levelIndex is used directly as an index into it.
        auto load = countedItemLoader->LoadAsync(std::move(price), token);
        std::vector<Items::CountedEntityItem> loaded = co_await load;
        // The model counts reception levels from 1 and the template from 0: a required level of 1
        // becomes index 0, and 3 becomes index 2.
        result.levels.push_back({level.productivity, level.receptionLevelRequired - 1, std::move(loaded)});
    }
    auto iconLoad = AssetLoader().LoadAsync<Kestrel::Engine::Sprite>(model->icon.key, token);
    result.icon = co_await iconLoad;
    auto skinLoad = AssetLoader().LoadAsync<Kestrel::Engine::GameObject>(model->skin.key, token);
    result.skin = co_await skinLoad;
    result.id = id;
    result.inhabitantName = model->inhabitantName;
    result.role = model->role;
    World().GetStash<InhabitantHomeTemplate>().Set(entity, std::move(result));
}

AddInhabitantHomeSystem::AddInhabitantHomeSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                                 std::shared_ptr<Stages::IWorldObjectRegistry> registry,
                                                 std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : stageStates(std::move(stageStates)), registry(std::move(registry)), analytics(std::move(analytics)) {}

void AddInhabitantHomeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    added = &world.Filter().With<InhabitantHomeAddedRequest>().Build();
    requests = &world.Filter().With<AddInhabitantHomeRequest>().Build();
}

// Turns each add request into a saved record and an announcement of it. No inhabitant entity is
// created here; that takes a spawn request, which the loading system makes from records.
void AddInhabitantHomeSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    // Announcements from earlier updates are marked before new ones are made below, so one created
    // in this update is not marked before the next update and other systems have time to read it.
    if (!added->IsEmpty()) {
        for (const Entity entity : *added) {
            Ecs::Extensions::MarkToRemove(entity);
        }
    }
    if (requests->IsEmpty()) {
        return;
    }
    auto& stash = world.GetStash<AddInhabitantHomeRequest>();
    for (const Entity entity : *requests) {
        // Copied rather than referenced, because the component holding the string is removed two
        // lines further on while the id is still needed.
        const std::string inhabitantId = stash.Get(entity).inhabitantId;
        const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
        stash.Remove(entity);
        const std::string uniqueId = registry->CreateAndAddUniqueId(inhabitantId);
        auto state = std::make_shared<InhabitantHomeState>(inhabitantId, uniqueId);
        state->level = 0;
        state->isNew = true;
        // The home state and the announcement share this one record object, so a later change of
        // level or isNew is visible through both.
        home->inhabitants.push_back(state);
        if (analytics) {
            // Level index 0 is reported as level 1, matching the levelIndex + 1 that an upgrade
            // sends. Without a sender the record is still added.
            analytics->SendInhabitantUpgrade(inhabitantId, 1);
        }
        const Entity request = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
        world.GetStash<InhabitantHomeAddedRequest>().Set(request, InhabitantHomeAddedRequest{state});
        Kestrel::Engine::Debug::Log(fmt::format("Житель {} ({}) едет в поезд", inhabitantId, uniqueId));
    }
}

InhabitantHomeLoadingSystem::InhabitantHomeLoadingSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                                         std::shared_ptr<App::IModelsRepository> models,
                                                         std::shared_ptr<InhabitantHomeTemplateLoader> templateLoader,
                                                         Kestrel::CancellationToken stageToken)
    : stageStates(std::move(stageStates)),
      models(std::move(models)),
      templateLoader(std::move(templateLoader)),
      stageToken(std::move(stageToken)) {}

void InhabitantHomeLoadingSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    RegisterOneFrameFilter<InhabitantHomeLoadingCompleteFrame>(world, CleanupOrder::Cleanup);
    ready = &world.Filter().With<Ecs::WorldReadyFlag>().Build();
    loaded = &world.Filter().With<InhabitantHomeLoadedFlag>().Build();
    // Linked to the stage's token, so loading stops either when the stage is cancelled or when
    // Dispose cancels this source, without cancelling the stage itself.
    cancellation = Kestrel::CancellationTokenSource::CreateLinkedTokenSource(stageToken);
}

void InhabitantHomeLoadingSystem::OnUpdate(float) {
    // Waits for the world to be ready, then starts one pass only: the flag entity created below
    // keeps this condition true on later updates.
    if (ready->IsEmpty() || !loaded->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const Entity flag = world.CreateEntity();
    world.GetStash<InhabitantHomeLoadedFlag>().Set(flag, {});
    world.Commit();
    // Nobody awaits this task, so a failed template load has to be caught and logged inside it
    // rather than reach a caller.
    CreateSpawnRequestAsync(flag, cancellation.Token()).Forget();
}

// Cancels before anything else, even when there is no world, so that a load still in flight stops
// at its next check and leaves the world alone.
void InhabitantHomeLoadingSystem::Dispose() {
    cancellation.Cancel();
    if (World() == nullptr) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // The entities are collected first, because disposing them while walking the filter would
    // change the set being iterated.
    std::vector<Entity> flags;
    for (const Entity entity : *loaded) {
        flags.push_back(entity);
    }
    for (const Entity entity : flags) {
        if (world.IsAlive(entity)) {
            world.DisposeEntity(entity);
        }
    }
}

// Loads the records one at a time. A duplicate or a failed record is skipped and the rest go on,
// whereas a cancellation ends the pass without the completion flag or frame.
Kestrel::Task<> InhabitantHomeLoadingSystem::CreateSpawnRequestAsync(Entity loadedFlag, Kestrel::CancellationToken token) {
    // A copy of the list, since AddInhabitantHomeSystem may push a record during an await and
    // invalidate the iterators. The record objects are still shared, but one added after this
    // point is not part of the pass.
    const std::vector<std::shared_ptr<InhabitantHomeState>> records = stageStates->FetchHomeState()->inhabitants;
    Kestrel::Ecs::World* world = World();
    std::unordered_set<std::string> seen;
    for (const auto& record : records) {
        if (!record) {
            continue;
        }
        // insert reports false in second when the id is already in the set, so the first record
        // with a uniqueId wins and no two inhabitants are spawned under the same id.
        if (!seen.insert(record->uniqueId).second) {
            Kestrel::Engine::Debug::LogWarning("Житель " + record->uniqueId + " записан дважды: второй пропущен");
            continue;
        }
        const Entity entity = world->CreateEntity();
        // Set before the first await, so the entity counts as loading for the whole time its
        // template is being fetched.
        world->GetStash<Stages::IsLoadingFlag>().Set(entity, {});
        std::shared_ptr<InhabitantHomeDataModel> model;
        std::exception_ptr failure;
        Entity templateEntity;
        // The handlers only note the outcome. The failure is dealt with after the check below,
        // because logging and disposing make sense only while the pass is still wanted and the
        // entity exists.
        try {
            model = models->GetModel<InhabitantHomeDataModel>(record->modelId);
            auto load = templateLoader->LoadAsync(model, token);
            Entity loadedTemplate = co_await load;
            templateEntity = loadedTemplate;
        } catch (const Kestrel::OperationCanceledException&) {
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        // The token is tested first on purpose: after a cancellation the short circuit keeps the
        // world pointer, taken before the awaits, from being used.
        if (token.IsCancellationRequested() || !world->IsAlive(entity)) {
            co_return;
        }
        if (failure) {
            Kestrel::Engine::Debug::LogError(fmt::format("Житель {} ({}) не загружен: {}", record->uniqueId,
                                                         record->modelId, Describe(failure)));
            world->DisposeEntity(entity);
            continue;
        }
        // The request is set before the loading flag is removed, so the entity is never without
        // both. Level and isNew are read after the await and so carry the record's current values.
        world->GetStash<InhabitantHomeSpawnRequest>().Set(
            entity, InhabitantHomeSpawnRequest{model->Id(), record->uniqueId, templateEntity, record->level, record->isNew});
        world->GetStash<Stages::IsLoadingFlag>().Remove(entity);
    }
    // Completion means that the records have been gone through, including skipped and failed ones,
    // not that the inhabitants exist: their requests may still be waiting for a reception. With an
    // empty list it is reached at once.
    if (world->IsAlive(loadedFlag)) {
        world->GetStash<InhabitantHomeLoadingCompleteFlag>().Set(loadedFlag, {});
    }
    world->GetStash<InhabitantHomeLoadingCompleteFrame>().Set(Ecs::Extensions::CreateOneFrameEntity(*world), {});
}

InhabitantHomeSpawnSystem::InhabitantHomeSpawnSystem(std::shared_ptr<Stages::IWorldObjectRegistry> registry)
    : registry(std::move(registry)) {}

void InhabitantHomeSpawnSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    RegisterOneFrameFilter<InhabitantHomeSpawnFrame>(world, CleanupOrder::Cleanup);
    requests = &world.Filter().With<InhabitantHomeSpawnRequest>().Build();
    receptions = &world.Filter().With<ReceptionComponent>().Build();
    inhabitants = &world.Filter().With<InhabitantHomeComponent>().Build();
}

// Requests stay untouched until a reception exists, and are then all handled in one update. Each
// inhabitant gets a new entity, and the one that carried the request is marked for removal.
void InhabitantHomeSpawnSystem::OnUpdate(float) {
    if (requests->IsEmpty() || receptions->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<InhabitantHomeSpawnRequest>();
    auto& templates = world.GetStash<InhabitantHomeTemplate>();
    auto& receptionStash = world.GetStash<ReceptionComponent>();
    // With several receptions, the first one in the filter takes all the inhabitants of this
    // update.
    const Entity reception = *receptions->begin();
    for (const Entity requestEntity : *requests) {
        // A copy, because the component is removed on the next line and its fields are used down
        // to the end of the loop.
        const InhabitantHomeSpawnRequest request = stash.Get(requestEntity);
        stash.Remove(requestEntity);
        Ecs::Extensions::MarkToRemove(requestEntity);
        // May be null when the entity has no template. The inhabitant is then still created, with
        // a null skin in its view.
        const InhabitantHomeTemplate* inhabitantTemplate = templates.TryGet(request.inhabitantTemplate);
        const Entity inhabitant = world.CreateEntity();
        world.GetStash<InhabitantHomeComponent>().Set(
            inhabitant, InhabitantHomeComponent{request.uniqueId, request.level, request.inhabitantTemplate});
        world.GetStash<InhabitantHomeView>().Set(
            inhabitant, InhabitantHomeView{inhabitantTemplate != nullptr ? inhabitantTemplate->skin : nullptr});
        world.GetStash<InhabitantHomeSpawnFrame>().Set(inhabitant, {});
        // Besides identifying the object, this keeps the modelId that Dispose needs to take the
        // inhabitant out of the registry again.
        world.GetStash<Stages::WorldObjectComponent>().Set(inhabitant, {request.modelId, request.uniqueId});
        registry->Add(request.modelId, request.uniqueId, inhabitant);
        if (request.isNew) {
            world.GetStash<IsNewInhabitantFlag>().Set(inhabitant, {});
        }
        receptionStash.Get(reception).inhabitants.push_back(inhabitant);
        Kestrel::Engine::Debug::Log(
            fmt::format("Житель {} ({}) в поезде, уровень {}", request.modelId, request.uniqueId, request.level + 1));
    }
}

// Undoes the spawning for inhabitants still alive. The entities are gathered first, so that
// disposing does not disturb the filter walk.
void InhabitantHomeSpawnSystem::Dispose() {
    if (World() == nullptr) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    std::vector<Entity> created;
    for (const Entity entity : *inhabitants) {
        created.push_back(entity);
    }
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    for (const Entity entity : created) {
        if (!world.IsAlive(entity)) {
            continue;
        }
        // Has to come before DisposeEntity: the modelId is read from a component of the entity
        // that is about to go.
        if (const auto* object = objects.TryGet(entity)) {
            registry->Remove(object->modelId, entity);
        }
        world.DisposeEntity(entity);
    }
}

InhabitantHomeUpgradeSystem::InhabitantHomeUpgradeSystem(std::shared_ptr<Analytics::IAnalyticEventsSender> analytics)
    : analytics(std::move(analytics)) {}

void InhabitantHomeUpgradeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    RegisterOneFrameFilter<InhabitantHomeUpgradeFrame>(world, CleanupOrder::Cleanup);
    requests = &world.Filter().With<InhabitantHomeUpgradeRequest>().With<InhabitantHomeComponent>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
}

void InhabitantHomeUpgradeSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    // The request is removed whatever TryUpgrade did. One that fails for lack of items or at the
    // top level is dropped, not retried, and has to be made again.
    for (const Entity inhabitant : *requests) {
        TryUpgrade(inhabitant);
        World()->GetStash<InhabitantHomeUpgradeRequest>().Remove(inhabitant);
    }
}

void InhabitantHomeUpgradeSystem::TryUpgrade(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    const InhabitantHomeAspect inhabitant = world.GetAspectFactory<InhabitantHomeAspect>().Get(entity);
    auto& storages = world.GetAspectFactory<Items::ItemStorageAspect>();
    for (const Entity player : *players) {
        // Guards the + 1 index below. With three levels, index 1 passes and reads the price of
        // level 2, while index 2 >= 3 - 1 returns. A template without levels also returns, as 0 >=
        // -1.
        if (inhabitant.IsMaxLevel()) {
            return;
        }
        const std::vector<Items::CountedEntityItem>& price =
            inhabitant.Levels()[static_cast<std::size_t>(inhabitant.LevelIndexIndex() + 1)].price;
        const Items::ItemStorageAspect storage = storages.Get(player);
        // The whole price is checked before the first item is taken, so a player who is short of
        // one item loses nothing.
        if (!storage.HasItems(price)) {
            return;
        }
        for (const Items::CountedEntityItem& item : price) {
            storage.RemoveItem(item, Items::SpendResourceType::Upgrade, inhabitant.Template().id);
        }
        // The aspect reads the component anew on each call, so the LevelIndexIndex() sent to
        // analytics below already includes this step: going from index 0 to 1 reports level 2.
        ++inhabitant.Inhabitant().levelIndex;
        world.GetStash<InhabitantHomeUpgradeFrame>().TryAdd(entity);
        // Without this mark the serialization system would not pick up the entity, and the paid
        // level would not reach the record.
        Ecs::Extensions::SetDirty(entity);
        if (analytics) {
            analytics->SendInhabitantUpgrade(inhabitant.Template().id, inhabitant.LevelIndexIndex() + 1);
        }
    }
}

void RemoveIsNewInhabitantSystem::OnAwake() {
    requests = &World()->Filter().With<RemoveIsNewInhabitantRequest>().Build();
}

void RemoveIsNewInhabitantSystem::OnUpdate(float) {
    if (requests->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& flags = world.GetStash<IsNewInhabitantFlag>();
    for (const Entity entity : *requests) {
        // The entity is marked dirty only when the flag was really there, so a repeated request
        // causes no needless save. The request itself is removed either way.
        if (flags.Has(entity)) {
            flags.Remove(entity);
            Ecs::Extensions::SetDirty(entity);
        }
        world.GetStash<RemoveIsNewInhabitantRequest>().Remove(entity);
    }
}

InhabitantHomeSerializationSystem::InhabitantHomeSerializationSystem(
    std::shared_ptr<Stages::IStageStateRepository> stageStates)
    : stageStates(std::move(stageStates)) {}

void InhabitantHomeSerializationSystem::OnAwake() {
    // The inhabitant component is required too, because OnUpdate reads it from each entity in the
    // filter.
    dirty = &World()->Filter().With<InhabitantHomeComponent>().With<Ecs::Database::IsDirtyFlag>().Build();
}

void InhabitantHomeSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
    auto& homes = world.GetStash<InhabitantHomeComponent>();
    auto& flags = world.GetStash<IsNewInhabitantFlag>();
    for (const Entity entity : *dirty) {
        const InhabitantHomeComponent& inhabitant = homes.Get(entity);
        // Matches by uniqueId and does not stop at the first hit, so a duplicate record that
        // loading skipped stays in step with the one it used. Null records are passed over.
        for (const auto& record : home->inhabitants) {
            if (record && record->uniqueId == inhabitant.uniqueId) {
                record->level = inhabitant.levelIndex;
                record->isNew = flags.Has(entity);
            }
        }
        // Cleared even when no record matched, so the entity is not searched for again until
        // something else changes it.
        Ecs::Extensions::RemoveDirty(entity);
    }
}

}  // namespace Cobbleton::Home
