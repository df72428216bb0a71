#pragma once

#include <memory>
#include <vector>

#include "combat/modifications/ConditionalModification.h"
#include "combat/modifications/IModification.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// The modifications applied to a unit, by the entity that brought them (its level: the unit
// itself; an equipment item; a turret). Served in the order keys were added; a key added after
// removals takes the most recently freed place. Only ModificationSystem adds and removes keys.
struct ModificationStorage {
    Kestrel::OrderedDictionary<Kestrel::Ecs::Entity, ModificationArray> modifications;

    void Modify(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) const {
        for (const auto& [key, array] : modifications) {
            for (const auto& modification : array) {
                modification->Modify(world, unit);
            }
        }
    }

    void Update(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity unit) const {
        for (const auto& [key, array] : modifications) {
            for (const auto& modification : array) {
                modification->OnUpdate(world, unit);
            }
        }
    }

    // Every stored modification that is a T, and those that a conditional one holds while it is on
    // for `unit`, the storage's owner (one level).
    template <class T>
    std::vector<std::shared_ptr<T>> GetModifications(Kestrel::Ecs::Entity unit) const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& [key, array] : modifications) {
            for (const auto& modification : array) {
                if (auto typed = std::dynamic_pointer_cast<T>(modification)) {
                    found.push_back(std::move(typed));
                }
                if (const auto* conditional =
                        dynamic_cast<const ConditionalModification*>(modification.get())) {
                    conditional->GetNestedModifications(unit, found);
                }
            }
        }
        return found;
    }

    // Whether GetModifications<T>(unit) would find any, without building the list.
    template <class T>
    bool HasModification(Kestrel::Ecs::Entity unit) const {
        for (const auto& [key, array] : modifications) {
            for (const auto& modification : array) {
                if (dynamic_cast<const T*>(modification.get()) != nullptr) {
                    return true;
                }
                if (const auto* conditional =
                        dynamic_cast<const ConditionalModification*>(modification.get());
                    conditional != nullptr && conditional->HasNestedModification<T>(unit)) {
                    return true;
                }
            }
        }
        return false;
    }
};

}  // namespace Cobbleton::Combat
