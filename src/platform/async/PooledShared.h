#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/async/FramePool.h"

namespace Kestrel {

namespace Detail {

// A standard allocator over the pool, main thread only.
template <class T>
struct FramePoolAllocator {
    using value_type = T;
    FramePoolAllocator() = default;
    template <class U>
    FramePoolAllocator(const FramePoolAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t count) { return static_cast<T*>(FramePool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { FramePool::Free(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const FramePoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Detail

// A shared object whose one block (the object and its counts) comes from the frame pool: for the
// small objects a hit or a shot makes and drops again on the main thread.
template <class T, class... Args>
std::shared_ptr<T> MakePooledShared(Args&&... args) {
    return std::allocate_shared<T>(Detail::FramePoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace Kestrel
