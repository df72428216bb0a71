#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Combat {

// The units chasing one unit, as a flat set: insert and erase keep what they have reserved, so once
// a unit has been chased by its largest crowd, chasers come and go without allocating (a node set
// allocates on every insert). Order is not kept; erase moves the last id into the gap.
class ChaserSet {
public:
    using const_iterator = std::vector<Kestrel::Ecs::EntityId>::const_iterator;

    // True when the id was not there yet.
    bool insert(Kestrel::Ecs::EntityId id) {
        if (contains(id)) {
            return false;
        }
        ids_.push_back(id);
        return true;
    }
    // The number of ids removed (0 or 1).
    std::size_t erase(Kestrel::Ecs::EntityId id) {
        const auto found = std::find(ids_.begin(), ids_.end(), id);
        if (found == ids_.end()) {
            return 0;
        }
        *found = ids_.back();
        ids_.pop_back();
        return 1;
    }
    bool contains(Kestrel::Ecs::EntityId id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }
    std::size_t count(Kestrel::Ecs::EntityId id) const { return contains(id) ? 1 : 0; }
    bool empty() const { return ids_.empty(); }
    std::size_t size() const { return ids_.size(); }
    void clear() { ids_.clear(); }
    void reserve(std::size_t capacity) { ids_.reserve(capacity); }
    const_iterator begin() const { return ids_.begin(); }
    const_iterator end() const { return ids_.end(); }

private:
    std::vector<Kestrel::Ecs::EntityId> ids_;
};

}  // namespace Cobbleton::Combat
