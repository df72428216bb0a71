/*
 * Compares the amount counted for each item with its price and carries the counts between the
 * saved state and the tracker. The tracker works on its own copy, loaded when it is configured, so
 * the saved record changes only when the state is asked for.
 */
#include "buildings/conditions/TransformerItemPriceCondition.h"

#include "platform/ecs/World.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Buildings {

TransformerItemPriceCondition::TransformerItemPriceCondition(std::string id, Price price,
                                                             std::shared_ptr<TransformerItemPriceConditionState> state,
                                                             std::shared_ptr<const Ecs::Conditions::HintData> hint)
    : BaseConditionWithTracker(std::move(hint)),
      price(std::move(price)),
      conditionState(state ? std::move(state) : std::make_shared<TransformerItemPriceConditionState>()),
      id(std::move(id)) {}

std::shared_ptr<Ecs::Conditions::ICondition> TransformerItemPriceCondition::Clone() const {
    return std::make_shared<TransformerItemPriceCondition>(id, price, conditionState, HintData());
}

void TransformerItemPriceCondition::ConfigureTrackerInternal(TransformerItemPriceTracker& tracker) {
    tracker.id = id;
    tracker.totalCount.clear();
    // Each price item gets an entry, zero if nothing was saved: a price of 5 wood and 2 stone with
    // 3 wood saved gives wood 3, stone 0. Saved items outside the price are not carried over.
    for (const auto& [itemId, item] : price) {
        const auto saved = conditionState->collectedCount.find(itemId);
        tracker.totalCount[itemId] = saved != conditionState->collectedCount.end() ? saved->second : 0;
    }
}

bool TransformerItemPriceCondition::IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                                                          TransformerItemPriceTracker& tracker) {
    // Only the active handler's price counts: the zone serves one level at a time.
    if (!world.GetStash<Ecs::Common::Activation::IsActive>().Has(entity)) {
        return false;
    }
    // Reaching the price exactly is enough: 5 of 5 passes, 4 of 5 fails. An empty price is met by
    // being active alone.
    for (const auto& [itemId, item] : price) {
        const auto found = tracker.totalCount.find(itemId);
        if (found == tracker.totalCount.end() || found->second < item.count) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<World::ConditionState> TransformerItemPriceCondition::GetConditionState(
    TransformerItemPriceTracker& tracker) {
    // Cleared first so that no item absent from the tracker lingers in the record.
    conditionState->collectedCount.clear();
    for (const auto& [itemId, count] : tracker.totalCount) {
        conditionState->collectedCount[itemId] = count;
    }
    return conditionState;
}

}  // namespace Cobbleton::Buildings
