/*
 * Tests whether an entity wears something in one fixed slot, reading its equipment component
 * afresh on each check.
 */
#pragma once

#include <memory>
#include <utility>

#include "platform/ecs/World.h"
#include "units/WearableSlot.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/conditions/BaseCondition.h"

namespace Cobbleton::Units {

// Met when the entity wears an item in the slot; an entity without equipment never meets it.
class UnitHasEquipmentInSlot final : public Ecs::Conditions::BaseCondition {
public:
    explicit UnitHasEquipmentInSlot(WearableSlot slot) : slot(slot) {}
    UnitHasEquipmentInSlot(WearableSlot slot, std::shared_ptr<const Ecs::Conditions::HintData> hint)
        : BaseCondition(std::move(hint)), slot(slot) {}

    std::shared_ptr<Ecs::Conditions::ICondition> Clone() const override {
        // Slot and hint are the whole state a copy needs; a field added to this class must be
        // passed on here too, or clones lose it.
        return std::make_shared<UnitHasEquipmentInSlot>(slot, HintData());
    }

    WearableSlot slot;

protected:
    bool IsConditionMet(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) override {
        // The pointer is null for an entity without the component, so the null test has to stay
        // ahead of HasEquipInSlot.
        const auto* equipment = world.GetStash<UnitEquipmentComponent>().TryGet(entity);
        return equipment != nullptr && equipment->HasEquipInSlot(slot);
    }
};

}  // namespace Cobbleton::Units
