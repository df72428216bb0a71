#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace Cobbleton::Units {

// Recycles the blocks of short-lived casters (allocate_shared): every strike and every blast makes
// one, and its hit lives about a frame, so a steady fight reuses a few blocks instead of
// allocating one each time. Main thread only, like everything in the world; the list is never
// destroyed, so a caster released at exit still finds it.
template <class T>
struct RecyclingAllocator {
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        std::vector<void*>& free = FreeList();
        if (count == 1 && !free.empty()) {
            void* block = free.back();
            free.pop_back();
            return static_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        std::vector<void*>& free = FreeList();
        if (count == 1 && free.size() < free.capacity()) {
            free.push_back(block);
            return;
        }
        ::operator delete(block);
    }

    static std::vector<void*>& FreeList() {
        static auto* list = [] {
            auto* blocks = new std::vector<void*>();
            blocks->reserve(256);
            return blocks;
        }();
        return *list;
    }

    friend bool operator==(const RecyclingAllocator&, const RecyclingAllocator&) { return true; }
};

}  // namespace Cobbleton::Units
