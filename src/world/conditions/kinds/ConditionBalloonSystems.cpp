/*
 * Works out what the hint and price balloons show. Both systems plug into the loop of
 * BaseBalloonConditionSystem, which asks for one balloon per anchor, passes dirty handlers on for
 * a refresh and hands balloons back at the end. Each system tells the condition's kind by
 * dynamic_cast and compares what the condition requires with its current record. The result goes
 * into a member list that is refilled by the next call, so it must be used at once.
 */
#include "world/conditions/kinds/ConditionBalloonSystems.h"

#include <algorithm>

#include "buildings/components/BuildingComponents.h"
#include "buildings/conditions/TransformerItemPriceCondition.h"
#include "items/animation/ResourceDynamicPickupAnimator.h"
#include "items/conditions/ResourceGatherCondition.h"
#include "world/conditions/HintData.h"
#include "world/conditions/kinds/SignalCondition.h"

namespace Cobbleton::Ecs::Conditions {

namespace {

// The record's entry of a required signal, when it reaches the required value.
bool IsReceived(const World::SignalConditionState& state, const World::Signal& required) {
    // A single entry must reach the value; entries are not added up. With 3 required, one entry of
    // 3 or 5 passes, while two entries of 2 do not.
    return std::any_of(state.received.begin(), state.received.end(),
                       [&required](const World::Signal& received) {
                           return received.id == required.id && received.value >= required.value;
                       });
}

}  // namespace

HintBalloonConditionSystem::HintBalloonConditionSystem(std::shared_ptr<Ui::HintBalloon::Pool> balloonPool)
    : pool(std::move(balloonPool)) {}

bool HintBalloonConditionSystem::TrySpawn(Kestrel::Ecs::Entity handlerEntity,
                                          const std::shared_ptr<ICondition>& condition,
                                          Kestrel::Engine::Transform* anchor, BalloonPtr& balloon) {
    // The pool is optional. Without it every attempt fails here, so the base never records an
    // owner and Despawn is never reached with a null pool.
    if (!condition || !pool) {
        return false;
    }
    signals.clear();
    if (auto* signalCondition = dynamic_cast<SignalCondition*>(condition.get())) {
        // Signals received since the record was last written show no icon either.
        if (World()->GetStash<SignalTracker>().Has(handlerEntity)) {
            // Called for its effect on the record; the result is dropped because the record is
            // read through ConditionState just below. The order of the two matters.
            signalCondition->GetCurrentState(handlerEntity);
        }
        const World::SignalConditionState& state = *signalCondition->ConditionState();
        for (const World::Signal& required : signalCondition->RequiredSignals()) {
            if (!IsReceived(state, required)) {
                // Keeps the order of RequiredSignals. If A and B are required and A has arrived,
                // only B is listed.
                signals.push_back(required);
            }
        }
    } else {
        const auto& hint = condition->HintData();
        if (!hint || !hint->UseBalloonHint()) {
            return false;
        }
        // The pool takes signals, so a plain hint is wrapped in one to carry its icon.
        // UpdateBalloon leaves balloons of such conditions alone, so this id is not looked up
        // there.
        signals.push_back(World::Signal{"Hint", 0, hint->BalloonHint()});
    }
    balloon = pool->Spawn(signals, anchor);
    return true;
}

void HintBalloonConditionSystem::UpdateBalloon(const BalloonPtr& balloon, Kestrel::Ecs::Entity handlerEntity,
                                               const std::shared_ptr<ICondition>& condition) {
    auto* signalCondition = dynamic_cast<SignalCondition*>(condition.get());
    if (signalCondition == nullptr || !balloon) {
        return;
    }
    signalCondition->GetCurrentState(handlerEntity);
    const World::SignalConditionState& state = *signalCondition->ConditionState();
    for (const World::Signal& required : signalCondition->RequiredSignals()) {
        if (IsReceived(state, required)) {
            // Runs for every received signal at each refresh, so it is also called for icons that
            // an earlier refresh took off or that were never spawned.
            balloon->TryRemoveHint(required.id);
        }
    }
}

void HintBalloonConditionSystem::Despawn(const BalloonPtr& balloon) {
    pool->Despawn(balloon);
}

PriceBalloonConditionSystem::PriceBalloonConditionSystem(std::shared_ptr<Ui::PriceBalloon::Pool> balloonPool)
    : pool(std::move(balloonPool)) {}

void PriceBalloonConditionSystem::OnAwake() {
    // The base call sets handlerStash, which ResourceAnimator needs together with
    // transformerStash.
    BaseBalloonConditionSystem::OnAwake();
    transformerStash = &World()->GetStash<Buildings::TransformerComponent>();
}

bool PriceBalloonConditionSystem::TryGetPrice(Kestrel::Ecs::Entity handlerEntity,
                                              const std::shared_ptr<ICondition>& condition) {
    prices.clear();
    if (auto* transformerPrice = dynamic_cast<Buildings::TransformerItemPriceCondition*>(condition.get())) {
        // The cast is unchecked: this kind of condition must return its own state class.
        auto state = std::static_pointer_cast<Buildings::TransformerItemPriceConditionState>(
            transformerPrice->GetCurrentState(handlerEntity));
        for (const auto& [id, item] : transformerPrice->GetPrice()) {
            const auto collected = state->collectedCount.find(id);
            // An item without an entry counts as unpaid. With a price of 5, a count of 2 leaves 3
            // and a missing entry leaves 5.
            const int paid = collected != state->collectedCount.end() ? collected->second : 0;
            prices.emplace_back(item.item, item.count - paid);
        }
        return true;
    }
    if (auto* gather = dynamic_cast<Items::ResourceGatherCondition*>(condition.get())) {
        auto state = std::static_pointer_cast<Items::ResourceGatherConditionState>(
            gather->GetCurrentState(handlerEntity));
        // A single line: 10 required and 4 gathered gives 6.
        prices.emplace_back(gather->Required().item, gather->Required().count - state->gathered);
        return true;
    }
    return false;
}

// Goes from the handler to its target and on to the target's transformer view. Null is a normal
// answer, for instance for a resource-gather condition whose target is no transformer.
Items::ResourceDynamicPickupAnimator* PriceBalloonConditionSystem::ResourceAnimator(
    Kestrel::Ecs::Entity handlerEntity) const {
    if (!handlerEntity.IsAlive()) {
        return nullptr;
    }
    const Handlers::HandlerComponent* handler = handlerStash->TryGet(handlerEntity);
    if (handler == nullptr || !handler->target.IsAlive()) {
        return nullptr;
    }
    const Buildings::TransformerComponent* transformer = transformerStash->TryGet(handler->target);
    return transformer != nullptr ? transformer->view.Get() : nullptr;
}

bool PriceBalloonConditionSystem::TrySpawn(Kestrel::Ecs::Entity handlerEntity,
                                           const std::shared_ptr<ICondition>& condition,
                                           Kestrel::Engine::Transform* anchor, BalloonPtr& balloon) {
    // TryGetPrice comes last because it fills the list that Spawn is given.
    if (!condition || !pool || !TryGetPrice(handlerEntity, condition)) {
        return false;
    }
    balloon = pool->Spawn(prices, anchor, ResourceAnimator(handlerEntity));
    return true;
}

void PriceBalloonConditionSystem::UpdateBalloon(const BalloonPtr& balloon, Kestrel::Ecs::Entity handlerEntity,
                                                const std::shared_ptr<ICondition>& condition) {
    // The whole list is computed again and replaced, unlike hint balloons, which lose single
    // icons.
    if (balloon && TryGetPrice(handlerEntity, condition)) {
        balloon->SetPrices(prices, nullptr);
    }
}

void PriceBalloonConditionSystem::Despawn(const BalloonPtr& balloon) {
    pool->Despawn(balloon);
}

}  // namespace Cobbleton::Ecs::Conditions
