/*
 * Builds and runs a condition that is met when enough of one item has been stored. The data loads
 * its item through a factory and yields a blueprint, which makes conditions around a state object.
 * A condition seeds its tracker from that state, the system adds matching stores to the tracker,
 * and the condition copies the total back when its state is asked for. The tracker therefore holds
 * the live count, and the state the last count copied out.
 */
#include "items/conditions/ResourceGatherCondition.h"

#include "items/pickups/PickupComponents.h"
#include "platform/di/Instantiator.h"
#include "platform/json/Reader.h"
#include "stages/spawn/CountedItemLoader.h"
#include "world/conditions/ConditionDataTypes.h"
#include "world/conditions/HintData.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Items {

using BlueprintTask = Kestrel::Task<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>;

ResourceGatherConditionData::Factory::Factory(std::shared_ptr<Stages::CountedItemLoader> countedItemLoader)
    : countedItemLoader(std::move(countedItemLoader)) {}

BlueprintTask ResourceGatherConditionData::Factory::CreateAsync(CountedItem item,
                                                                    Kestrel::Engine::LocalizedString hint,
                                                                    Kestrel::CancellationToken token) {
    auto load = countedItemLoader->LoadAsync(std::move(item), token);
    CountedEntityItem loaded = co_await load;
    co_return std::make_shared<ResourceGatherConditionSpecification>(
        loaded, std::make_shared<const Ecs::Conditions::HintData>(hint, false, nullptr));
}

BlueprintTask ResourceGatherConditionData::CreateAsync(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                                                           Kestrel::CancellationToken token) const {
    // The factory stays in this coroutine's frame until the await ends, because it holds the
    // loader that the awaited task works with.
    auto factory = instantiator->Instantiate<Factory>();
    auto create = factory->CreateAsync(item.Get(), hint, std::move(token));
    auto blueprint = co_await create;
    co_return blueprint;
}

void ResourceGatherConditionData::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseConditionData::ReadJson(reader);
    reader("item", item);
}

ResourceGatherCondition::ResourceGatherCondition(CountedEntityItem required,
                                                 std::shared_ptr<ResourceGatherConditionState> state,
                                                 std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)), required(required), conditionState(std::move(state)) {}

// The clone shares the state object instead of copying it, so a count written through one is
// visible to the other.
std::shared_ptr<Ecs::Conditions::ICondition> ResourceGatherCondition::Clone() const {
    return std::make_shared<ResourceGatherCondition>(required, conditionState, HintData());
}

// Progress resumes from the state: a gathered 4 of 10 starts the tracker at 4, and having no state
// starts it at 0.
void ResourceGatherCondition::ConfigureTrackerInternal(ResourceGatherTracker& tracker) {
    tracker.required = required;
    tracker.gathered = conditionState ? conditionState->gathered : 0;
}

bool ResourceGatherCondition::IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                                                    ResourceGatherTracker& tracker) {
    // Overshoot passes as well: with 10 required, both 10 and 13 meet the condition.
    return tracker.gathered >= tracker.required.count;
}

// Writes the live count into the state before handing it out. The caller gets the condition's own
// object, not a snapshot, so a later call changes what it holds.
std::shared_ptr<World::ConditionState> ResourceGatherCondition::GetConditionState(ResourceGatherTracker& tracker) {
    conditionState->gathered = tracker.gathered;
    return conditionState;
}

ResourceGatherConditionSpecification::ResourceGatherConditionSpecification(
    CountedEntityItem item, std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : ConditionSpecification(std::move(hint)), item(item) {}

std::shared_ptr<Ecs::Conditions::ICondition> ResourceGatherConditionSpecification::CreateCondition(
    const std::string&, std::shared_ptr<ResourceGatherConditionState> state) const {
    return std::make_shared<ResourceGatherCondition>(item, std::move(state), hintData);
}

// Each call makes its own state, so two conditions created here count separately.
std::shared_ptr<Ecs::Conditions::ICondition> ResourceGatherConditionSpecification::CreateCondition(
    const std::string&) const {
    return std::make_shared<ResourceGatherCondition>(item, std::make_shared<ResourceGatherConditionState>(), hintData);
}

Kestrel::Ecs::FilterBuilder& ResourceGatherConditionTrackSystem::BuildTargetFilter(
    Kestrel::Ecs::FilterBuilder& builder) {
    return builder.With<StoreItem>();
}

void ResourceGatherConditionTrackSystem::ProcessTrackerTarget(Kestrel::Ecs::Entity trackerEntity,
                                                              ResourceGatherTracker& tracker,
                                                              Kestrel::Ecs::Entity target) {
    if (!tracker.ShouldTrack()) {
        return;
    }
    const StoreItem& stored = World()->GetStash<StoreItem>().Get(target);
    // Empty stores and other items return here, so they neither change the count nor mark the
    // tracker entity dirty.
    if (stored.item.count <= 0 || !stored.item.Equals(tracker.required)) {
        return;
    }
    // The sum is not capped at the required count: a store of 5 on a gathered 8 gives 13.
    tracker.gathered += stored.item.count;
    Ecs::Extensions::SetDirty(trackerEntity);
}

void RegisterResourceGatherCondition() {
    Ecs::Conditions::ConditionDataTypes::Register<ResourceGatherConditionData>("ResourceGatherConditionData");
}

}  // namespace Cobbleton::Items
