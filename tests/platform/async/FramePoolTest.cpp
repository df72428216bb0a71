#include "platform/async/FramePool.h"
#include "platform/async/PooledShared.h"

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/FrameWaits.h"
#include "platform/async/Task.h"
#include "support/FrameHarness.h"

#if defined(__SANITIZE_ADDRESS__)
#define FRAME_POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FRAME_POOL_TEST_ASAN 1
#endif
#endif
#if defined(FRAME_POOL_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Kestrel {
namespace {

using Detail::FramePool;
using Testing::FrameHarness;

// Gives the running coroutine's frame address without suspending.
struct FrameAddress {
    void** out;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> self) const noexcept {
        *out = self.address();
        return false;
    }
    void await_resume() const noexcept {}
};

Task<> OneFrame(void** frame) {
    co_await FrameAddress{frame};
    co_await Yield();
}

bool IsPoisoned([[maybe_unused]] void* address) {
#if defined(FRAME_POOL_TEST_ASAN)
    return __asan_address_is_poisoned(address) != 0;
#else
    return false;
#endif
}

TEST(FramePoolTest, AFinishedFrameIsTakenByTheNextCoroutineOfItsSize) {
    FrameHarness harness;
    void* first = nullptr;
    void* second = nullptr;
    {
        auto a = OneFrame(&first);
        auto b = OneFrame(&second);
        EXPECT_NE(first, second);
        harness.RunFrame();
        EXPECT_TRUE(a.IsCompletedSuccessfully());
        EXPECT_TRUE(b.IsCompletedSuccessfully());
    }
#if defined(FRAME_POOL_TEST_ASAN)
    // On the list, the block is off limits: a use of the freed frame is still reported.
    EXPECT_TRUE(IsPoisoned(first));
    EXPECT_TRUE(IsPoisoned(second));
#endif
    void* again = nullptr;
    auto c = OneFrame(&again);
    // The last one freed is the first one taken.
    EXPECT_EQ(again, first);
    EXPECT_FALSE(IsPoisoned(again));
    harness.RunFrame();
    EXPECT_TRUE(c.IsCompletedSuccessfully());
}

// A hit's caster: made, dropped, and the next one takes the same block, object and counts together.
TEST(FramePoolTest, APooledSharedObjectReusesTheBlockOfTheLastOneDropped) {
    struct Caster {
        explicit Caster(int value) : value(value) {}
        int value;
        char room[40];
    };
    const void* first = nullptr;
    {
        auto caster = MakePooledShared<Caster>(7);
        first = caster.get();
        EXPECT_EQ(caster->value, 7);
    }
    auto again = MakePooledShared<Caster>(8);
    std::shared_ptr<Caster> shared = again;
    EXPECT_EQ(static_cast<const void*>(again.get()), first);
    EXPECT_EQ(shared.use_count(), 2);
    EXPECT_EQ(shared->value, 8);
}

TEST(FramePoolTest, OnlyFramesUpToTheLargestClassAreKeptAndEachClassHasABound) {
    struct Case {
        std::size_t size;
        std::size_t freed;
        std::size_t kept;
    };
    const Case cases[] = {
        {1, 3, 3},
        {FramePool::LargestPooled, 2, 2},
        {FramePool::LargestPooled + 1, 2, 0},
        {200, FramePool::KeptPerClass + 5, FramePool::KeptPerClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::size_t before = FramePool::Kept(c.size);
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < c.freed + before; ++i) {
            void* block = FramePool::Allocate(c.size);
            // Frames need the default new alignment.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
            blocks.push_back(block);
        }
        EXPECT_EQ(FramePool::Kept(c.size), 0u);
        for (void* block : blocks) {
            FramePool::Free(block, c.size);
        }
        // Blocks an earlier test left on the list were drained first and came back too.
        EXPECT_EQ(FramePool::Kept(c.size), std::min(c.kept + before, FramePool::KeptPerClass));
    }
}

}  // namespace
}  // namespace Kestrel
