/*
 * Tests a keeper that counts the handles held on each door: the first handle locks the door and
 * releasing the last one unlocks it. Each fake door writes its Lock and Unlock calls to a log
 * shared by the test's doors, so one comparison of the log checks both how often and in what order
 * the keeper acted. Handles come from Lock and end through Dispose or Unlock; Clear and
 * UnlockCompletely end them from the keeper's side and leave the old handles without effect.
 */
#include "core/DoorKeeper.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/base/IDestroyable.h"

namespace Kestrel {
namespace {

class FakeDoor final : public ILockable, public IDestroyable {
public:
    FakeDoor(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void Lock() override { log_->push_back("lock " + name_); }
    void Unlock() override {
        log_->push_back("unlock " + name_);
        // The entry is written before the callback runs, so anything the callback unlocks is
        // logged after this door.
        if (onUnlock) {
            onUnlock();
        }
    }
    bool IsDestroyed() const override { return destroyed; }
    bool destroyed = false;
    std::function<void()> onUnlock;

private:
    std::string name_;
    // Borrowed: the log must outlive each door that writes to it.
    std::vector<std::string>* log_;
};

class DoorKeeperTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeDoor> Door(const std::string& name) { return std::make_shared<FakeDoor>(name, &log); }

    std::vector<std::string> log;
    DoorKeeper keeper;
};

TEST_F(DoorKeeperTest, TheFirstHandleLocksAndTheLastUnlocks) {
    auto door = Door("a");
    auto first = keeper.Lock(door);
    auto second = keeper.Lock(door);
    EXPECT_EQ(log, (std::vector<std::string>{"lock a"}));
    first->Dispose();
    EXPECT_EQ(log.size(), 1u);
    second->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"lock a", "unlock a"}));
    // Disposing again changes nothing.
    first->Dispose();
    second->Dispose();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DoorKeeperTest, UnlockAnswersWhetherTheDoorIsNowUnlocked) {
    auto door = Door("a");
    auto other = Door("b");
    auto first = keeper.Lock(door);
    auto second = keeper.Lock(door);
    auto foreign = keeper.Lock(other);
    // A handle of b does not count against a. Releasing first twice removes one hold only, so
    // second still keeps the door locked; after second goes, asking again still answers true
    // because the door is already unlocked.
    EXPECT_FALSE(keeper.Unlock(door, foreign.get()));
    EXPECT_FALSE(keeper.Unlock(door, first.get()));
    EXPECT_FALSE(keeper.Unlock(door, first.get()));
    EXPECT_TRUE(keeper.Unlock(door, second.get()));
    EXPECT_TRUE(keeper.Unlock(door, second.get()));
}

TEST_F(DoorKeeperTest, UnlockCompletelyLeavesOldHandlesInert) {
    auto door = Door("a");
    auto old = keeper.Lock(door);
    keeper.UnlockCompletely(door);
    old->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"lock a", "unlock a"}));

    // A new count starts: the old handle cannot end it.
    auto fresh = keeper.Lock(door);
    old->Dispose();
    EXPECT_EQ(log.back(), "lock a");
    fresh->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"lock a", "unlock a", "lock a", "unlock a"}));
    keeper.UnlockCompletely(Door("never locked"));
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(DoorKeeperTest, ClearUnlocksEveryDoorOnceInLockOrder) {
    auto a = Door("a");
    auto b = Door("b");
    auto c = Door("c");
    // Braces evaluate from left to right, so b is locked first. Its second lock neither moves it
    // in the order nor earns a second unlock: four handles give three entries.
    auto holds = std::vector{keeper.Lock(b), keeper.Lock(a), keeper.Lock(b), keeper.Lock(c)};
    log.clear();
    keeper.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"unlock b", "unlock a", "unlock c"}));
    for (auto& hold : holds) {
        hold->Dispose();
    }
    EXPECT_EQ(log.size(), 3u);
    auto again = keeper.Lock(a);
    EXPECT_EQ(log.back(), "lock a");
}

TEST_F(DoorKeeperTest, ALockTakenWhileClearingStaysEvenOnADoorNotReachedYet) {
    auto a = Door("a");
    auto b = Door("b");
    auto c = Door("c");
    auto oldA = keeper.Lock(a);
    auto oldB = keeper.Lock(b);
    auto oldC = keeper.Lock(c);
    // Unlocking a locks b (still waiting its turn) and c is unlocked by hand meanwhile.
    std::shared_ptr<IDisposable> newB;
    a->onUnlock = [&] {
        // b is still locked at this point, so this hold calls no Lock, and the log gets no "lock
        // b".
        newB = keeper.Lock(b);
        oldC->Dispose();
    };
    log.clear();
    keeper.Clear();
    a->onUnlock = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"unlock a", "unlock c"}));

    // The old handle is inert; the new one holds b and unlocks it once.
    oldB->Dispose();
    EXPECT_EQ(log.size(), 2u);
    newB->Dispose();
    newB->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"unlock a", "unlock c", "unlock b"}));
}

TEST_F(DoorKeeperTest, ADestroyedDoorIsDroppedWithoutUnlocking) {
    auto door = Door("a");
    auto hold = keeper.Lock(door);
    // FakeDoor logs Unlock even when destroyed, so the missing entry proves that the keeper did
    // not call it.
    door->destroyed = true;
    hold->Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"lock a"}));
    // It left the keeper: a new lock locks it again.
    door->destroyed = false;
    auto again = keeper.Lock(door);
    EXPECT_EQ(log.back(), "lock a");
    // The last entry would read the same without a second lock; the size tells the two apart.
    EXPECT_EQ(log.size(), 2u);
}

TEST(DoorKeeperLifetimeTest, HandlesOutlivingTheirKeeperDoNothing) {
    std::vector<std::string> log;
    auto door = std::make_shared<FakeDoor>("a", &log);
    std::shared_ptr<IDisposable> hold;
    {
        DoorKeeper keeper;
        hold = keeper.Lock(door);
    }
    hold->Dispose();
    // "lock a" stands alone, so neither the end of the keeper nor the late Dispose unlocked the
    // door.
    EXPECT_EQ(log, (std::vector<std::string>{"lock a"}));
    DoorKeeper keeper;
    EXPECT_THROW((void)keeper.Lock(nullptr), ArgumentNullException);
}

}  // namespace
}  // namespace Kestrel
