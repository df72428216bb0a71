/*
 * Runs craft buildings from their scene data to their saved record. The spawn system loads a
 * template of items, levels and activation conditions, and the factory turns it, together with a
 * saved record if there is one, into components on the building's entity and on its zone entities.
 * The update systems then work on those components: production spends the input zones' stock to
 * fill the output zone, an upgrade moves the building to its next level for a price, and unlocking
 * shows the zones again. Zones are matched to recipe inputs by index throughout, so their order
 * must be kept.
 */
#include "buildings/craft/CraftBuilding.h"

#include <algorithm>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "app/interfaces/ILogger.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/craft/CraftBuildingView.h"
#include "buildings/craft/CraftStartedCondition.h"
#include "buildings/storage/ZoneTimeData.h"
#include "buildings/upgrade/Upgrade.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "items/components/InventoryModel.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/json/Reader.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "stages/components/TileComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/CountedItemLoader.h"
#include "world/WorldReadyFlag.h"
#include "world/actions/UnlockAction.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/CommonTags.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/conditions/IConditionData.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/handlers/HandlerComponents.h"
#include "world/handlers/HandlerEntities.h"

namespace Cobbleton::Buildings {

using Ecs::Common::ProcessorComponent;
using Kestrel::Ecs::Entity;

namespace {

constexpr const char* ActivationHandlerId = "activation_handler";

// An unset or expired reference is passed over, so callers may hand in the transform of a zone the
// scene never assigned.
void SetShown(const Kestrel::Engine::Ref<Kestrel::Engine::Transform>& transform, bool shown) {
    if (Kestrel::Engine::Transform* object = transform.Get()) {
        object->GetGameObject().SetActive(shown);
    }
}

// Gives null for a dead entity as well as for a live one that carries no input zone, such as a
// surplus zone beyond the recipe. Callers test the pointer instead of the entity.
ResourceStorageInputZone* InputZoneOf(Kestrel::Ecs::World& world, Entity zone) {
    return world.IsAlive(zone) ? world.GetStash<ResourceStorageInputZone>().TryGet(zone) : nullptr;
}

ResourceStorageOutputZone* OutputZoneOf(Kestrel::Ecs::World& world, Entity zone) {
    return world.IsAlive(zone) ? world.GetStash<ResourceStorageOutputZone>().TryGet(zone) : nullptr;
}

// Lets a null zone through, so it can be chained straight onto InputZoneOf. The pointer leads into
// the zone's own map: changing the count through it changes the stock.
Utils::LimitedResource* ResourceOf(ResourceStorageInputZone* zone, const std::string& id) {
    if (zone == nullptr) {
        return nullptr;
    }
    const auto found = zone->limitedResources.find(id);
    return found == zone->limitedResources.end() ? nullptr : &found->second;
}

// A level may list fewer limits than the recipe has inputs; the missing ones read as 0. With
// limits {10, 5}, input 1 gets 5 and input 2 gets 0.
int LimitAt(const CraftBuildingLevel& level, std::size_t input) {
    return input < level.inputLimits.size() ? level.inputLimits[input] : 0;
}

}  // namespace

void CraftBuildingLevelDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("duration", duration);
    reader("inputLimits", inputLimits);
    reader("outputLimit", outputLimit);
    reader("price", price);
}

void CraftBuildingDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("inputData", inputData);
    reader("outputData", outputData);
    reader("levels", levels);
    reader("activationConditions", activationConditions);
    // The level number is not read from the JSON but taken from the position in the list: the
    // first entry becomes level 1, the third level 3. Saved records hold the zero-based index, so
    // reordering the list makes them point at another row.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i].level = static_cast<int>(i) + 1;
    }
}

void CraftBuilding::DeclareFields(Kestrel::Engine::FieldList<CraftBuilding>& fields) {
    fields.Add("dataModel", &CraftBuilding::dataModel)
        .Add("transform", &CraftBuilding::transform)
        .Add("balloonParent", &CraftBuilding::balloonParent)
        .Add("storageInput", &CraftBuilding::storageInput)
        .Add("storageOutput", &CraftBuilding::storageOutput);
    AddZoneTimeDataField(fields);
    fields.Add("physics", &CraftBuilding::physics);
}

// Works on a copy of the provider's data, so the fallback to the provider's own transform reaches
// the entity's component while the provider's fields stay unset.
void CraftBuildingProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    CraftBuilding data = GetData();
    if (!data.transform) {
        data.transform = &GetTransform();
    }
    world.GetStash<CraftBuilding>().Set(entity, std::move(data));
}

// Rewrites the entity's offer from building.currentLevelIndex, so it has to run after the index
// has changed. With index 0 the offer carries level 1, the price stored in the second row, and the
// limits of both rows. Returns whether an offer now stands.
bool CraftBuildingFactory::SetOffer(Kestrel::Ecs::World& world, const CraftBuildingComponent& building,
                                    const UpgradeBuildingLocalizationSettings& settings, Entity entity) {
    auto& offers = world.GetStash<UpgradeComponent>();
    const auto& levels = *building.levels;
    const std::size_t next = static_cast<std::size_t>(building.currentLevelIndex) + 1;
    // At the last level, or when the next one has no price item, an offer left from the level
    // before is removed. The upgrade system requires an UpgradeComponent, so a flag set on such a
    // building does nothing.
    if (next >= levels.size() || levels[next].price.item.IsNull()) {
        offers.Remove(entity);
        return false;
    }
    const CraftBuildingLevel& current = levels[next - 1];
    UpgradeComponent offer;
    offer.level = current.level;
    offer.price = {levels[next].price};
    // Only the first recipe input's limit is shown as the gain, even when the recipe has several:
    // limits {10, 5} growing to {15, 8} are offered as 10 to 15.
    offer.fromValue = LimitAt(current, 0);
    offer.toValue = LimitAt(levels[next], 0);
    offer.parameterName = settings.craftBuildingLimitName;
    offers.Set(entity, std::move(offer));
    return true;
}

// Needs at least one level, which CreateTemplate ensures, and inputZones in recipe order. A null
// state means a new building: level index 0, empty stock and no stock views to rebuild. A null
// conditionsFactory leaves the building unlocked whatever its conditions are.
void CraftBuildingFactory::Create(Kestrel::Ecs::World& world, const CraftBuilding& data,
                                  const CraftBuildingTemplate& objectTemplate, const CraftBuildingState* state,
                                  const UpgradeBuildingLocalizationSettings& settings,
                                  const Ecs::Conditions::ConditionsFactory* conditionsFactory, Entity entity,
                                  const std::vector<CraftZoneRef>& inputZones, const CraftZoneRef& outputZone) {
    const auto& levels = *objectTemplate.levels;
    const std::string modelId = data.dataModel ? data.dataModel->Id() : std::string();
    const std::string uniqueId = state != nullptr ? state->uniqueId : std::string();
    const auto warn = [&](const std::string& problem) {
        Kestrel::Engine::Debug::LogWarning(fmt::format("Craft building \"{}\": {}", uniqueId, problem));
    };

    // The saved record, brought into range.
    int levelIndex = state != nullptr ? state->level : 0;
    const int last = static_cast<int>(levels.size()) - 1;
    // The index is used to address the level table below, so it must be in range even if the table
    // has become shorter since the save: with 3 levels a saved 7 becomes 2, and a saved -1 becomes
    // 0.
    if (levelIndex < 0 || levelIndex > last) {
        warn(fmt::format("the saved level {} is outside its {} levels; read as {}", levelIndex, levels.size(),
                         std::clamp(levelIndex, 0, last)));
        levelIndex = std::clamp(levelIndex, 0, last);
    }
    int output = state != nullptr ? state->output : 0;
    if (output < 0) {
        warn(fmt::format("the saved output {} is negative; read as 0", output));
        output = 0;
    }
    Kestrel::OrderedDictionary<std::string, int> input;
    if (state != nullptr) {
        for (const auto& [id, count] : state->input) {
            // Stock is matched to the recipe by item id, not by position, so reordered recipe
            // inputs keep their counts. An item that has left the recipe has no zone to go to and
            // is dropped with a warning.
            const bool inRecipe = std::any_of(objectTemplate.input.begin(), objectTemplate.input.end(),
                                              [&](const Items::CountedEntityItem& item) { return item.Id() == id; });
            if (!inRecipe) {
                warn(fmt::format("the saved input \"{}\" is not in the recipe; ignored", id));
                continue;
            }
            if (count < 0) {
                warn(fmt::format("the saved input {} of \"{}\" is negative; read as 0", count, id));
            }
            input[id] = std::max(0, count);
        }
    }
    const CraftBuildingLevel& level = levels[static_cast<std::size_t>(levelIndex)];

    // 1. The zones go with the building.
    auto& voids = world.GetStash<Ecs::Common::VoidComponent>();
    // A provider left empty in the scene arrives here as a zone without a live entity, hence the
    // check before its components are touched.
    for (const CraftZoneRef& zone : inputZones) {
        if (world.IsAlive(zone.entity)) {
            voids.Set(zone.entity, {});
            Ecs::Extensions::DestroyWithSystems(zone.entity);
        }
    }
    if (world.IsAlive(outputZone.entity)) {
        voids.Set(outputZone.entity, {});
        Ecs::Extensions::DestroyWithSystems(outputZone.entity);
    }

    // 2 to 4. The offer, the cycle's processor and the component.
    CraftBuildingComponent building;
    // Zones without a live entity are pushed too. Leaving one out would shift the later ones, and
    // production, upgrades and unlocking would pair them with the wrong recipe input or limit.
    for (const CraftZoneRef& zone : inputZones) {
        building.storageInputEntities.push_back(zone.entity);
    }
    building.storageOutputEntity = outputZone.entity;
    building.input = objectTemplate.input;
    building.output = objectTemplate.output;
    building.levels = objectTemplate.levels;
    building.currentLevelIndex = levelIndex;
    building.id = modelId;
    // Reads the levels and the index set just above, and must come before the building is moved
    // into its stash further down.
    SetOffer(world, building, settings, entity);
    ProcessorComponent processor;
    // The elapsed part of a cycle is not in the saved record, so a restored building starts its
    // cycle over. That costs no stock, because inputs are only taken when a cycle finishes.
    processor.maxTime = level.duration;
    world.GetStash<ProcessorComponent>().Set(entity, std::move(processor));
    world.GetStash<Ecs::Common::TransformComponent>().Set(entity, Ecs::Common::TransformComponent{data.transform});
    CraftBuildingView* view = world.GetStash<CraftBuildingView>().TryGet(entity);
    if (view != nullptr && view->outputZoneVisual) {
        view->outputZoneVisual->SetActive(false);
    }

    // 5. One input zone per recipe input; the scene's extra zones are hidden.
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    for (std::size_t i = 0; i < inputZones.size(); ++i) {
        const CraftZoneRef& zone = inputZones[i];
        // A surplus zone gets no ResourceStorageInputZone, which is why InputZoneOf gives null for
        // it and the upgrade and saving code pass over it.
        if (i >= objectTemplate.input.size()) {
            SetShown(zone.transform, false);
            continue;
        }
        if (!world.IsAlive(zone.entity)) {
            continue;
        }
        const Items::CountedEntityItem& item = objectTemplate.input[i];
        ResourceStorageInputZone inputZone;
        inputZone.id = modelId;
        inputZone.type = Items::SpendResourceType::Craft;
        // An input without a saved count starts at 0. The entry is created all the same, because
        // production treats a missing entry as a shortage.
        const auto saved = input.find(item.Id());
        inputZone.limitedResources.try_emplace(
            item.Id(), Utils::LimitedResource(Items::CountedEntityItem(item.item, saved != input.end() ? saved->second : 0),
                                              LimitAt(level, i)));
        // The zone holds a single item, so its total limit equals that item's limit. An upgrade
        // has to change both together.
        inputZone.totalLimit = LimitAt(level, i);
        world.GetStash<ResourceStorageInputZone>().Set(zone.entity, std::move(inputZone));
        ProcessorComponent zoneProcessor;
        zoneProcessor.timeData = data.timeData;
        world.GetStash<ProcessorComponent>().Set(zone.entity, std::move(zoneProcessor));
        transforms.Set(zone.entity, Ecs::Common::TransformComponent{zone.transform});
        world.GetStash<ResourceStorageFlag>().Set(zone.entity, {});
    }

    // 6. The output zone.
    if (world.IsAlive(outputZone.entity)) {
        ResourceStorageOutputZone zone;
        zone.sourceType = Items::ItemSourceType::Craft;
        zone.originId = modelId;
        // The stock is keyed by the output item's id, the same key production uses to find it when
        // a cycle finishes.
        zone.limitedResources.try_emplace(objectTemplate.output.Id(),
                                          Utils::LimitedResource(Items::CountedEntityItem(objectTemplate.output.item, output),
                                                                 level.outputLimit));
        zone.totalLimit = level.outputLimit;
        world.GetStash<ResourceStorageOutputZone>().Set(outputZone.entity, std::move(zone));
        ProcessorComponent zoneProcessor;
        zoneProcessor.timeData = data.timeData;
        world.GetStash<ProcessorComponent>().Set(outputZone.entity, std::move(zoneProcessor));
        // Links the output zone back to the building's entity; the building itself refers to the
        // zone through storageOutputEntity.
        world.GetStash<StorageOwner>().Set(outputZone.entity, StorageOwner{entity});
        world.GetStash<ResourceStorageFlag>().Set(outputZone.entity, {});
    }
    const int animationLevel = level.level;
    world.GetStash<CraftBuildingComponent>().Set(entity, std::move(building));

    // 7. The lock.
    bool locked = false;
    // One handler holds all the activation conditions and a single UnlockAction. The saved handler
    // states go in with it, so its earlier progress is there when the lock is decided.
    if (!objectTemplate.activationConditions.empty() && conditionsFactory != nullptr) {
        Ecs::Handlers::Handler handler{ActivationHandlerId, {std::make_shared<Ecs::Actions::UnlockAction>()},
                                       objectTemplate.activationConditions};
        const std::vector<Entity> handlers = Ecs::Handlers::CreateHandlerEntities(
            world, entity, std::span<const Ecs::Handlers::Handler>(&handler, 1),
            state != nullptr ? std::span<const std::shared_ptr<World::HandlerState>>(state->handlers)
                             : std::span<const std::shared_ptr<World::HandlerState>>(),
            *conditionsFactory);
        // Only one handler was passed in, so the first entity is the one to ask. No entity at all,
        // or one already flagged as performed, leaves the building open.
        locked = !handlers.empty() && !world.GetStash<Ecs::Handlers::HandlerPerformedFlag>().Has(handlers.front());
    }
    if (locked) {
        world.GetStash<Ecs::Actions::IsLocked>().Set(entity, {});
        world.GetEvent<SetBuildingAnimationStateEvent>().NextFrame({entity, -1});
        // The unlock system has only entities to work with and finds what to show through their
        // TransformComponent. A zone hidden here without one would stay hidden after the unlock.
        // This loop also covers surplus zones, which were skipped above before getting theirs.
        for (const CraftZoneRef& zone : inputZones) {
            if (world.IsAlive(zone.entity)) {
                transforms.Set(zone.entity, Ecs::Common::TransformComponent{zone.transform});
            }
            SetShown(zone.transform, false);
        }
        if (world.IsAlive(outputZone.entity)) {
            transforms.Set(outputZone.entity, Ecs::Common::TransformComponent{outputZone.transform});
        }
        SetShown(outputZone.transform, false);
        if (view != nullptr && view->craftPopup) {
            view->craftPopup->SetEnabled(false);
        }
        // Gives the handlers on this entity a parent for their balloons; a building that starts
        // open is not given one here.
        Ecs::Handlers::BalloonParentComponent balloons;
        balloons.transforms.push_back(data.balloonParent);
        world.GetStash<Ecs::Handlers::BalloonParentComponent>().Set(entity, std::move(balloons));
    } else {
        // 8.
        world.GetEvent<SetBuildingAnimationStateEvent>().NextFrame({entity, animationLevel});
    }

    // 9. The views of a restored stock, without flights.
    if (state == nullptr) {
        // A new building has no stock, so there is nothing for the storage views to catch up with.
        return;
    }
    auto& frames = world.GetStash<ResourceStorageInputFrame>();
    if (!input.empty()) {
        // Bounded by both lists, since a scene may have fewer zones than the recipe has inputs.
        // Each input gets its own one-frame entity, as an entity holds one
        // ResourceStorageInputFrame and a second Set would replace the first.
        for (std::size_t i = 0; i < objectTemplate.input.size() && i < inputZones.size(); ++i) {
            const auto saved = input.find(objectTemplate.input[i].Id());
            if (saved == input.end()) {
                continue;
            }
            const Entity frame = Ecs::Extensions::CreateOneFrameEntity(world);
            frames.Set(frame, ResourceStorageInputFrame{Entity{}, inputZones[i].entity, saved->second, LimitAt(level, i),
                                                        objectTemplate.input[i]});
        }
    }
    // Uses the same frame component as a finished cycle, but with the whole restored stock as its
    // amount instead of one batch. An empty output sets none.
    if (output >= 1) {
        world.GetStash<CraftBuildingProduceFinishFrame>().Set(entity, CraftBuildingProduceFinishFrame{output});
    }
}

// Missing settings are replaced with defaults, so Spawn can dereference them without a check.
CraftBuildingSpawnSystem::CraftBuildingSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                                   std::shared_ptr<UpgradeBuildingLocalizationSettings> settings,
                                                   std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory)
    : countedItemLoader(std::move(countedItemLoader)),
      settings(settings ? std::move(settings) : std::make_shared<UpgradeBuildingLocalizationSettings>()),
      conditionsFactory(std::move(conditionsFactory)) {}

// The data comes by value and the model is held by its own pointer, because the coroutine suspends
// at each load and the caller's copy may be gone when it resumes. A model without levels or recipe
// inputs throws before anything is loaded; the factory relies on this when it picks a level.
Kestrel::Task<CraftBuildingTemplate> CraftBuildingSpawnSystem::CreateTemplate(CraftBuilding data,
                                                                              Kestrel::CancellationToken token) {
    const std::shared_ptr<CraftBuildingDataModel> model = data.dataModel;
    if (!model || model->levels.empty() || model->inputData.empty()) {
        throw Kestrel::InvalidOperationException(fmt::format(
            "Craft building \"{}\" needs a recipe input and a level", model ? model->Id() : std::string()));
    }
    CraftBuildingTemplate result;
    std::vector<Items::CountedItem> inputs;
    for (const auto& entry : model->inputData) {
        inputs.push_back(entry.Get());
    }
    auto loadInputs = countedItemLoader->LoadAsync(std::move(inputs), token);
    result.input = co_await loadInputs;
    auto loadOutput = countedItemLoader->LoadAsync(model->outputData.Get(), token);
    result.output = co_await loadOutput;
    auto levels = std::make_shared<std::vector<CraftBuildingLevel>>();
    for (const CraftBuildingLevelDataModel& levelData : model->levels) {
        CraftBuildingLevel level{levelData.level, levelData.duration, levelData.inputLimits, levelData.outputLimit, {}};
        const Items::CountedItem price = levelData.price.Get();
        // The first level needs no price, as nothing upgrades to it. From level 2 on, a missing
        // price is logged but the level is kept, so the numbering holds. SetOffer then makes no
        // offer for it, and the building stops at the level before.
        if (price.item) {
            auto loadPrice = countedItemLoader->LoadAsync(price, token);
            level.price = co_await loadPrice;
        } else if (levelData.level >= 2) {
            Kestrel::Engine::Debug::LogError(fmt::format(
                "Craft building \"{}\": level {} names no price item; it offers no upgrade to it", model->Id(),
                levelData.level));
        }
        levels->push_back(std::move(level));
    }
    // From here on the table is shared: each building made from this template points at it and
    // keeps only its own index, so a row must not be changed for one building.
    result.levels = std::move(levels);
    auto loadConditions = conditionsFactory->CreateSpecificationAsync(model->activationConditions, token);
    result.activationConditions = co_await loadConditions;
    co_return result;
}

// Both CreateRuntimeComponent overloads end here; a null state stands for a building without a
// saved record.
void CraftBuildingSpawnSystem::Spawn(const CraftBuilding& data, const CraftBuildingTemplate& objectTemplate,
                                     const CraftBuildingState* state, Entity entity) {
    std::vector<CraftZoneRef> inputs;
    // An unset provider becomes an empty CraftZoneRef and is not skipped, which keeps each zone at
    // the index of its recipe input.
    for (const auto& provider : data.storageInput) {
        inputs.push_back(provider ? CraftZoneRef{provider->GetEntity(), &provider->GetTransform()} : CraftZoneRef{});
    }
    const CraftZoneRef output = data.storageOutput
                                    ? CraftZoneRef{data.storageOutput->GetEntity(), &data.storageOutput->GetTransform()}
                                    : CraftZoneRef{};
    CraftBuildingFactory::Create(*World(), data, objectTemplate, state, *settings, conditionsFactory.get(), entity,
                                 inputs, output);
}

void CraftBuildingSpawnSystem::CreateRuntimeComponent(const CraftBuilding& data,
                                                      const CraftBuildingTemplate& objectTemplate, Entity entity) {
    Spawn(data, objectTemplate, nullptr, entity);
}

void CraftBuildingSpawnSystem::CreateRuntimeComponent(const CraftBuilding& data,
                                                      const CraftBuildingTemplate& objectTemplate,
                                                      const CraftBuildingState& objectState, Entity entity) {
    Spawn(data, objectTemplate, &objectState, entity);
}

// The views release their stacks while the world and its stashes can still be reached, so this
// runs ahead of the base Dispose. Without a world only the base part is left to do.
void CraftBuildingSpawnSystem::Dispose() {
    if (Kestrel::Ecs::World* world = World()) {
        auto& views = world->GetStash<CraftBuildingView>();
        for (const Entity entity :
             world->Filter().With<CraftBuildingComponent>().With<Ecs::Common::Activation::IsActive>().Build()) {
            if (auto* view = views.TryGet(entity)) {
                view->DisposeStacks();
            }
        }
    }
    SpawnSystem::Dispose();
}

// Missing settings become defaults and analytics may be null, but the inventory is used unchecked
// and has to be given.
CraftBuildingUpgradeSystem::CraftBuildingUpgradeSystem(std::shared_ptr<Items::InventoryModel> inventory,
                                                       std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                                       std::shared_ptr<UpgradeBuildingLocalizationSettings> settings)
    : inventory(std::move(inventory)),
      analytics(std::move(analytics)),
      settings(settings ? std::move(settings) : std::make_shared<UpgradeBuildingLocalizationSettings>()) {}

void CraftBuildingUpgradeSystem::OnAwake() {
    flagged = &World()->Filter().With<CraftBuildingComponent>().With<UpgradeFlag>().Build();
}

// Handles the buildings flagged for an upgrade. The level, the input limits, the payment and the
// next offer change in the same pass, so other systems do not meet a half-upgraded building. A
// building moves up at most one level per update.
void CraftBuildingUpgradeSystem::OnUpdate(float) {
    if (flagged->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& buildings = world.GetStash<CraftBuildingComponent>();
    auto& flags = world.GetStash<UpgradeFlag>();
    for (const Entity entity : *flagged) {
        CraftBuildingComponent& building = buildings.Get(entity);
        // The flag is taken off before any check, so a refused request is used up. Otherwise a
        // building that can't be paid for would be tried, and warned about, on every update.
        flags.Remove(entity);
        const std::size_t next = static_cast<std::size_t>(building.currentLevelIndex) + 1;
        if (next >= building.levels->size() || !world.GetStash<UpgradeComponent>().Has(entity)) {
            continue;
        }
        const CraftBuildingLevel& level = (*building.levels)[next];
        // The full price or no upgrade at all.
        if (level.price.item.IsNull() || !inventory->HasItem(level.price.Id(), level.price.count)) {
            Kestrel::Engine::Debug::LogWarning(
                fmt::format("Craft building \"{}\": upgrade to level {} refused, the price is {} \"{}\"", building.id,
                            level.level, level.price.count, level.price.Id()));
            continue;
        }
        // Changed before SetOffer runs below, which works out the following offer from this index.
        building.currentLevelIndex = static_cast<int>(next);
        for (std::size_t i = 0; i < building.storageInputEntities.size(); ++i) {
            if (ResourceStorageInputZone* zone = InputZoneOf(world, building.storageInputEntities[i])) {
                zone->totalLimit = LimitAt(level, i);
                // The limit sits in two places, on the zone and on each resource in it; the loop
                // keeps the two equal. The stored counts are left alone.
                for (auto& [id, resource] : zone->limitedResources) {
                    resource.limit = LimitAt(level, i);
                }
            }
        }
        // HasItem was asked for the same id and count above, so the inventory is known to cover
        // the price. The spending is booked under the building's id.
        inventory->RemoveItem(level.price.Id(), level.price.count, Items::SpendResourceType::Upgrade, building.id, false);
        CraftBuildingFactory::SetOffer(world, building, *settings, entity);
        Ecs::Extensions::SetDirty(entity);
        // Animations count levels from 1 and analytics gets the index from 0: going from level 1
        // to level 2 sends 2 here and 1 to the analytics below.
        world.GetEvent<ChangeBuildingAnimationStateEvent>().NextFrame({entity, building.currentLevelIndex + 1});
        world.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::Upgrade});
        if (analytics) {
            analytics->SendBuildingUpgrade(building.id, building.currentLevelIndex);
        }
    }
}

CraftBuildingProduceSystem::CraftBuildingProduceSystem(std::shared_ptr<Quest::QuestEventHandler> questEvents,
                                                       std::shared_ptr<App::ILogger> logger)
    : questEvents(std::move(questEvents)), logger(std::move(logger)) {}

// Both produce frames are registered for clean-up as one-frame components, so a start or finish
// mark does not stay on the building. The ready filter matches nothing until some entity carries
// WorldReadyFlag, which holds production back while the world is being set up.
void CraftBuildingProduceSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<CraftBuildingProduceStartFrame>(world,
                                                                            Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    Ecs::Extensions::RegisterOneFrameFilter<CraftBuildingProduceFinishFrame>(
        world, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
    buildings = &world.Filter().With<CraftBuildingComponent>().With<Ecs::Common::Activation::IsActive>().Build();
    ready = &world.Filter().With<Ecs::WorldReadyFlag>().Build();
}

// Logs one stop per started cycle: shouldLog is set when a cycle starts and cleared here, so a
// building that stays blocked does not write a line every frame. The world object's model id is
// preferred, with the building's own id as the fallback, and the tile id is empty without a tile.
void CraftBuildingProduceSystem::StopLogged(Entity entity, CraftBuildingComponent& building, std::string_view reason) {
    if (!building.shouldLog) {
        return;
    }
    building.shouldLog = false;
    if (logger) {
        Kestrel::Ecs::World& world = *World();
        const auto* worldObject = world.GetStash<Stages::WorldObjectComponent>().TryGet(entity);
        const auto* tile = world.GetStash<Stages::TileParent>().TryGet(entity);
        logger->LogCraftBuildingStopProducing(worldObject != nullptr ? worldObject->modelId : building.id,
                                              tile != nullptr ? tile->id : std::string(), reason);
    }
}

// Advances each active building's cycle. Time only runs while the output has room and the inputs
// suffice; a building blocked midway keeps its elapsed time and goes on from there. Stock is
// checked on every update but taken only at the end, so an interrupted cycle loses nothing.
void CraftBuildingProduceSystem::OnUpdate(float deltaTime) {
    if (buildings->IsEmpty() || ready->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& components = world.GetStash<CraftBuildingComponent>();
    auto& processors = world.GetStash<ProcessorComponent>();
    for (const Entity entity : *buildings) {
        CraftBuildingComponent& building = components.Get(entity);
        ProcessorComponent* processor = processors.TryGet(entity);
        ResourceStorageOutputZone* output = OutputZoneOf(world, building.storageOutputEntity);
        if (processor == nullptr || output == nullptr) {
            continue;
        }
        // Tested before the inputs, so a building with both a full output and too few inputs logs
        // the full storage as its reason.
        if (output->IsFull()) {
            StopLogged(entity, building, "Хранилище переполнено");
            continue;
        }
        bool enough = true;
        // A missing zone or entry counts as a shortage. Passing this loop therefore proves that
        // each recipe input has a zone index and a resource, and the spending step below depends
        // on that.
        for (std::size_t i = 0; i < building.input.size() && enough; ++i) {
            const Items::CountedEntityItem& recipe = building.input[i];
            const Utils::LimitedResource* resource =
                i < building.storageInputEntities.size()
                    ? ResourceOf(InputZoneOf(world, building.storageInputEntities[i]), recipe.Id())
                    : nullptr;
            enough = resource != nullptr && resource->item.count >= recipe.count;
        }
        if (!enough) {
            StopLogged(entity, building, "Недостаточно ресурсов");
            continue;
        }
        // Zero elapsed time marks a cycle that has not begun. A cycle resumed after a block has a
        // time above zero, so it is not logged or reported to the quests a second time.
        if (processor->currentTime == 0) {
            const auto* worldObject = world.GetStash<Stages::WorldObjectComponent>().TryGet(entity);
            const auto* tile = world.GetStash<Stages::TileParent>().TryGet(entity);
            if (logger) {
                logger->LogCraftBuildingStartProducing(worldObject != nullptr ? worldObject->modelId : building.id,
                                                       tile != nullptr ? tile->id : std::string());
            }
            // Arms StopLogged again, so the next block is written to the log once.
            building.shouldLog = true;
            world.GetStash<CraftBuildingProduceStartFrame>().Set(entity, CraftBuildingProduceStartFrame{building.input});
            if (questEvents) {
                questEvents->FireEvent(Quest::CraftStartedEvent(building.id));
            }
        }
        processor->currentTime += deltaTime;
        if (processor->currentTime < processor->maxTime) {
            continue;
        }
        // Time beyond the cycle's length is dropped: with a length of 2.0, going from 1.9 to 2.2
        // restarts at 0, not 0.2. At most one batch is made per update, however long the frame
        // was.
        processor->currentTime = 0;
        for (std::size_t i = 0; i < building.input.size(); ++i) {
            Utils::LimitedResource* resource =
                ResourceOf(InputZoneOf(world, building.storageInputEntities[i]), building.input[i].Id());
            // Dereferenced without a check, because the test above found this same resource
            // holding at least the recipe's count and nothing in between takes from it.
            resource->item.count -= building.input[i].count;
        }
        const auto found = output->limitedResources.find(building.output.Id());
        int added = 0;
        if (found != output->limitedResources.end()) {
            Utils::LimitedResource& stock = found->second;
            const int before = stock.item.count;
            // Fills up to the limit and drops the rest of the batch: 8 in stock, 5 made and a
            // limit of 10 give 10, with 2 added. The outer max keeps a stock already over its
            // limit, say 12 of 10, from being cut down.
            stock.item.count = std::max(before, std::min(before + building.output.count, stock.limit));
            added = stock.item.count - before;
        }
        // Carries the amount really added, which may be less than the recipe's output, so that
        // what is shown agrees with the stock.
        world.GetStash<CraftBuildingProduceFinishFrame>().Set(entity, CraftBuildingProduceFinishFrame{added});
        Ecs::Extensions::SetDirty(entity);
    }
}

void CraftBuildingUnlockSystem::OnAwake() {
    unlocked = &World()->Filter().With<Ecs::Actions::ObjectUnlockedFrame>().With<CraftBuildingComponent>().Build();
}

// Undoes what the factory hid when it locked the building: the zones are shown, the craft popup is
// enabled and an animation change is sent for the next frame.
void CraftBuildingUnlockSystem::OnUpdate(float) {
    if (unlocked->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    // A dead zone, or one without a TransformComponent, is passed over; the factory sets that
    // component on the zones of a locked building for this use.
    const auto show = [&](Entity zone, bool shown) {
        if (const auto* transform = world.IsAlive(zone) ? transforms.TryGet(zone) : nullptr) {
            SetShown(transform->transform, shown);
        }
    };
    for (const Entity entity : *unlocked) {
        const CraftBuildingComponent& building = world.GetStash<CraftBuildingComponent>().Get(entity);
        // Zones beyond the recipe are explicitly kept hidden: with two recipe inputs and three
        // zones, the third stays off.
        for (std::size_t i = 0; i < building.storageInputEntities.size(); ++i) {
            show(building.storageInputEntities[i], i < building.input.size());
        }
        show(building.storageOutputEntity, true);
        if (auto* view = world.GetStash<CraftBuildingView>().TryGet(entity); view != nullptr && view->craftPopup) {
            view->craftPopup->SetEnabled(true);
        }
        world.GetEvent<ChangeBuildingAnimationStateEvent>().NextFrame({entity, 0});
    }
}

Kestrel::Ecs::FilterBuilder& CraftBuildingSerializationSystem::OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<CraftBuildingComponent>();
}

// Writes the record the factory reads back: the zero-based level index, the input counts by item
// id and the output count. The time spent in a running cycle is not kept.
void CraftBuildingSerializationSystem::UpdateState(Entity owner, CraftBuildingState& state) {
    Kestrel::Ecs::World& world = *World();
    const CraftBuildingComponent& building = world.GetStash<CraftBuildingComponent>().Get(owner);
    state.level = building.currentLevelIndex;
    // Cleared first, so an item that no zone holds any more does not live on in the record with an
    // old count.
    state.input.clear();
    // Dead zones and those beyond the recipe have no input zone component and add nothing. If two
    // zones held the same item, the later count would replace the earlier one.
    for (const Entity zone : building.storageInputEntities) {
        if (const ResourceStorageInputZone* input = InputZoneOf(world, zone)) {
            for (const auto& [id, resource] : input->limitedResources) {
                state.input[id] = resource.TotalCount();
            }
        }
    }
    const ResourceStorageOutputZone* output = OutputZoneOf(world, building.storageOutputEntity);
    state.output = output != nullptr ? output->TotalCount() : 0;
}

std::shared_ptr<CraftBuildingState> CraftBuildingSerializationSystem::CreateState(Entity owner,
                                                                                  const std::string& modelId,
                                                                                  const std::string& uniqueId) {
    // Filled through UpdateState, so a new record and a refreshed one are written by the same
    // rules.
    auto state = std::make_shared<CraftBuildingState>(modelId, uniqueId);
    UpdateState(owner, *state);
    return state;
}

// Also registers the view's components and the craft-started condition, so this one call covers
// what scenes need for craft buildings.
void RegisterCraftBuildingComponents() {
    Kestrel::Engine::ComponentRegistry::Global().Register<CraftBuildingProvider>("CraftBuildingProvider");
    RegisterCraftBuildingViewComponents();
    RegisterCraftStartedCondition();
}

void RegisterCraftBuildingDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<CraftBuildingDataModel>();
}

}  // namespace Cobbleton::Buildings
