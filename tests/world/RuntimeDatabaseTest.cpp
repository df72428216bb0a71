/*
 * Pins how a string-keyed entity store lets many callers wait for one creation. CreateWithLock
 * hands out the entity and a lock at once; GetAsync on that key stays pending until the lock is
 * disposed, which completes the waiters, or failed, which faults them. Cancelling a waiter's
 * token, removing the key, clearing the store or destroying it ends the wait as cancelled. The
 * last tests check the id generator on its own: the shape of its ids, their difference from stored
 * ones and the lengths it accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/uniqueid/UniqueIdGenerator.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::Database::MemoryRuntimeDatabase;
using Ecs::UniqueId::UniqueIdGenerator;
using Kestrel::Task;
using Kestrel::TaskStatus;

// The loaders' pattern: the first of a key creates under the lock, the others await.
class RuntimeDatabaseTest : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so the world is disposed while the
    // database object still exists.
    void TearDown() override { world.Dispose(); }

    World world{"Database World"};
    MemoryRuntimeDatabase database;
};

TEST_F(RuntimeDatabaseTest, TwoLoadersOfOneKeyGetOneEntityOnceTheLockEnds) {
    Entity created;
    auto lock = database.CreateWithLock(world, "chest", created);
    EXPECT_TRUE(database.Has("chest"));  // while still being created
    Task<Entity> second = database.GetAsync("chest", {});
    Task<Entity> third = database.GetAsync("chest", {});
    EXPECT_EQ(second.Status(), TaskStatus::Pending);
    lock->Dispose();
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(second.Result(), created);
    EXPECT_EQ(third.Result(), created);
    EXPECT_EQ(database.GetAsync("chest", {}).Result(), created);  // stored: at once
    lock->Dispose();                                              // twice: harmless
    // A stored key is refused rather than overwritten, so the entity that earlier callers received
    // stays the one under that key.
    EXPECT_THROW(database.Create(world, "chest"), Kestrel::ArgumentException);
}

TEST_F(RuntimeDatabaseTest, ACancelledWaiterEndsOnlyItsOwnWait) {
    Entity created;
    auto lock = database.CreateWithLock(world, "unit", created);
    Kestrel::CancellationTokenSource impatient;
    Task<Entity> leaving = database.GetAsync("unit", impatient.Token());
    Task<Entity> staying = database.GetAsync("unit", {});
    impatient.Cancel();
    EXPECT_TRUE(leaving.IsCanceled());
    EXPECT_EQ(staying.Status(), TaskStatus::Pending);
    // A wait begun after the cancellation must still join the pending creation: one caller's
    // cancel may not close the key for the others.
    Task<Entity> later = database.GetAsync("unit", {});
    lock->Dispose();
    EXPECT_EQ(staying.Result(), created);
    EXPECT_EQ(later.Result(), created);
}

TEST_F(RuntimeDatabaseTest, AFailedCreationFailsEveryWaiterAndForgetsTheKey) {
    Entity created;
    auto lock = database.CreateWithLock(world, "pickup", created);
    Task<Entity> first = database.GetAsync("pickup", {});
    Task<Entity> second = database.GetAsync("pickup", {});
    lock->Fail(std::make_exception_ptr(std::runtime_error("template missing")));
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_NE(first.Exception(), nullptr);
    EXPECT_THROW((void)second.Result(), std::runtime_error);
    EXPECT_FALSE(database.Has("pickup"));
    // The half-built entity goes together with its key, so a failed creation leaves nothing alive
    // in the world.
    EXPECT_FALSE(world.IsAlive(created));
    EXPECT_THROW((void)database.GetAsync("pickup", {}).Result(), Kestrel::KeyNotFoundException);
    // The key can be created anew; the old lock no longer reaches it.
    Entity again;
    auto retry = database.CreateWithLock(world, "pickup", again);
    Task<Entity> waiter = database.GetAsync("pickup", {});
    // Both locks were made for the same key, so a lock that found its entry by the key alone would
    // complete the new waiter here.
    lock->Dispose();
    EXPECT_EQ(waiter.Status(), TaskStatus::Pending);
    retry->Dispose();
    EXPECT_EQ(waiter.Result(), again);
}

TEST_F(RuntimeDatabaseTest, RemoveAndClearCancelWaitersAndDisposeEntities) {
    Entity removed;
    auto removedLock = database.CreateWithLock(world, "a", removed);
    Task<Entity> removedWaiter = database.GetAsync("a", {});
    EXPECT_TRUE(database.Remove(world, "a"));
    EXPECT_FALSE(database.Remove(world, "a"));
    EXPECT_TRUE(removedWaiter.IsCanceled());
    EXPECT_FALSE(world.IsAlive(removed));
    removedLock->Dispose();  // its key is gone: nothing happens

    const Entity stored = database.Create(world, "b");
    Entity pending;
    auto pendingLock = database.CreateWithLock(world, "c", pending);
    Task<Entity> pendingWaiter = database.GetAsync("c", {});
    // The store now holds one finished key and one still being created. Clear has to dispose both
    // entities, and the pending one also has a waiter to cancel.
    database.Clear(world);
    EXPECT_TRUE(pendingWaiter.IsCanceled());
    EXPECT_FALSE(world.IsAlive(stored));
    EXPECT_FALSE(world.IsAlive(pending));
    EXPECT_FALSE(database.Has("b"));
    pendingLock->Dispose();
}

TEST_F(RuntimeDatabaseTest, WaitersEndCancelledWhenTheDatabaseGoes) {
    // Declared outside the block so that the task outlives the database and can be checked
    // afterwards.
    Task<Entity> waiter;
    {
        MemoryRuntimeDatabase shortLived;
        Entity created;
        // Declared after the database, so it is destroyed first, without having been disposed. The
        // waiter must still end cancelled, not completed with the entity.
        auto lock = shortLived.CreateWithLock(world, "x", created);
        waiter = shortLived.GetAsync("x", {});
    }
    EXPECT_TRUE(waiter.IsCanceled());
}

TEST(UniqueIdGeneratorTest, RuntimeIdsAvoidStoredIds) {
    const std::regex shape("RUNTIME_Chest_[0-9a-f]{5}");
    std::vector<std::string> stored;
    // Each id joins the stored list, so the last call has 199 ids to avoid. Five hex digits allow
    // 1,048,576 different ids.
    for (int i = 0; i < 200; ++i) {
        const std::string id = UniqueIdGenerator::CreateRuntimeId("Chest", stored);
        ASSERT_TRUE(std::regex_match(id, shape)) << id;
        ASSERT_EQ(std::find(stored.begin(), stored.end(), id), stored.end());
        stored.push_back(id);
    }
}

TEST(UniqueIdGeneratorTest, SimpleGuidLengths) {
    EXPECT_TRUE(std::regex_match(UniqueIdGenerator::CreateSimpleGuid(32), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(UniqueIdGenerator::CreateSimpleGuid(5).size(), 5u);
    // 32 digits are accepted above, while 33 and -1 are refused with an exception, not clamped.
    EXPECT_THROW(UniqueIdGenerator::CreateSimpleGuid(33), Kestrel::ArgumentOutOfRangeException);
    EXPECT_THROW(UniqueIdGenerator::CreateSimpleGuid(-1), Kestrel::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Cobbleton::Testing
