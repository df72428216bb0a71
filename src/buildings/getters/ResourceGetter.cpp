/*
 * Runs buildings that turn time into units of one resource, from scene data through production,
 * upgrades and display to the saved record. The spawn system turns a data model into a template
 * with loaded item entities; the factory then builds the getter's component, upgrade offer,
 * processor and output zone from it. After that the systems meet through shared components:
 * production adds to the zone's stock, the view reads that stock, and an upgrade replaces the
 * zone's limits. Production, upgrade and collection mark the getter dirty; the serialization
 * system then writes its level and stock and clears the mark.
 */
#include "buildings/getters/ResourceGetter.h"

#include <algorithm>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/components/BuildingComponents.h"
#include "buildings/storage/ZoneTimeData.h"
#include "buildings/upgrade/Upgrade.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/pickups/PickupComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/json/Reader.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/CountedItemLoader.h"
#include "ui/common/CommonControls.h"
#include "world/ICobbleWorld.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"
#include "world/utilities/TimedAnimatorView.h"

namespace Cobbleton::Buildings {

using Ecs::Common::ProcessorComponent;
using Kestrel::Ecs::Entity;

// The level number is not read here: the owning model assigns it after the whole list is parsed.
void ResourceGetterLevelData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("duration", duration);
    reader("limit", limit);
    reader("price", price);
}

void ResourceGetterDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("resourceData", resourceData);
    reader("levels", levels);
    // Numbering by position ties the two ways of naming a level together: index 0 is level 1,
    // index 2 is level 3. Components and saved records hold the index, while offers and building
    // animations use the number.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i].level = static_cast<int>(i) + 1;
    }
}

void ResourceGetter::DeclareFields(Kestrel::Engine::FieldList<ResourceGetter>& fields) {
    fields.Add("transform", &ResourceGetter::transform)
        .Add("dataModel", &ResourceGetter::dataModel)
        .Add("storageOutput", &ResourceGetter::storageOutput);
    AddZoneTimeDataField(fields);
    fields.Add("physics", &ResourceGetter::physics);
}

// GetData gives the serialized component; the transform is filled in before the move into the
// stash, so later readers find one even when the scene names none.
void ResourceGetterBuildingProvider::AddComponentTo(Kestrel::Ecs::World& world, const Entity& entity) {
    ResourceGetter data = GetData();
    if (!data.transform) {
        data.transform = &GetTransform();
    }
    world.GetStash<ResourceGetter>().Set(entity, std::move(data));
}

void ResourceGetterView::DeclareFields(Kestrel::Engine::FieldList<ResourceGetterView>& fields) {
    fields.Add("limitedCounter", &ResourceGetterView::limitedCounter)
        .Add("icon", &ResourceGetterView::icon)
        .Add("progressBar", &ResourceGetterView::progressBar)
        .Add("animatorView", &ResourceGetterView::animatorView)
        .Add("pickupAnimator", &ResourceGetterView::pickupAnimator);
}

namespace {

// Called each frame for active getters, so it compares with the values kept in the view first.
// Those start at -1, which no stock of 0 or more matches, so the first call does write the text.
void ShowCounter(ResourceGetterView& view, int count, int limit) {
    if (view.shownCount == count && view.shownLimit == limit) {
        return;
    }
    view.shownCount = count;
    view.shownLimit = limit;
    // The counter is a short-lived wrapper around the view's text; what has to survive between
    // calls is kept in the view.
    Ui::LimitedCounter counter;
    counter.text = view.limitedCounter;
    counter.SetText(static_cast<float>(count), static_cast<float>(limit));
}

// Finds the entry for the getter's own product in its output zone. Null means the zone entity is
// gone, carries no zone component or has no entry for that resource. The result points into the
// component's map, so use it at once and don't keep it across frames or changes to the stash.
Utils::LimitedResource* Stock(Kestrel::Ecs::World& world, const ResourceGetterComponent& getter) {
    auto* zone = world.IsAlive(getter.outputZoneEntity)
                     ? world.GetStash<ResourceStorageOutputZone>().TryGet(getter.outputZoneEntity)
                     : nullptr;
    if (zone == nullptr) {
        return nullptr;
    }
    const auto found = zone->limitedResources.find(getter.producedResourceId);
    return found == zone->limitedResources.end() ? nullptr : &found->second;
}

}  // namespace

// Brings the entity's UpgradeComponent in line with the getter's current level and returns whether
// an offer exists. Call it after currentLevelIndex is set, since everything is derived from that
// index. With three levels and index 0 it offers index 1; with index 2, next is 3, which is past
// the end, so the offer is removed.
bool ResourceGetterFactory::SetOffer(Kestrel::Ecs::World& world, const ResourceGetterComponent& getter,
                                     const UpgradeBuildingLocalizationSettings& settings, Entity entity) {
    auto& offers = world.GetStash<UpgradeComponent>();
    const auto& levels = *getter.levels;
    const std::size_t next = static_cast<std::size_t>(getter.currentLevelIndex) + 1;
    if (next >= levels.size() || levels[next].price.item.IsNull()) {
        // Removing matters after an upgrade: the offer for the level just reached would otherwise
        // stay on the entity.
        offers.Remove(entity);
        return false;
    }
    // The offer shows the current level's number and limit next to the following level's price and
    // limit. With limits 10 and 15, fromValue is 10 and toValue 15.
    const ResourceGetterLevel& current = levels[next - 1];
    UpgradeComponent offer;
    offer.level = current.level;
    offer.price = {levels[next].price};
    offer.fromValue = current.limit;
    offer.toValue = levels[next].limit;
    offer.parameterName = settings.resourceGetterLimitName;
    offers.Set(entity, std::move(offer));
    return true;
}

void ResourceGetterFactory::Create(Kestrel::Ecs::World& world, const ResourceGetter& data,
                                   const ResourceGetterTemplate& objectTemplate, const ResourceGetterState* state,
                                   const UpgradeBuildingLocalizationSettings& settings, Entity entity) {
    // Without a provider in the scene data the zone is a default entity; the full overload tests
    // it with IsAlive before attaching anything.
    Create(world, data, objectTemplate, state, settings, entity,
           data.storageOutput ? data.storageOutput->GetEntity() : Entity{});
}

// Sets up everything the systems need on the getter and its zone. The template must hold at least
// one level, which CreateTemplate ensures by throwing on an empty list; the clamp and the level
// lookup below depend on it.
void ResourceGetterFactory::Create(Kestrel::Ecs::World& world, const ResourceGetter& data,
                                   const ResourceGetterTemplate& objectTemplate, const ResourceGetterState* state,
                                   const UpgradeBuildingLocalizationSettings& settings, Entity entity,
                                   Entity outputZone) {
    const auto& levels = *objectTemplate.levels;
    const std::string modelId = data.dataModel ? data.dataModel->Id() : std::string();
    // A fresh getter has no record and starts at index 0 with an empty stock. The saved level is
    // an index, not the level number.
    int levelIndex = state != nullptr ? state->level : 0;
    int output = state != nullptr ? state->output : 0;
    if (state != nullptr) {
        // With three levels, last is 2: a saved 5 becomes 2 and a saved -1 becomes 0. This can
        // happen when the model has fewer levels than when the record was written.
        const int last = static_cast<int>(levels.size()) - 1;
        if (levelIndex < 0 || levelIndex > last) {
            Kestrel::Engine::Debug::LogWarning(fmt::format(
                "Resource getter \"{}\": the saved level {} is outside its {} levels; read as {}", state->uniqueId,
                levelIndex, levels.size(), std::clamp(levelIndex, 0, last)));
            levelIndex = std::clamp(levelIndex, 0, last);
        }
        if (output < 0) {
            Kestrel::Engine::Debug::LogWarning(fmt::format(
                "Resource getter \"{}\": the saved output {} is negative; read as 0", state->uniqueId, output));
            output = 0;
        }
    }
    const ResourceGetterLevel& level = levels[static_cast<std::size_t>(levelIndex)];
    // Count 0 because this pair serves for its id and item template; the real stock is put into
    // the zone below.
    const Items::CountedEntityItem produced(objectTemplate.producedResource, 0);

    ResourceGetterComponent getter;
    getter.producedResourceId = produced.Id();
    getter.outputZoneEntity = outputZone;
    getter.levels = objectTemplate.levels;
    getter.currentLevelIndex = levelIndex;
    getter.id = modelId;
    // The offer is built from the local getter, so its levels and index must be filled in by now,
    // although the component itself is stored near the end.
    SetOffer(world, getter, settings, entity);

    if (auto* view = world.GetStash<ResourceGetterView>().TryGet(entity)) {
        // The counter and icon are set at creation, so they are right before the view system's
        // first update, which skips getters that are not active.
        ShowCounter(*view, output, level.limit);
        const auto* itemTemplate = produced.Template();
        if (view->icon && itemTemplate != nullptr) {
            view->icon->SetSprite(itemTemplate->icon);
        }
    }

    if (world.IsAlive(getter.outputZoneEntity)) {
        ResourceStorageOutputZone zone;
        zone.sourceType = Items::ItemSourceType::ResourceGetter;
        zone.originId = modelId;
        // The map key is the same id that production and the counter look up later; under any
        // other key they would find no entry.
        zone.limitedResources.try_emplace(getter.producedResourceId,
                                          Utils::LimitedResource(Items::CountedEntityItem(produced.item, output),
                                                                 level.limit));
        // The limit is held twice, per resource and for the zone as a whole. An upgrade has to
        // change both.
        zone.totalLimit = level.limit;
        world.GetStash<ResourceStorageOutputZone>().Set(getter.outputZoneEntity, std::move(zone));
        ProcessorComponent zoneProcessor;
        // The scene's time data goes to the zone's processor, while the getter's own processor
        // below takes the level's duration as its cycle length.
        zoneProcessor.timeData = data.timeData;
        world.GetStash<ProcessorComponent>().Set(getter.outputZoneEntity, std::move(zoneProcessor));
        world.GetStash<ResourceStorageFlag>().Set(getter.outputZoneEntity, {});
    }

    ProcessorComponent processor;
    processor.maxTime = level.duration;
    world.GetStash<ProcessorComponent>().Set(entity, std::move(processor));
    const int animationLevel = level.level;
    // The local getter is moved away here, so the offer and zone setup, which read from it, have
    // to come before this line.
    world.GetStash<ResourceGetterComponent>().Set(entity, std::move(getter));
    world.GetEvent<SetBuildingAnimationStateEvent>().NextFrame({entity, animationLevel});
}

// The settings are optional in the injection; a default object stands in for a missing one, so the
// later dereferences need no null check.
ResourceGetterSpawnSystem::ResourceGetterSpawnSystem(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader,
                                                     std::shared_ptr<UpgradeBuildingLocalizationSettings> settings)
    : countedItemLoader(std::move(countedItemLoader)),
      settings(settings ? std::move(settings) : std::make_shared<UpgradeBuildingLocalizationSettings>()) {}

// Loads what all levels need before any runtime component exists. The arguments are taken by value
// because the coroutine outlives the call that started it and reads them after its suspensions.
Kestrel::Task<ResourceGetterTemplate> ResourceGetterSpawnSystem::CreateTemplate(ResourceGetter data,
                                                                                Kestrel::CancellationToken token) {
    // A shared pointer of its own keeps the model alive while the loop over its levels is
    // suspended on a load.
    const std::shared_ptr<ResourceGetterDataModel> model = data.dataModel;
    if (!model || model->levels.empty()) {
        throw Kestrel::InvalidOperationException(
            fmt::format("Resource getter \"{}\" has no levels", model ? model->Id() : std::string()));
    }
    auto levels = std::make_shared<std::vector<ResourceGetterLevel>>();
    for (const ResourceGetterLevelData& levelData : model->levels) {
        ResourceGetterLevel level{levelData.level, levelData.duration, levelData.limit, {}};
        const Items::CountedItem price = levelData.price.Get();
        // A level without a price item keeps a null price entity, which SetOffer reads as no
        // offer. For level 1 that is normal and not logged, as no upgrade leads to it; from level
        // 2 on it blocks the upgrade path at that point.
        if (price.item) {
            auto loadPrice = countedItemLoader->LoadAsync(price, token);
            level.price = co_await loadPrice;
        } else if (levelData.level >= 2) {
            Kestrel::Engine::Debug::LogError(fmt::format(
                "Resource getter \"{}\": level {} names no price item; it offers no upgrade to it", model->Id(),
                levelData.level));
        }
        levels->push_back(std::move(level));
    }
    // Loaded with count 0, since the template keeps just the item's entity.
    auto loadResource = countedItemLoader->LoadAsync(Items::CountedItem{model->resourceData.Get(), 0}, token);
    const Items::CountedEntityItem produced = co_await loadResource;
    co_return ResourceGetterTemplate{produced.item, std::move(levels)};
}

// A null state tells the factory that there is no saved record.
void ResourceGetterSpawnSystem::CreateRuntimeComponent(const ResourceGetter& data,
                                                       const ResourceGetterTemplate& objectTemplate, Entity entity) {
    ResourceGetterFactory::Create(*World(), data, objectTemplate, nullptr, *settings, entity);
}

void ResourceGetterSpawnSystem::CreateRuntimeComponent(const ResourceGetter& data,
                                                       const ResourceGetterTemplate& objectTemplate,
                                                       const ResourceGetterState& objectState, Entity entity) {
    ResourceGetterFactory::Create(*World(), data, objectTemplate, &objectState, *settings, entity);
}

ResourceGetterUpgradeSystem::ResourceGetterUpgradeSystem(std::shared_ptr<Items::InventoryModel> inventory,
                                                         std::shared_ptr<Analytics::IAnalyticEventsSender> analytics,
                                                         std::shared_ptr<UpgradeBuildingLocalizationSettings> settings)
    : inventory(std::move(inventory)),
      analytics(std::move(analytics)),
      settings(settings ? std::move(settings) : std::make_shared<UpgradeBuildingLocalizationSettings>()) {}

void ResourceGetterUpgradeSystem::OnAwake() {
    flagged = &World()->Filter().With<ResourceGetterComponent>().With<UpgradeFlag>().Build();
}

// Handles each upgrade request once, in a fixed order: drop the flag, check level and offer, check
// the price, then change the level and everything derived from it.
void ResourceGetterUpgradeSystem::OnUpdate(float) {
    if (flagged->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& getters = world.GetStash<ResourceGetterComponent>();
    auto& flags = world.GetStash<UpgradeFlag>();
    for (const Entity entity : *flagged) {
        ResourceGetterComponent& getter = getters.Get(entity);
        // Cleared before the checks, so a refused request is not tried and logged again on the
        // next frame; a new attempt needs a new flag.
        flags.Remove(entity);
        const std::size_t next = static_cast<std::size_t>(getter.currentLevelIndex) + 1;
        // A request at the last level, or without a standing offer, is dropped silently.
        if (next >= getter.levels->size() || !world.GetStash<UpgradeComponent>().Has(entity)) {
            continue;
        }
        const ResourceGetterLevel& level = (*getter.levels)[next];
        // The full price or no upgrade at all.
        if (level.price.item.IsNull() || !inventory->HasItem(level.price.Id(), level.price.count)) {
            Kestrel::Engine::Debug::LogWarning(
                fmt::format("Resource getter \"{}\": upgrade to level {} refused, the price is {} \"{}\"", getter.id,
                            level.level, level.price.count, level.price.Id()));
            continue;
        }
        // The index moves first because SetOffer and the animation event below read it. Going from
        // index 0 to 1, the new offer is for index 2 and the animation gets level 2.
        getter.currentLevelIndex = static_cast<int>(next);
        // The zone copied its limits at creation, so they are replaced here; the counter picks up
        // the new one on the view system's next pass. The stock itself is untouched.
        if (auto* zone = world.IsAlive(getter.outputZoneEntity)
                             ? world.GetStash<ResourceStorageOutputZone>().TryGet(getter.outputZoneEntity)
                             : nullptr) {
            zone->totalLimit = level.limit;
            for (auto& [id, resource] : zone->limitedResources) {
                resource.limit = level.limit;
            }
        }
        inventory->RemoveItem(level.price.Id(), level.price.count, Items::SpendResourceType::Upgrade, getter.id, false);
        ResourceGetterFactory::SetOffer(world, getter, *settings, entity);
        // Marks the getter so that the new level reaches its saved record.
        Ecs::Extensions::SetDirty(entity);
        world.GetEvent<ChangeBuildingAnimationStateEvent>().NextFrame({entity, getter.currentLevelIndex + 1});
        world.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::Upgrade});
        if (analytics) {
            analytics->SendBuildingUpgrade(getter.id, getter.currentLevelIndex);
        }
    }
}

ResourceGetterViewSystem::ResourceGetterViewSystem(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld)
    : cobbleWorld(std::move(cobbleWorld)) {}

// The subscription's callback captures this, which is why it is kept in a member and released in
// Dispose.
void ResourceGetterViewSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    getters = &world.Filter().With<ResourceGetterComponent>().With<Ecs::Common::Activation::IsActive>().Build();
    outputs = &world.Filter().With<ResourceStorageOutputZone>().With<ResourceStorageOutputFrame>().Build();
    subscription = world.GetEvent<ResourceGetterProduceStartEvent>().Subscribe(
        [this](std::span<const ResourceGetterProduceStartEvent> events) { OnProduceStarted(events); });
}

// Stops the callback before the system goes away; the reset makes a second call do nothing.
void ResourceGetterViewSystem::Dispose() {
    if (subscription) {
        subscription->Dispose();
        subscription.reset();
    }
}

// Starts events are queued for the next frame, so the getter may have been destroyed or have lost
// a component by the time they arrive. The bar and the animator run for the processor's full cycle
// time and are independent of each other.
void ResourceGetterViewSystem::OnProduceStarted(std::span<const ResourceGetterProduceStartEvent> events) {
    Kestrel::Ecs::World& world = *World();
    for (const ResourceGetterProduceStartEvent& event : events) {
        if (!world.IsAlive(event.entity)) {
            continue;
        }
        auto* view = world.GetStash<ResourceGetterView>().TryGet(event.entity);
        const auto* getter = world.GetStash<ResourceGetterComponent>().TryGet(event.entity);
        const auto* processor = world.GetStash<ProcessorComponent>().TryGet(event.entity);
        if (view == nullptr || getter == nullptr || processor == nullptr) {
            continue;
        }
        if (view->progressBar) {
            view->progressBar->StartFilling(processor->maxTime, true, true);
        }
        if (view->animatorView) {
            view->animatorView->Play(processor->maxTime, getter->currentLevelIndex);
        }
    }
}

namespace {

// Plays one unit's flight and, once it has ended, asks for the collected effect and sound. The
// caller doesn't wait for it, so the item id and world handle are taken by value and live in the
// coroutine. Without a world handle the flight still plays, but no effect or sound follows.
Kestrel::Task<> FlyToReceiver(Items::ResourceDynamicPickupAnimator& animator, Kestrel::Engine::Transform* skin,
                              Kestrel::Engine::Transform& origin, std::string itemId,
                              std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, Entity receiver, Entity resource) {
    co_await animator.SendResource(skin, origin, std::move(itemId));
    if (cobbleWorld) {
        // The world is fetched after the flight, not carried across it.
        Kestrel::Ecs::World& world = cobbleWorld->Get();
        const Entity vfx = Ecs::Extensions::CreateOneFrameEntity(world);
        world.GetStash<Items::PlayCollectedVFXRequest>().Set(vfx, Items::PlayCollectedVFXRequest{receiver, resource});
        world.GetEvent<Audio::PlayFeedbackEvent>().NextFrame({Audio::FeedbackActionType::OutputItem});
    }
}

}  // namespace

// Does two jobs: refreshes the counters of active getters, then starts a flight for each zone that
// has an output frame. Both go through the getters, so with none active there is nothing to do.
void ResourceGetterViewSystem::OnUpdate(float) {
    if (getters->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& components = world.GetStash<ResourceGetterComponent>();
    auto& views = world.GetStash<ResourceGetterView>();
    for (const Entity entity : *getters) {
        const ResourceGetterComponent& getter = components.Get(entity);
        auto* view = views.TryGet(entity);
        const Utils::LimitedResource* stock = Stock(world, getter);
        if (view != nullptr && stock != nullptr) {
            ShowCounter(*view, stock->item.count, stock->limit);
        }
    }
    if (outputs->IsEmpty()) {
        return;
    }
    auto& frames = world.GetStash<ResourceStorageOutputFrame>();
    auto& pickups = world.GetStash<Items::PickupTransformComponent>();
    for (const Entity zone : *outputs) {
        const ResourceStorageOutputFrame& frame = frames.Get(zone);
        // A zone holds no link back to its getter, so the match is found by comparing each active
        // getter's zone entity.
        for (const Entity entity : *getters) {
            const ResourceGetterComponent& getter = components.Get(entity);
            if (getter.outputZoneEntity != zone) {
                continue;
            }
            // Marked before the visual checks: the stock has changed and must be saved even when
            // there is no animator or receiver to show a flight.
            Ecs::Extensions::SetDirty(entity);
            auto* view = views.TryGet(entity);
            const auto* target = world.IsAlive(frame.resourceReceiver) ? pickups.TryGet(frame.resourceReceiver) : nullptr;
            Items::ResourceDynamicPickupAnimator* animator = view != nullptr ? view->pickupAnimator.Get() : nullptr;
            Kestrel::Engine::Transform* targetTransform = target != nullptr ? target->inputTransform.Get() : nullptr;
            if (animator == nullptr || targetTransform == nullptr) {
                continue;
            }
            // Wraps the unit's entity to reach its id and template; the count of 1 stands for the
            // single unit in flight.
            const Items::CountedEntityItem item(frame.resource, 1);
            const auto* itemTemplate = item.Template();
            // A missing template or prefab gives a null skin, which is passed on; the flight is
            // still started.
            Kestrel::Engine::Transform* skin =
                itemTemplate != nullptr && itemTemplate->prefab ? &itemTemplate->prefab->GetTransform() : nullptr;
            // The animator flies from its own object to its target: aim it at the receiver.
            animator->target = targetTransform;
            // Forget lets the flight run on by itself, so this update carries on with the other
            // zones.
            FlyToReceiver(*animator, skin, animator->GetTransform(), item.Id(), cobbleWorld, frame.resourceReceiver,
                          frame.resource)
                .Forget();
        }
    }
}

void ResourceGetterProduceSystem::OnAwake() {
    getters = &World()->Filter().With<ResourceGetterComponent>().With<Ecs::Common::Activation::IsActive>().Build();
}

// Advances each active getter's cycle and adds at most one unit per update. With a cycle of 2
// seconds and steps of 0.5, the start event is queued on the first step and the unit arrives on
// the fourth.
void ResourceGetterProduceSystem::OnUpdate(float deltaTime) {
    if (getters->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& components = world.GetStash<ResourceGetterComponent>();
    auto& processors = world.GetStash<ProcessorComponent>();
    auto& zones = world.GetStash<ResourceStorageOutputZone>();
    auto& started = world.GetEvent<ResourceGetterProduceStartEvent>();
    for (const Entity entity : *getters) {
        const ResourceGetterComponent& getter = components.Get(entity);
        ProcessorComponent* processor = processors.TryGet(entity);
        ResourceStorageOutputZone* zone =
            world.IsAlive(getter.outputZoneEntity) ? zones.TryGet(getter.outputZoneEntity) : nullptr;
        // A full zone pauses the getter without touching its time; since the time is reset when a
        // unit is made, the next cycle starts once there is room.
        if (processor == nullptr || zone == nullptr || zone->IsFull()) {
            continue;
        }
        // Zero marks a cycle that has not begun, so this test must come before the time is added.
        if (processor->currentTime == 0) {
            started.NextFrame({entity});
        }
        processor->currentTime += deltaTime;
        if (processor->currentTime < processor->maxTime) {
            continue;
        }
        // Set to exactly 0, dropping any excess: with a cycle of 2 and a time of 2.4, carrying 0.4
        // over would make the next cycle skip its start event.
        processor->currentTime = 0;
        const auto found = zone->limitedResources.find(getter.producedResourceId);
        if (found != zone->limitedResources.end()) {
            found->second.item.count += 1;
        }
        Ecs::Extensions::SetDirty(entity);
    }
}

ResourceGetterSerializationSystem::ResourceGetterSerializationSystem(
    std::shared_ptr<Stages::IStageStateRepository> repository, std::shared_ptr<Stages::CurrentStageProvider> stageProvider)
    : repository(std::move(repository)), stageProvider(std::move(stageProvider)) {}

// The world object component supplies the model and unique ids the record is stored under, so a
// dirty getter without it is not handled here.
void ResourceGetterSerializationSystem::OnAwake() {
    dirty = &World()
                 ->Filter()
                 .With<ResourceGetterComponent>()
                 .With<Stages::WorldObjectComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Build();
}

// Writes level and stock for each dirty getter, then clears its mark, so an unchanged getter costs
// nothing until something marks it again.
void ResourceGetterSerializationSystem::OnUpdate(float) {
    if (dirty->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    const std::string stageId = stageProvider->Id().value_or(std::string());
    for (const Entity entity : *dirty) {
        const ResourceGetterComponent& getter = world.GetStash<ResourceGetterComponent>().Get(entity);
        const auto& worldObject = world.GetStash<Stages::WorldObjectComponent>().Get(entity);
        const auto* zone = world.IsAlive(getter.outputZoneEntity)
                               ? world.GetStash<ResourceStorageOutputZone>().TryGet(getter.outputZoneEntity)
                               : nullptr;
        const int output = zone != nullptr ? zone->TotalCount() : 0;
        std::shared_ptr<World::WorldObjectState> existing;
        if (repository->TryGetObjectState(stageId, worldObject.modelId, worldObject.uniqueId, existing) && existing) {
            // The found record is edited in place through the shared pointer and not handed back
            // to the repository. A record of another type is left as it is.
            if (auto* record = dynamic_cast<ResourceGetterState*>(existing.get())) {
                record->level = getter.currentLevelIndex;
                record->output = output;
            }
        } else {
            auto record = std::make_shared<ResourceGetterState>(worldObject.modelId, worldObject.uniqueId);
            // Stored as the zero-based index, the form in which the factory reads it back.
            record->level = getter.currentLevelIndex;
            record->output = output;
            repository->AddObjectState(stageId, std::move(record));
        }
        Ecs::Extensions::RemoveDirty(entity);
    }
}

// These strings are the type names that scene data uses for the providers; changing one breaks
// scenes that refer to it.
void RegisterResourceGetterComponents() {
    auto& registry = Kestrel::Engine::ComponentRegistry::Global();
    registry.Register<ResourceGetterBuildingProvider>("ResourceGetterBuildingProvider");
    registry.Register<ResourceGetterViewProvider>("ResourceGetterViewProvider");
}

void RegisterResourceGetterDataAssets(Kestrel::DataAssetRegistry& registry) {
    registry.Register<ResourceGetterDataModel>();
}

}  // namespace Cobbleton::Buildings
