#pragma once

#include <cstddef>

namespace Kestrel::Detail {

// Where coroutine frames come from. A frame freed goes onto a free list of its size class and the
// next frame of that class takes it, so a coroutine started again and again (one a hit, one a
// text) stops reaching the heap once as many frames as ever run at a time are made. Frames are
// made and freed on the main thread only: nothing runs a coroutine on another thread. A block
// waiting on a list is poisoned for the address sanitizer, so a use of a freed frame is still
// caught.
class FramePool {
public:
    // Frames above this size come from the heap and go back to it.
    static constexpr std::size_t LargestPooled = 4096;
    // Blocks kept per size class; frees beyond that go back to the heap.
    static constexpr std::size_t KeptPerClass = 256;

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;

    // The blocks waiting on the list of the size class of `size` (0 for sizes that are not pooled).
    static std::size_t Kept(std::size_t size) noexcept;
};

}  // namespace Kestrel::Detail
