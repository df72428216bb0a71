#pragma once

#include <memory>
#include <vector>

#include "items/components/CountedItems.h"
#include "ui/balloons/Balloons.h"
#include "world/conditions/kinds/ConditionBalloons.h"

namespace Cobbleton::Buildings {
struct TransformerComponent;
}

namespace Cobbleton::Ecs::Conditions {

// Hint balloons: the icons of the signals a signal condition still waits for, or the balloon hint
// of any other condition that uses one.
class HintBalloonConditionSystem final : public BaseBalloonConditionSystem<Ui::HintBalloon> {
public:
    // Without a pool (a stage with no balloon templates) no balloon is shown.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ui::HintBalloon::Pool>>;
    explicit HintBalloonConditionSystem(std::shared_ptr<Ui::HintBalloon::Pool> pool);

protected:
    bool TrySpawn(Kestrel::Ecs::Entity handlerEntity, const std::shared_ptr<ICondition>& condition,
                  Kestrel::Engine::Transform* anchor, BalloonPtr& balloon) override;
    void UpdateBalloon(const BalloonPtr& balloon, Kestrel::Ecs::Entity handlerEntity,
                       const std::shared_ptr<ICondition>& condition) override;
    void Despawn(const BalloonPtr& balloon) override;

private:
    std::shared_ptr<Ui::HintBalloon::Pool> pool;
    // Reused by every spawn.
    std::vector<World::Signal> signals;
};

// Price balloons: what a transformer's price or a resource-gather condition still misses.
class PriceBalloonConditionSystem final : public BaseBalloonConditionSystem<Ui::PriceBalloon> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ui::PriceBalloon::Pool>>;
    explicit PriceBalloonConditionSystem(std::shared_ptr<Ui::PriceBalloon::Pool> pool);

    void OnAwake() override;

protected:
    bool TrySpawn(Kestrel::Ecs::Entity handlerEntity, const std::shared_ptr<ICondition>& condition,
                  Kestrel::Engine::Transform* anchor, BalloonPtr& balloon) override;
    void UpdateBalloon(const BalloonPtr& balloon, Kestrel::Ecs::Entity handlerEntity,
                       const std::shared_ptr<ICondition>& condition) override;
    void Despawn(const BalloonPtr& balloon) override;

private:
    // Fills `prices`; false for a condition without a price.
    bool TryGetPrice(Kestrel::Ecs::Entity handlerEntity, const std::shared_ptr<ICondition>& condition);
    Items::ResourceDynamicPickupAnimator* ResourceAnimator(Kestrel::Ecs::Entity handlerEntity) const;

    std::shared_ptr<Ui::PriceBalloon::Pool> pool;
    Kestrel::Ecs::Stash<Buildings::TransformerComponent>* transformerStash = nullptr;
    // Reused by every price.
    std::vector<Items::CountedEntityItem> prices;
};

}  // namespace Cobbleton::Ecs::Conditions
