#include "world/systems/WorldSystemGroup.h"

#include <unordered_set>

namespace Cobbleton::Ecs::Systems {

namespace {

using Kestrel::Ecs::IInitializer;

// Keeps the first entry of each instance not seen yet. The member contracts derive virtually, so
// one instance has one IInitializer address whichever list it came from.
template <class T>
void KeepFirst(std::vector<std::shared_ptr<T>>& list, std::unordered_set<const IInitializer*>& seen) {
    std::erase_if(list, [&seen](const std::shared_ptr<T>& member) {
        return !seen.insert(static_cast<const IInitializer*>(member.get())).second;
    });
}

}  // namespace

void WorldSystemGroup::RemoveRepeatedMembers() {
    std::unordered_set<const IInitializer*> seen;
    KeepFirst(systems, seen);
    KeepFirst(fixedSystems, seen);
    KeepFirst(lateSystems, seen);
    KeepFirst(cleanupSystems, seen);
    // Last: an initializer that is also a system stays where it runs.
    KeepFirst(initializers, seen);
}

}  // namespace Cobbleton::Ecs::Systems
