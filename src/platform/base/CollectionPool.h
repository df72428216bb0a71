#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Kestrel {

// The shared pool of one collection type (a list of entities, a map of headers): code that needs
// a collection for a while takes one here and gives it back, so steady-state work reuses the same
// storage instead of allocating. Collections come back cleared and keep their capacity. One pool
// per type for the whole process; main thread only.
template <class TCollection>
class CollectionPool {
public:
    // An empty collection: a returned one when there is one, else a new one.
    static std::unique_ptr<TCollection> Get() {
        auto& idle = Idle();
        if (idle.empty()) {
            return std::make_unique<TCollection>();
        }
        auto collection = std::move(idle.back());
        idle.pop_back();
        return collection;
    }

    // Clears the collection and keeps it for the next Get; leaves `collection` empty. Releasing an
    // empty pointer does nothing.
    static void Release(std::unique_ptr<TCollection>& collection) {
        if (!collection) {
            return;
        }
        collection->clear();
        Idle().push_back(std::move(collection));
    }

    static std::size_t IdleCount() { return Idle().size(); }

private:
    static std::vector<std::unique_ptr<TCollection>>& Idle() {
        static std::vector<std::unique_ptr<TCollection>> idle;
        return idle;
    }
};

}  // namespace Kestrel
