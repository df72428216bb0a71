#pragma once

#include <memory>

#include "world/conditions/HintData.h"
#include "world/conditions/ICondition.h"

namespace Cobbleton::Ecs::Conditions {

// The base of every condition: OnUpdate stores IsConditionMet's answer, which IsMet then gives
// until the next update. Kinds decide through IsConditionMet; IsMet and OnUpdate are fixed here
// so that the evaluation of thousands of conditions a frame makes one call into each kind.
class BaseCondition : public ICondition {
public:
    BaseCondition() = default;
    explicit BaseCondition(std::shared_ptr<const Conditions::HintData> hint) : hintData(std::move(hint)) {}

    bool IsMet() const final { return isMet; }
    const std::shared_ptr<const Conditions::HintData>& HintData() const override { return hintData; }
    void OnUpdate(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) final {
        UpdateIsMet(world, entity);
    }
    bool UpdateIsMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override {
        isMet = IsConditionMet(world, entity);
        return isMet;
    }
    std::shared_ptr<ICondition> Clone() const override = 0;
    void OnAdd(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override {}

protected:
    virtual bool IsConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) = 0;

    // Written only by the condition itself.
    bool isMet = false;

private:
    std::shared_ptr<const Conditions::HintData> hintData;
};

// Always met; no data kind makes it.
class AlwaysTrueCondition final : public BaseCondition {
public:
    std::shared_ptr<ICondition> Clone() const override { return std::make_shared<AlwaysTrueCondition>(); }

protected:
    bool IsConditionMet(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override { return true; }
};

}  // namespace Cobbleton::Ecs::Conditions
