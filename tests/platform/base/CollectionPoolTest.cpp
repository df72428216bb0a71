#include "platform/base/CollectionPool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Kestrel {
namespace {

struct Shot {
    int id = 0;
};
using Pool = CollectionPool<std::vector<Shot>>;

TEST(PooledVectorTest, AListTakesItsRoomFromThePoolAndGivesItBackWhenDropped) {
    const std::size_t idle = Pool::IdleCount();
    const Shot* room = nullptr;
    {
        PooledVector<Shot> list;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.begin(), list.end());
        EXPECT_EQ(Pool::IdleCount(), idle);  // an empty list holds no storage
        list.push_back({1});
        list.push_back({2});
        room = list.begin();
    }
    ASSERT_EQ(Pool::IdleCount(), idle + 1);

    // The next list reuses the room, cleared.
    PooledVector<Shot> next{{3}};
    EXPECT_EQ(next.begin(), room);
    EXPECT_EQ(next.size(), 1u);
    EXPECT_EQ(Pool::IdleCount(), idle);

    PooledVector<Shot> copy = next;
    copy.push_back({4});
    EXPECT_EQ(next.size(), 1u);  // a copy has storage of its own
    EXPECT_EQ(copy[1].id, 4);

    PooledVector<Shot> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 2u);
    moved = PooledVector<Shot>{};  // the replaced storage goes back
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(Pool::IdleCount(), idle + 1);
}

}  // namespace
}  // namespace Kestrel
