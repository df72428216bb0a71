#include "platform/async/FramePool.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KESTREL_FRAME_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTREL_FRAME_POOL_POISON 1
#endif
#endif

#if defined(KESTREL_FRAME_POOL_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace Kestrel::Detail {

// Completion sources, cancellation states and registrations come from here too: they are made
// per wait or per hit as frames are, on the same thread.

namespace {

constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = FramePool::LargestPooled / Granule;

// Each class's free blocks as a stack of pointers outside the blocks: plain zero-initialized data
// with no destructor, so a frame freed during static destruction still finds its stack, and the
// leak checker (which reads no pointer kept inside a poisoned block) sees every block kept.
constinit void* kept[Classes][FramePool::KeptPerClass] = {};
constinit std::uint16_t counts[Classes] = {};

constexpr std::size_t ClassOf(std::size_t size) noexcept {
    return (size + Granule - 1) / Granule - 1;
}

constexpr std::size_t BlockSize(std::size_t sizeClass) noexcept {
    return (sizeClass + 1) * Granule;
}

void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) noexcept {
#if defined(KESTREL_FRAME_POOL_POISON)
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) noexcept {
#if defined(KESTREL_FRAME_POOL_POISON)
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
    if (size == 0 || size > LargestPooled) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = ClassOf(size);
    if (counts[sizeClass] == 0) {
        return ::operator new(BlockSize(sizeClass));
    }
    void* block = kept[sizeClass][--counts[sizeClass]];
    Unpoison(block, BlockSize(sizeClass));
    return block;
}

void FramePool::Free(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (size == 0 || size > LargestPooled) {
        ::operator delete(frame, size);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    if (counts[sizeClass] >= KeptPerClass) {
        ::operator delete(frame, BlockSize(sizeClass));
        return;
    }
    Poison(frame, BlockSize(sizeClass));
    kept[sizeClass][counts[sizeClass]++] = frame;
}

std::size_t FramePool::Kept(std::size_t size) noexcept {
    if (size == 0 || size > LargestPooled) {
        return 0;
    }
    return counts[ClassOf(size)];
}

}  // namespace Kestrel::Detail
