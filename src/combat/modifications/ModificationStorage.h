#pragma once

#include <memory>
#include <vector>

#include "combat/modifications/IModification.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// A modification that holds others and lets them act only while its condition is met. Its
// behaviour comes with the conditional kind; the storage only lists what it holds.
class ConditionalModification : public IModification {
public:
    // The nested modifications that are T, in nested order; none while the condition is not met.
    template <class T>
    void GetNestedModifications(std::vector<std::shared_ptr<T>>& into) const {
        if (!isMet) {
            return;
        }
        for (const auto& nested : modifications) {
            if (auto typed = std::dynamic_pointer_cast<T>(nested)) {
                into.push_back(std::move(typed));
            }
        }
    }

    ModificationArray modifications;
    bool isMet = false;
};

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

    // Every stored modification that is a T, and those that a met conditional one holds (one level).
    template <class T>
    std::vector<std::shared_ptr<T>> GetModifications() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& [key, array] : modifications) {
            for (const auto& modification : array) {
                if (auto typed = std::dynamic_pointer_cast<T>(modification)) {
                    found.push_back(std::move(typed));
                }
                if (const auto* conditional =
                        dynamic_cast<const ConditionalModification*>(modification.get())) {
                    conditional->GetNestedModifications(found);
                }
            }
        }
        return found;
    }
};

}  // namespace Cobbleton::Combat
