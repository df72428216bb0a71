#pragma once

#include <memory>
#include <string>

#include "buildings/records/TransformerItemPriceConditionState.h"
#include "items/components/CountedItems.h"
#include "platform/base/OrderedDictionary.h"
#include "world/conditions/BaseConditionWithTracker.h"

namespace Cobbleton::Buildings {

// The totals (stock plus units in flight) last seen in the transformer's input zone, per price
// item; `id` is the transformer's unique id.
struct TransformerItemPriceTracker : Ecs::Conditions::IConditionTracker {
    std::string id;
    Kestrel::OrderedDictionary<std::string, int> totalCount;
};

// "transformerItemPrice": met while its handler is the transformer's active one and the zone holds
// at least the price of every item.
class TransformerItemPriceCondition final
    : public Ecs::Conditions::BaseConditionWithTracker<TransformerItemPriceTracker> {
public:
    using Price = Kestrel::OrderedDictionary<std::string, Items::CountedEntityItem>;

    TransformerItemPriceCondition(Price price, std::shared_ptr<TransformerItemPriceConditionState> state,
                                  std::shared_ptr<const Ecs::Conditions::HintData> hint)
        : TransformerItemPriceCondition(std::string(), std::move(price), std::move(state), std::move(hint)) {}
    TransformerItemPriceCondition(std::string id, Price price, std::shared_ptr<TransformerItemPriceConditionState> state,
                                  std::shared_ptr<const Ecs::Conditions::HintData> hint);

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override;

    const Price& GetPrice() const { return price; }
    const std::string& Id() const { return id; }

protected:
    void ConfigureTrackerInternal(TransformerItemPriceTracker& tracker) override;
    bool IsTrackerConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity,
                               TransformerItemPriceTracker& tracker) override;
    std::shared_ptr<World::ConditionState> GetConditionState(TransformerItemPriceTracker& tracker) override;

private:
    Price price;
    std::shared_ptr<TransformerItemPriceConditionState> conditionState;
    std::string id;
};

}  // namespace Cobbleton::Buildings
