/*
 * Turns the price and level condition data of transformers into runtime conditions and keeps their
 * trackers in step with the world. Data becomes a specification through an asynchronous load, the
 * specification makes conditions from fresh or saved state, and a level condition fills in the
 * tracker that stands for it on an entity. The track systems then copy values into the trackers:
 * delivered counts from a transformer's input zone, and the level index when an
 * OnLevelUpgradedFrame marker is present. Level tracking hangs on that marker, so its system has
 * to run while the marker is still on the transformer.
 */
#include "buildings/transformers/TransformerConditions.h"

#include <algorithm>

#include "buildings/components/BuildingComponents.h"
#include "buildings/transformers/Transformer.h"
#include "buildings/upgrade/Upgrade.h"
#include "core/assets/IAssetLoader.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/ecs/World.h"
#include "platform/json/Reader.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"
#include "world/common/activation/ActivationTags.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Buildings {

using BlueprintTask = Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>;
using Kestrel::Ecs::Entity;

// Price.

TransformerItemPriceConditionData::Factory::Factory(std::shared_ptr<Stages::CountedItemLoader> loader)
    : loader(std::move(loader)) {}

BlueprintTask TransformerItemPriceConditionData::Factory::CreateAsync(std::vector<Items::CountedItem> price,
                                                                      Kestrel::Engine::LocalizedString hint,
                                                                      Kestrel::CancellationToken token) const {
    auto load = loader->LoadAsync(std::move(price), token);
    std::vector<Items::CountedEntityItem> items = co_await load;
    // The hint carries its text with the use flag off and no sprite, while the level condition
    // fills both from its data.
    co_return std::make_shared<TransformerItemPriceConditionSpecification>(
        std::move(items), std::make_shared<const Ecs::Conditions::HintData>(std::move(hint), false, nullptr));
}

// Converts the price entries to items and leaves the loading to a Factory whose loader comes from
// the instantiator. The instantiator is dereferenced unconditionally, so it must not be null here;
// the level condition's CreateAsync does accept null.
BlueprintTask TransformerItemPriceConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                                             Kestrel::CancellationToken token) const {
    std::vector<Items::CountedItem> items;
    items.reserve(price.size());
    for (const Items::CountedItemData& item : price) {
        items.push_back(item.Get());
    }
    const auto factory = instantiator->Instantiate<Factory>();
    return factory->CreateAsync(std::move(items), hint, std::move(token));
}

void TransformerItemPriceConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("price", price);
}

// Keeps the price as given and also builds `keyed`, with one entry per item id, which is what the
// conditions receive. The loop has to go through this->price because the parameter of the same
// name has already been moved from.
TransformerItemPriceConditionSpecification::TransformerItemPriceConditionSpecification(
    std::vector<Items::CountedEntityItem> price, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)), price(std::move(price)) {
    for (const Items::CountedEntityItem& item : this->price) {
        if (item.IsEmpty()) {
            continue;
        }
        // try_emplace leaves an existing entry alone, so a repeated id has its count added by
        // hand: entries of 2 and 3 for the same id end as one entry of 5. Without this the second
        // entry would be lost and the condition would ask for 2.
        auto [found, inserted] = keyed.try_emplace(item.Id(), item);
        if (!inserted) {
            found->second.count += item.count;
        }
    }
}

std::shared_ptr<Ecs::Conditions::ICondition> TransformerItemPriceConditionSpecification::CreateCondition(
    const std::string& uniqueId, std::shared_ptr<TransformerItemPriceConditionState> state) const {
    return std::make_shared<TransformerItemPriceCondition>(uniqueId, keyed, std::move(state), hintData);
}

// Starts from a default state, for a condition that has no saved progress.
std::shared_ptr<Ecs::Conditions::ICondition> TransformerItemPriceConditionSpecification::CreateCondition(
    const std::string& uniqueId) const {
    return std::make_shared<TransformerItemPriceCondition>(
        uniqueId, keyed, std::make_shared<TransformerItemPriceConditionState>(), hintData);
}

// Level.

namespace {

// A coroutine whose parameters are all taken by value, so they live in its frame while the sprite
// loads. Turning them into references could leave them dangling once CreateAsync has returned.
BlueprintTask BuildLevelBlueprint(Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>> load, std::string id,
                                  bool shouldTargetDataModel, int levelIndex, Kestrel::Engine::LocalizedString hint,
                                  bool useHint, std::shared_ptr<Stages::IWorldObjectRegistry> registry) {
    auto sprite = co_await load;
    co_return std::make_shared<TransformerLevelConditionSpecification>(
        std::move(id), shouldTargetDataModel, levelIndex,
        std::make_shared<const Ecs::Conditions::HintData>(std::move(hint), useHint, std::move(sprite)),
        std::move(registry));
}

}  // namespace

// Works without an instantiator: the hint factory is then made with null and the condition gets no
// registry, which makes OnAdd skip its catch-up with the transformer's present level.
BlueprintTask TransformerLevelConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                                         Kestrel::CancellationToken token) const {
    const auto factory =
        instantiator ? instantiator->Instantiate<HintFactory>() : std::make_shared<HintFactory>(nullptr);
    // Without a hint an already completed null task stands in for the load, so both cases go
    // through the same coroutine.
    auto load = useHint ? factory->LoadHint(*this, token)
                        : Kestrel::Task<std::shared_ptr<Kestrel::Engine::Sprite>>::FromResult(nullptr);
    std::shared_ptr<Stages::IWorldObjectRegistry> registry =
        instantiator ? instantiator->Container().TryResolve<Stages::IWorldObjectRegistry>() : nullptr;
    // Levels count from 1 in the data and from 0 at runtime, so level 3 becomes index 2. The id
    // stays empty when no data model is targeted; the specification then uses the unique id handed
    // to CreateCondition.
    return BuildLevelBlueprint(std::move(load), shouldTargetDataModel ? model.Id() : std::string(),
                               shouldTargetDataModel, level - 1, hint, useHint, std::move(registry));
}

void TransformerLevelConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    ConditionWithHintData::ReadJson(reader);
    reader("shouldTargetDataModel", shouldTargetDataModel);
    reader("model", model);
    reader("level", level);
}

// A null state is replaced by a new one, because configuring the tracker and reading the state
// back both dereference it.
TransformerLevelCondition::TransformerLevelCondition(int levelIndexRequirement, std::string id, bool isUniqueId,
                                                     std::shared_ptr<TransformerLevelConditionState> state,
                                                     std::shared_ptr<const Ecs::Conditions::HintData> hint,
                                                     std::shared_ptr<Stages::IWorldObjectRegistry> registry)
    : BaseConditionWithTracker(std::move(hint)),
      levelIndexRequirement(levelIndexRequirement),
      id(std::move(id)),
      isUniqueId(isUniqueId),
      conditionState(state ? std::move(state) : std::make_shared<TransformerLevelConditionState>()),
      registry(std::move(registry)) {}

// The clone shares this condition's state object, so a level index written through one is seen by
// the other.
std::shared_ptr<Ecs::Conditions::ICondition> TransformerLevelCondition::Clone() const {
    return std::make_shared<TransformerLevelCondition>(levelIndexRequirement, id, isUniqueId, conditionState,
                                                       HintData(), registry);
}

// A tracker added while its transformer already stands above the saved index starts from the
// transformer's index: otherwise a condition made for a raised transformer would wait for an upgrade
// that may never come (at its last level, none does).
void TransformerLevelCondition::OnAdd(Kestrel::Ecs::World& world, Entity entity) {
    // The base call has to come first: the tracker fetched further down is not added by this
    // method.
    BaseConditionWithTracker::OnAdd(world, entity);
    if (!registry) {
        return;
    }
    Entity transformer;
    if (isUniqueId) {
        if (!registry->TryGetByUniqueId(id, transformer)) {
            return;
        }
    } else {
        const std::vector<Entity>* objects = nullptr;
        if (!registry->TryGet(id, objects) || objects == nullptr) {
            return;
        }
        auto& components = world.GetStash<TransformerComponent>();
        // For a data model, the first live transformer in registry order supplies the level index.
        const auto first = std::find_if(objects->begin(), objects->end(), [&](Entity object) {
            return world.IsAlive(object) && components.Has(object);
        });
        if (first == objects->end()) {
            return;
        }
        transformer = *first;
    }
    const auto* component =
        world.IsAlive(transformer) ? world.GetStash<TransformerComponent>().TryGet(transformer) : nullptr;
    auto& tracker = world.GetStash<TransformerLevelTracker>().Get(entity);
    // The catch-up only raises the index. With a saved index of 0 and a transformer at 2 the
    // tracker moves to 2; with a saved 2 and a transformer at 1 it stays at 2.
    if (component == nullptr || component->currentLevelIndex <= tracker.currentLevelIndex) {
        return;
    }
    tracker.currentLevelIndex = component->currentLevelIndex;
    // The level index rises when an upgrade starts, so a running UpgradeProcess means the new
    // level is reached but its animation is not over. The condition then waits for the end marker.
    tracker.isAnimationDone = !world.GetStash<UpgradeProcess>().Has(transformer);
    // Has to follow the two assignments above, since the check reads both fields. If the
    // requirement is already met, tracking is switched off and the track system passes this
    // tracker by.
    tracker.SetShouldTrack(!IsTrackerConditionMet(world, entity, tracker));
    Ecs::Extensions::SetDirty(entity);
}

// The animation counts as finished for a restored index, so a saved index that meets the
// requirement satisfies the condition without another marker.
void TransformerLevelCondition::ConfigureTrackerInternal(TransformerLevelTracker& tracker) {
    tracker.id = id;
    tracker.isUniqueId = isUniqueId;
    tracker.currentLevelIndex = conditionState->levelIndex;
    tracker.isAnimationDone = true;
}

// A higher level also counts. For requirement 2, index 2 during the animation fails, index 2 after
// it passes, and so does index 3 after its own.
bool TransformerLevelCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Entity, TransformerLevelTracker& tracker) {
    return tracker.currentLevelIndex >= levelIndexRequirement && tracker.isAnimationDone;
}

// Writes into the held state and returns that same object, not a copy; a later call changes what
// earlier callers hold.
std::shared_ptr<World::ConditionState> TransformerLevelCondition::GetConditionState(TransformerLevelTracker& tracker) {
    conditionState->levelIndex = tracker.currentLevelIndex;
    return conditionState;
}

TransformerLevelConditionSpecification::TransformerLevelConditionSpecification(
    std::string id, bool shouldTargetDataModel, int levelIndex, std::shared_ptr<const Ecs::Conditions::HintData> hint,
    std::shared_ptr<Stages::IWorldObjectRegistry> registry)
    : ConditionSpecification(std::move(hint)),
      id(std::move(id)),
      shouldTargetDataModel(shouldTargetDataModel),
      levelIndex(levelIndex),
      registry(std::move(registry)) {}

// Picks what the tracker is matched against: the data model's id, in which case uniqueId is
// ignored, or the unique id of the object the condition is created for. isUniqueId is the inverse
// of shouldTargetDataModel and must stay in step with the id chosen here.
std::shared_ptr<Ecs::Conditions::ICondition> TransformerLevelConditionSpecification::CreateCondition(
    const std::string& uniqueId, std::shared_ptr<TransformerLevelConditionState> state) const {
    return std::make_shared<TransformerLevelCondition>(levelIndex, shouldTargetDataModel ? id : uniqueId,
                                                       !shouldTargetDataModel, std::move(state), hintData, registry);
}

std::shared_ptr<Ecs::Conditions::ICondition> TransformerLevelConditionSpecification::CreateCondition(
    const std::string& uniqueId) const {
    return CreateCondition(uniqueId, std::make_shared<TransformerLevelConditionState>());
}

// Track systems.

void TransformerItemPriceConditionTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // IsActive is part of the filter, so the counts of an inactive transformer are not copied and
    // its trackers keep their last values.
    transformers = &world.Filter()
                        .With<TransformerComponent>()
                        .With<Stages::WorldObjectComponent>()
                        .With<Ecs::Common::Activation::IsActive>()
                        .Build();
    trackers = &world.Filter().With<TransformerItemPriceTracker>().Build();
}

void TransformerItemPriceConditionTrackSystem::OnUpdate(float) {
    if (trackers->IsEmpty() || transformers->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& components = world.GetStash<TransformerComponent>();
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    auto& zones = world.GetStash<ResourceStorageInputZone>();
    auto& trackerStash = world.GetStash<TransformerItemPriceTracker>();
    for (const Entity transformer : *transformers) {
        const TransformerComponent& component = components.Get(transformer);
        const std::string& uniqueId = objects.Get(transformer).uniqueId;
        // The zone is a separate entity that may be gone or carry no input zone; the transformer
        // is then skipped and its trackers stay as they are.
        const ResourceStorageInputZone* zone =
            world.IsAlive(component.storageInputEntity) ? zones.TryGet(component.storageInputEntity) : nullptr;
        if (zone == nullptr) {
            continue;
        }
        trackers->ForEachHolding(trackerStash, [&](Entity trackerEntity, TransformerItemPriceTracker& tracker) {
            if (!tracker.ShouldTrack() || tracker.id != uniqueId) {
                return;
            }
            // Values change in place; the keys stay, so no copy of them is needed.
            for (auto& [itemId, count] : tracker.totalCount) {
                const auto found = zone->limitedResources.find(itemId);
                // An item the zone does not list keeps its last count instead of dropping to 0.
                if (found == zone->limitedResources.end()) {
                    continue;
                }
                const int total = found->second.TotalCount();
                // The count follows the zone up and down, and the tracker is marked dirty only on
                // a change: 3 against a total of 5 becomes 5, and the next update with 5 does
                // nothing.
                if (total != count) {
                    count = total;
                    Ecs::Extensions::SetDirty(trackerEntity);
                }
            }
        });
    }
}

TransformerLevelConditionTrackSystem::TransformerLevelConditionTrackSystem(
    std::shared_ptr<Stages::IWorldObjectRegistry> registry)
    : registry(std::move(registry)) {}

void TransformerLevelConditionTrackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    upgraded = &world.Filter()
                    .With<TransformerComponent>()
                    .With<OnLevelUpgradedFrame>()
                    .With<Stages::WorldObjectComponent>()
                    .Build();
    trackers = &world.Filter().With<TransformerLevelTracker>().Build();
}

namespace {

// Copies one transformer's level into the tracker and returns whether it did. From tracker index
// 0, a start marker on a transformer now at 1 gives index 1 with the animation pending; the end
// marker then finds equal indices and sets it done. Equal indices with a start marker hold nothing
// new and return false.
bool TryUpdate(Kestrel::Ecs::World& world, Entity trackerEntity, TransformerLevelTracker& tracker, Entity transformer,
               const OnLevelUpgradedFrame& marker) {
    const auto* component =
        world.IsAlive(transformer) ? world.GetStash<TransformerComponent>().TryGet(transformer) : nullptr;
    if (component == nullptr) {
        return false;
    }
    const int index = component->currentLevelIndex;
    if (index == tracker.currentLevelIndex && !marker.isAnimationDone) {
        return false;
    }
    // Must run before the index is overwritten, because it compares with the old one. In the other
    // order a start from 0 to 1 would see equal indices, report the animation as done and meet the
    // condition too early.
    tracker.isAnimationDone = index == tracker.currentLevelIndex ? true : marker.isAnimationDone;
    tracker.currentLevelIndex = index;
    Ecs::Extensions::SetDirty(trackerEntity);
    return true;
}

}  // namespace

void TransformerLevelConditionTrackSystem::OnUpdate(float) {
    if (trackers->IsEmpty() || upgraded->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& objects = world.GetStash<Stages::WorldObjectComponent>();
    auto& markers = world.GetStash<OnLevelUpgradedFrame>();
    auto& trackerStash = world.GetStash<TransformerLevelTracker>();
    for (const Entity transformer : *upgraded) {
        const Stages::WorldObjectComponent& object = objects.Get(transformer);
        const OnLevelUpgradedFrame marker = markers.Get(transformer);
        trackers->ForEachHolding(trackerStash, [&](Entity trackerEntity, TransformerLevelTracker& tracker) {
            const std::string& key = tracker.isUniqueId ? object.uniqueId : object.modelId;
            if (tracker.id != key || !tracker.ShouldTrack()) {
                return;
            }
            // A tracker bound to a unique id needs no registry, since the marked transformer is
            // the one it follows. Trackers bound to a model do need it and are left unchanged when
            // it is null.
            if (tracker.isUniqueId) {
                TryUpdate(world, trackerEntity, tracker, transformer, marker);
                return;
            }
            const std::vector<Entity>* models = nullptr;
            if (!registry || !registry->TryGet(object.modelId, models) || models == nullptr) {
                return;
            }
            // Each candidate is tested with its own level index but with the marker of the
            // upgraded transformer. The loop ends at the first one accepted, so one marker changes
            // a tracker at most once.
            for (const Entity candidate : *models) {
                if (TryUpdate(world, trackerEntity, tracker, candidate, marker)) {
                    break;
                }
            }
        });
    }
}

void TransformerInteractionDurationConditionTrackSystem::OnAwake() {
    BaseInteractionDurationTrackSystem::OnAwake();
    transformers = &World()->Filter().With<TransformerComponent>().Build();
}

// Finds the transformer that owns an input zone by scanning for a matching storageInputEntity.
// `target` is written only on success.
bool TransformerInteractionDurationConditionTrackSystem::LookupTarget(Entity zone, Entity& target) {
    auto& components = World()->GetStash<TransformerComponent>();
    for (const Entity transformer : *transformers) {
        if (components.Get(transformer).storageInputEntity == zone) {
            target = transformer;
            return true;
        }
    }
    return false;
}

void RegisterTransformerConditions() {
    Ecs::Conditions::ConditionDataTypes::Register<TransformerItemPriceConditionData>(
        "TransformerItemPriceConditionData");
    Ecs::Conditions::ConditionDataTypes::Register<TransformerLevelConditionData>("TransformerLevelConditionData");
}

}  // namespace Cobbleton::Buildings
