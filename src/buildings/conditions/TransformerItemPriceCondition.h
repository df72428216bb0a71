#pragma once

#include <memory>
#include <string>

#include "buildings/records/TransformerItemPriceConditionState.h"
#include "items/components/CountedItems.h"
#include "platform/base/OrderedDictionary.h"
#include "world/conditions/BaseConditionWithTracker.h"

namespace Cobbleton::Buildings {

// Least form: the counts paid so far per item, in the tracker.
struct TransformerItemPriceTracker : Ecs::Conditions::IConditionTracker {
    Kestrel::OrderedDictionary<std::string, int> collectedCount;
};

// Met once every priced item has been paid in full into the transformer.
class TransformerItemPriceCondition final
    : public Ecs::Conditions::BaseConditionWithTracker<TransformerItemPriceTracker> {
public:
    using Price = Kestrel::OrderedDictionary<std::string, Items::CountedEntityItem>;

    TransformerItemPriceCondition(Price price, std::shared_ptr<TransformerItemPriceConditionState> state,
                                  std::shared_ptr<const Ecs::Conditions::HintData> hint)
        : BaseConditionWithTracker(std::move(hint)),
          price(std::move(price)),
          conditionState(std::move(state)) {
        for (const auto& [id, item] : this->price) {
            if (!conditionState->collectedCount.contains(id)) {
                conditionState->collectedCount[id] = 0;
            }
        }
    }

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override {
        return std::make_shared<TransformerItemPriceCondition>(price, conditionState, HintData());
    }

    const Price& GetPrice() const { return price; }

protected:
    void ConfigureTrackerInternal(TransformerItemPriceTracker& tracker) override {
        tracker.collectedCount.clear();
        for (const auto& [id, count] : conditionState->collectedCount) {
            tracker.collectedCount[id] = count;
        }
    }
    bool IsTrackerConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity,
                               TransformerItemPriceTracker& tracker) override {
        for (const auto& [id, item] : price) {
            const auto found = tracker.collectedCount.find(id);
            if (found == tracker.collectedCount.end() || found->second < item.count) {
                return false;
            }
        }
        return true;
    }
    std::shared_ptr<World::ConditionState> GetConditionState(TransformerItemPriceTracker& tracker) override {
        for (const auto& [id, count] : tracker.collectedCount) {
            conditionState->collectedCount[id] = count;
        }
        return conditionState;
    }

private:
    Price price;
    std::shared_ptr<TransformerItemPriceConditionState> conditionState;
};

}  // namespace Cobbleton::Buildings
