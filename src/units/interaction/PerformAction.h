#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Units {

// The targets of a work cycle: one list shared by the performer's component and the stroke event,
// so the event neither copies it nor points into a component that may go away. Refilled at every
// cycle start: readers of an event read it in the frame of the event.
class PerformTargets {
public:
    using List = std::vector<Kestrel::Ecs::Entity>;

    PerformTargets() : list_(std::make_shared<List>()) {}
    PerformTargets(std::initializer_list<Kestrel::Ecs::Entity> entities) : list_(std::make_shared<List>(entities)) {}

    List& Get() { return *list_; }
    const List& Get() const { return *list_; }
    bool Shares(const PerformTargets& other) const { return list_ == other.list_; }

    List::const_iterator begin() const { return list_->begin(); }
    List::const_iterator end() const { return list_->end(); }
    std::size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    const Kestrel::Ecs::Entity& operator[](std::size_t index) const { return (*list_)[index]; }
    void push_back(Kestrel::Ecs::Entity entity) { list_->push_back(entity); }
    void clear() { list_->clear(); }

private:
    std::shared_ptr<List> list_;
};

// One-frame, on an entity of its own: one tool stroke of `performer` with `tool` on the targets,
// in the order the perform system found them (the performer's own list). The container systems
// that answer it run after the perform system in the same update.
struct PerformAction {
    Kestrel::Ecs::Entity performer;
    Kestrel::Ecs::Entity tool;
    PerformTargets targets;
};

}  // namespace Cobbleton::Units
