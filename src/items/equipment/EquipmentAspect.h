/*
 * Gathers an equipment entity's components and its template behind one object, so callers need not
 * look up each stash. The constructor does the lookups once and the accessors follow the stored
 * pointers without checks, so IsValid must be true before they are used.
 */
#pragma once

#include <string>

#include "items/components/EquipmentComponents.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Items {

// An equipment entity with the EquipmentTemplate of its template entity. Made per entity over a
// world's stashes; IsValid tells whether both components and the template are there.
class EquipmentAspect {
public:
    EquipmentAspect() = default;
    EquipmentAspect(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) : world(&world), entity(entity) {
        // A dead entity leaves the pointers null, which makes IsValid false.
        if (!world.IsAlive(entity)) {
            return;
        }
        equipment = world.GetStash<EquipmentComponent>().TryGet(entity);
        state = world.GetStash<EquipmentStateComponent>().TryGet(entity);
        wearable = world.GetStash<WearableComponent>().TryGet(entity);
        // The template lives on another entity, named by the state, and that entity may be gone
        // even when this one is alive.
        if (state != nullptr && world.IsAlive(state->templateEntity)) {
            equipmentTemplate = world.GetStash<EquipmentTemplate>().TryGet(state->templateEntity);
        }
    }

    // The wearable is left out because equipment is valid without one.
    bool IsValid() const { return equipment != nullptr && state != nullptr && equipmentTemplate != nullptr; }
    Kestrel::Ecs::Entity Entity() const { return entity; }
    EquipmentComponent& Equipment() const { return *equipment; }
    EquipmentStateComponent& State() const { return *state; }
    // May be null.
    WearableComponent* Wearable() const { return wearable; }
    const EquipmentTemplate& Template() const { return *equipmentTemplate; }
    const std::string& Id() const { return equipmentTemplate->id; }
    int LevelIndex() const { return state->level; }
    // Throws ArgumentOutOfRangeException outside the template's levels.
    const EquipmentTemplate::Level& GetLevel(int index) const {
        if (index < 0 || index >= static_cast<int>(equipmentTemplate->levels.size())) {
            throw Kestrel::ArgumentOutOfRangeException("index: " + std::to_string(index) + " is not a level of " +
                                                       equipmentTemplate->id);
        }
        return equipmentTemplate->levels[static_cast<std::size_t>(index)];
    }
    // Levels count from 0, so with 3 levels index 2 is the last. The cast to int comes before the
    // subtraction, so an empty list gives -1 and counts as maxed instead of wrapping around.
    bool IsMaxLevel() const { return LevelIndex() >= static_cast<int>(equipmentTemplate->levels.size()) - 1; }
    // Looked up at each call, unlike the pointers taken in the constructor, so a flag removed
    // later is noticed.
    bool IsNew() const { return world->GetStash<IsNewEquipmentFlag>().Has(entity); }
    bool IsNewInWorkshop() const { return world->GetStash<IsNewEquipmentInWorkshopFlag>().Has(entity); }
    const Kestrel::Engine::LocalizedString& Name() const { return equipmentTemplate->description.name; }
    const std::shared_ptr<Kestrel::Engine::Sprite>& Icon() const { return equipmentTemplate->description.sprite; }

private:
    Kestrel::Ecs::World* world = nullptr;
    Kestrel::Ecs::Entity entity;
    EquipmentComponent* equipment = nullptr;
    EquipmentStateComponent* state = nullptr;
    WearableComponent* wearable = nullptr;
    const EquipmentTemplate* equipmentTemplate = nullptr;
};

}  // namespace Cobbleton::Items
