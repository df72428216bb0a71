/*
 * Turns the saved home state into mirror entities and condenses what happens on them into
 * notification conditions. The spawn system creates the aggregator, the locomotive and the
 * carriages once the world is ready, and gives each carriage a create frame for the kind-specific
 * loaders. MirrorWorldReadySystem waits until no mirror carries IsLoadingFlag, then publishes the
 * lasting flag and the one-frame marker. The aggregator system reads flags on the mirrors and on
 * separate entities into the aggregator component. The serialization system works on the same
 * mirrors and writes back into existing records only.
 */
#include "home/exploration/CarriageMirrorSystems.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageUtility.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "home/exploration/CarriageMirrorComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/HomeStageState.h"
#include "stages/train/TrainDataModels.h"
#include "world/WorldReadyFlag.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/activation/ActivationTags.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Home {

namespace {

using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;

// Serves as the model's key and as both the model id and the unique id of the locomotive's world
// object.
constexpr const char* LocomotiveId = "LOCOMOTIVE";

// An empty list gives an empty price, which is still a value and so differs from the None of
// CarriageLevelComponent::upgradePrice.
std::vector<Items::CountedItem> Price(const std::vector<Items::CountedItemData>& data) {
    std::vector<Items::CountedItem> price;
    price.reserve(data.size());
    for (const Items::CountedItemData& item : data) {
        price.push_back(item.Get());
    }
    return price;
}

}  // namespace

// --- spawn

namespace {

// On the ready stage's entity once its mirrors are made.
struct MirrorsSpawnedFlag {};

}  // namespace

CarriageMirrorSpawnSystem::CarriageMirrorSpawnSystem(std::shared_ptr<Stages::IStageStateRepository> stageStates,
                                                     std::shared_ptr<App::IModelsRepository> models)
    : stageStates(std::move(stageStates)), models(std::move(models)) {}

void CarriageMirrorSpawnSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<CarriageMirrorCreateFrame>(world, CleanupOrder::Cleanup);
    // The lasting flag, not the one-frame marker: the stage loader readies the world in a continuation
    // that runs after this frame's updates, and the marker is cleaned up before the next ones.
    ready = &world.Filter().With<Ecs::WorldReadyFlag>().Without<MirrorsSpawnedFlag>().Build();
}

void CarriageMirrorSpawnSystem::OnUpdate(float) {
    if (ready->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    // A stage becomes ready once.
    for (const Entity readyEntity : *ready) {
        // Takes the entity out of the ready filter, so the next update does not create the mirrors
        // again.
        world.GetStash<MirrorsSpawnedFlag>().TryAdd(readyEntity);
    }
    const Entity aggregator = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    // Set before any mirror is made, so the aggregator exists even if the locomotive's model is
    // missing or the home has no carriages.
    world.GetStash<CarriageMirrorConditionsAggregator>().Set(aggregator, {});
    const std::shared_ptr<Stages::HomeStageState> home = stageStates->FetchHomeState();
    CreateLocomotiveMirror(*home);
    // A copy, so the loop does not depend on the home's own list staying unchanged while mirrors
    // are created.
    const std::vector<std::shared_ptr<CarriageState>> carriages = home->carriages;
    for (const auto& state : carriages) {
        if (state) {
            CreateCarriageMirror(state);
        }
    }
    world.Commit();
}

// Gathers the carriages on offer, the carriages already built and the locomotive's level facts.
// Without the model it returns early, and the caller still goes on to the carriage mirrors.
void CarriageMirrorSpawnSystem::CreateLocomotiveMirror(const Stages::HomeStageState& home) {
    if (!models->HasModel(LocomotiveId)) {
        Kestrel::Engine::Debug::LogError("Нет модели локомотива LOCOMOTIVE: зеркало поезда не создано");
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const auto model = models->GetModel<Stages::LocomotiveDataModel>(LocomotiveId);
    LocomotiveMirror mirror;
    // A carriage without levels has no first price and is left out. The model counts locomotive
    // levels from 1 and the mirror from 0, so a first level with locomotiveLevel 3 is stored as 2.
    // Built carriages are not subtracted: such a carriage stays in carriagesToBuild and is listed
    // in builtCarriagesIds as well.
    const auto addToBuild = [&mirror](const std::shared_ptr<Stages::CarriageDataModel>& carriage) {
        if (!carriage || carriage->Levels().empty()) {
            return;
        }
        const Stages::CarriageDataModel::Level& first = *carriage->Levels().front();
        mirror.carriagesToBuild.push_back({carriage->Id(), Price(first.upgradePrice), first.locomotiveLevel - 1});
    };
    for (const auto& link : model->carriages) {
        addToBuild(link.Get());
    }
    // Keeps a carriage from counting twice when it is both a prebuilt slot and a saved record.
    // Slot (A, 1) with record (A, 1) gives one entry, while records (A, 1) and (A, 2) give two.
    std::vector<std::pair<std::string, std::string>> built;
    const auto addBuilt = [&built](std::string modelId, std::string uniqueId) {
        std::pair<std::string, std::string> pair{std::move(modelId), std::move(uniqueId)};
        if (std::find(built.begin(), built.end(), pair) == built.end()) {
            built.push_back(std::move(pair));
        }
    };
    // A reserved carriage is offered like the linked ones. A prebuilt slot also counts as built
    // when the home state holds no record of it.
    for (const Stages::ReservedCarriageSlotData& slot : model->reservedCarriageSlots) {
        if (slot.IsCarriageEmpty()) {
            continue;
        }
        addToBuild(slot.carriage.Get());
        if (slot.prebuilt) {
            addBuilt(slot.carriage.Id(), slot.uniqueId);
        }
    }
    for (const auto& carriage : home.carriages) {
        if (carriage) {
            addBuilt(carriage->modelId, carriage->uniqueId);
        }
    }
    // Only the model id is kept, so an id appears here as often as it has different unique ids.
    for (auto& [modelId, uniqueId] : built) {
        mirror.builtCarriagesIds.push_back(std::move(modelId));
    }

    const Entity entity = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    world.GetStash<LocomotiveMirror>().Set(entity, std::move(mirror));
    world.GetStash<CarriageMirror>().Set(entity, {});
    world.GetStash<Stages::WorldObjectComponent>().Set(entity, {LocomotiveId, LocomotiveId});
    world.GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});

    const int count = static_cast<int>(model->levels.size());
    const LocomotiveState* state = home.locomotiveState.get();
    bool inBuild = false;
    int levelIndex = 0;
    if (state != nullptr) {
        levelIndex = state->levelIndex;
        if (levelIndex < 0 || levelIndex >= count) {
            Kestrel::Engine::Debug::LogError(fmt::format(
                "Локомотив: levelIndex {} вне уровней модели ({}), берём последний", levelIndex, count));
            // The nearest valid index, so a bad record does not cost the train its locomotive
            // mirror: with 5 levels, 7 becomes 4 and -1 becomes 0. A model without levels gives 0.
            levelIndex = std::clamp(levelIndex, 0, std::max(count - 1, 0));
        }
        // Read before the index is lowered below, because the saved index names the level under
        // construction and the time belongs to that level.
        const float upgradeTime = count > 0 ? static_cast<float>(model->levels[levelIndex].upgradeTime) : 0.0f;
        int secondsLeft = 0;
        // With time left, the mirror gets a repair request and the remaining seconds. With none
        // left but the record still locked, it goes straight to RepairCompleteFrame, which the
        // aggregator system reads as a finished construction. Both cases count as being in the
        // build process.
        if (CarriageUtility::TryGetRepairTime(upgradeTime, state->constructionTimeDate, secondsLeft)) {
            world.GetStash<Buildings::RepairRequest>().Set(entity, {});
            world.GetStash<Buildings::BrokenObjectComponent>().Set(
                entity, Buildings::BrokenObjectComponent{static_cast<float>(secondsLeft), 0});
            inBuild = true;
        } else if (state->isLocked) {
            world.GetStash<Buildings::RepairCompleteFrame>().Set(entity, {});
            inBuild = true;
        }
        if (inBuild) {
            // The level under construction is not reached yet. A saved index of 3 is shown as
            // level 2, and the price taken below is then that of level 3; index 0 stays 0.
            levelIndex = std::max(levelIndex - 1, 0);
        }
    }
    CarriageLevelComponent level;
    level.levelIndex = levelIndex;
    level.isInBuildProcess = inBuild;
    // Without a saved state the index is 0 and every count except 1 passes this test. The range
    // check in the next condition then catches a model with no levels, which ends up as max level.
    const bool hasNext = state != nullptr ? levelIndex < count - 1 : count != 1;
    if (hasNext && levelIndex + 1 < count) {
        level.upgradePrice = Price(model->levels[levelIndex + 1].price);
        level.isMaxLevel = false;
    } else {
        // upgradePrice stays None here, which on its own reads as a free upgrade, so isMaxLevel
        // has to be consulted before the price.
        level.isMaxLevel = true;
    }
    world.GetStash<CarriageLevelComponent>().Set(entity, std::move(level));
}

// Every check comes before CreateEntity, so a rejected record leaves no half-filled entity behind
// and the caller simply moves on to the next one.
void CarriageMirrorSpawnSystem::CreateCarriageMirror(const std::shared_ptr<CarriageState>& state) {
    Kestrel::Ecs::World& world = *World();
    if (!models->HasModel(state->modelId)) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Вагон {}: нет модели \"{}\" (modelId), зеркало не создано", state->uniqueId, state->modelId));
        return;
    }
    std::shared_ptr<Stages::CarriageDataModel> model;
    // HasModel only shows that the id is known. A model that is not a carriage surfaces as an
    // exception, caught here so that one bad record does not stop the remaining mirrors.
    try {
        model = models->GetModel<Stages::CarriageDataModel>(state->modelId);
    } catch (const std::exception& error) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Вагон {}: модель \"{}\" (modelId) не вагон: {}", state->uniqueId, state->modelId, error.what()));
        return;
    }
    const std::vector<Stages::CarriageDataModel::Level*>& levels = model->Levels();
    const int count = static_cast<int>(levels.size());
    const int index = state->levelIndex;
    if (index < 0 || index >= count) {
        Kestrel::Engine::Debug::LogError(fmt::format("Вагон {}: levelIndex {} вне уровней модели \"{}\" ({}), зеркало не создано",
                                                     state->uniqueId, index, state->modelId, count));
        return;
    }
    const Stages::CarriageDataModel::Level& current = *levels[index];
    CarriageLevelComponent level;
    level.levelIndex = index;
    level.isMaxLevel = index >= count - 1;
    // Price and locomotive requirement belong to the level being bought, not the current one. At
    // index 1 of 3 levels they come from levels[2], and its locomotiveLevel 4 is stored as 3,
    // counted from 0.
    if (index < count - 1) {
        const Stages::CarriageDataModel::Level& next = *levels[index + 1];
        level.requiredLocomotiveLevel = next.locomotiveLevel - 1;
        level.upgradePrice = Price(next.upgradePrice);
    } else {
        // The last level has no successor, so its own price is recorded; isMaxLevel is what marks
        // that nothing more can be bought.
        level.upgradePrice = Price(current.upgradePrice);
    }

    const Entity entity = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    world.GetStash<CarriageMirror>().Set(entity, {});
    world.GetStash<Stages::WorldObjectComponent>().Set(entity, {state->modelId, state->uniqueId});
    world.GetStash<CarriageLevelComponent>().Set(entity, std::move(level));
    world.GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
    // Goes on carriages only, so the locomotive's mirror does not pass through the template
    // loaders.
    world.GetStash<CarriageMirrorCreateFrame>().Set(entity, CarriageMirrorCreateFrame{model, state});
    int secondsLeft = 0;
    // The same two cases as for the locomotive, but the level keeps its saved index and the
    // construction is marked with IsLocked.
    if (CarriageUtility::TryGetRepairTime(static_cast<float>(current.constructionTime), state->constructionStartTimeDate,
                                          secondsLeft)) {
        world.GetStash<Buildings::RepairRequest>().Set(entity, {});
        world.GetStash<Buildings::BrokenObjectComponent>().Set(
            entity, Buildings::BrokenObjectComponent{static_cast<float>(secondsLeft), 0});
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
    } else if (state->isLocked) {
        world.GetStash<Buildings::RepairCompleteFrame>().Set(entity, {});
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
    }
}

// --- mirror world loaded

void MirrorWorldReadySystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<MirrorWorldLoadedFrame>(world, CleanupOrder::Cleanup);
    loaded = &world.Filter().With<MirrorWorldLoadedFlag>().Build();
    mirrors = &world.Filter().With<CarriageMirror>().Build();
    loading = &world.Filter().With<CarriageMirror>().With<Stages::IsLoadingFlag>().Build();
}

// Depends on the loaders having handled the create frames first. If this ran between the spawn and
// their Process, no mirror would carry IsLoadingFlag yet and the world would count as loaded too
// early. The mirrors check covers the time before the spawn, when nothing is loading either.
void MirrorWorldReadySystem::OnUpdate(float) {
    if (!loaded->IsEmpty() || mirrors->IsEmpty() || !loading->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const Entity entity = Ecs::Extensions::DestroyWithSystems(world.CreateEntity());
    // This flag keeps the system from firing again, while the frame below is the single trigger
    // for systems such as CarriageFactoryProcessSystem.
    world.GetStash<MirrorWorldLoadedFlag>().Set(entity, {});
    world.GetStash<MirrorWorldLoadedFrame>().Set(entity, {});
    world.Commit();
}

// --- aggregator

void CarriageMirrorConditionsAggregatorSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    aggregators = &world.Filter().With<CarriageMirrorConditionsAggregator>().Build();
    buildAvailable = &world.Filter().With<CarriageBuildAvailabilityFlag>().Build();
    upgradeAvailable = &world.Filter().With<CarriageMirror>().With<CarriageUpgradeAvailableFlag>().Build();
    repairComplete = &world.Filter().With<CarriageMirror>().With<Buildings::RepairCompleteFrame>().Build();
    factoryFull = &world.Filter().With<CarriageFactoryFullStorageFlag>().Build();
}

void CarriageMirrorConditionsAggregatorSystem::OnUpdate(float) {
    if (aggregators->IsEmpty()) {
        return;
    }
    auto& stash = World()->GetStash<CarriageMirrorConditionsAggregator>();
    for (const Entity entity : *aggregators) {
        CarriageMirrorConditionsAggregator& aggregator = stash.Get(entity);
        // Assigned on each update, so both values fall back to false once the last flag is gone.
        aggregator.buildAvailable = !buildAvailable->IsEmpty();
        aggregator.upgradeAvailable = !upgradeAvailable->IsEmpty();
        // Only ever raised here, because the frame that reports the completion may be gone by the
        // next update.
        if (!repairComplete->IsEmpty()) {
            aggregator.buildComplete = true;
        }
        if (!factoryFull->IsEmpty()) {
            aggregator.factoryCollectAvailable = true;
        }
    }
}

// --- handler write-back

std::string CarriageHandlerSerializationSystem::GetStageId() {
    return std::string(Stages::HomeStageState::HomeStageId);
}

// Limits the write-back to mirrors, so other world objects with handlers are not looked up among
// the home's carriages.
Kestrel::Ecs::FilterBuilder& CarriageHandlerSerializationSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<CarriageMirror>();
}

// Empty because a mirror owns no field of the record besides its handlers; writing others here
// would overwrite the home's own data.
void CarriageHandlerSerializationSystem::UpdateState(Kestrel::Ecs::Entity, CarriageState&) {}

// Throws instead of returning a new record, which would add a carriage to the home state that was
// never built there.
std::shared_ptr<CarriageState> CarriageHandlerSerializationSystem::CreateState(Kestrel::Ecs::Entity, const std::string&,
                                                                               const std::string&) {
    throw Kestrel::InvalidOperationException(
        "Ошибка реализации: для вагона не создан заранее стейт на домашней локации.");
}

}  // namespace Cobbleton::Home
