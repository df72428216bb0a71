/*
 * Checks when an entity handle counts as alive, how a stash answers for present, missing, stale
 * and foreign entities, and when a component's Dispose runs. A handle carries an index, a
 * generation and a world id, so the tests make a world reuse an index, or two worlds give out the
 * same id, and confirm that the handles are still told apart. The disposal tests write component
 * names into one shared log, whose content and order show which components were disposed and when.
 */
#include "platform/ecs/Stash.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EcsTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Kestrel::Ecs {
namespace {

using Testing::ScopedLog;

struct Health {
    // The default is distinctive, so a test can tell a component added without a value from one
    // that was set.
    int value = 10;
};
struct Marked {};

// Records its disposals in a shared log; may dispose other entities when it goes.
struct Owned {
    std::shared_ptr<std::vector<std::string>> log;
    std::string name;
    std::vector<Entity> alsoDispose;
    // Writes its own name before disposing others, so the log lists an owner ahead of what it
    // takes along. A component without a log stays silent.
    void Dispose() {
        if (log) {
            log->push_back(name);
        }
        for (const auto& other : alsoDispose) {
            // World() gives null once the handle's world is gone, in which case there is nothing
            // left to dispose.
            if (auto* world = other.World()) {
                world->DisposeEntity(other);
            }
        }
    }
};

TEST(EntityTest, LivenessFollowsDisposalReuseAndWorldLife) {
    // Held by pointer so that the test can destroy the world while handles to its entities remain.
    auto world = std::make_unique<World>();
    const Entity first = world->CreateEntity();
    const Entity second = world->CreateEntity();
    world->DisposeEntity(first);
    world->Commit();
    const Entity reused = world->CreateEntity();  // takes first's index again
    ASSERT_EQ(reused.index, first.index);

    struct Case {
        const char* name;
        Entity entity;
        bool alive;
        bool idResolves;  // the stored id (index and generation) names a live entity here
    };
    // The last row differs from second only in its world id. TryGetEntity gets just the index and
    // generation, so it resolves them to a live entity, while both IsAlive calls compare the world
    // too and refuse the handle.
    const Case cases[] = {
        {"null", Entity{}, false, false},
        {"live", second, true, true},
        {"disposed", first, false, false},
        {"new entity in a reused slot", reused, true, true},
        {"same id, another world", Entity{second.index, second.generation, world->Id() + 1000}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entity.IsAlive(), c.alive) << c.name;
        EXPECT_EQ(world->IsAlive(c.entity), c.alive) << c.name;
        Entity resolved;
        EXPECT_EQ(world->TryGetEntity(c.entity.Id(), resolved), c.idResolves) << c.name;
    }
    EXPECT_EQ(second.World(), world.get());
    EXPECT_NE(first, reused);

    world->Dispose();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(second.World(), nullptr);
    Entity resolved;
    // The disposed world object still exists here and must answer that the id names nothing.
    EXPECT_FALSE(world->TryGetEntity(second.Id(), resolved));
    world.reset();
    // A handle outlives its world: the test must not touch freed memory.
    EXPECT_FALSE(second.IsAlive());
}

TEST(EntityTest, StoredIdsResolveToTheSameEntity) {
    World world;
    const Entity entity = world.CreateEntity();
    // Rebuilds the id from its plain value, as code that stores ids outside the world would.
    const EntityId stored = EntityId::FromValue(entity.Id().Value());
    Entity resolved;
    ASSERT_TRUE(world.TryGetEntity(stored, resolved));
    EXPECT_EQ(resolved, entity);
    EXPECT_FALSE(world.TryGetEntity(EntityId::Invalid(), resolved));
    EXPECT_FALSE(world.TryGetEntity(EntityId{9999, 1}, resolved));
}

TEST(EntityTest, DisposingTwiceOrAStaleHandleDoesNothing) {
    World world;
    const Entity entity = world.CreateEntity();
    world.GetStash<Health>().Add(entity);
    world.DisposeEntity(entity);
    world.DisposeEntity(entity);
    world.DisposeEntity(Entity{});
    world.Commit();
    const Entity next = world.CreateEntity();
    world.DisposeEntity(entity);  // stale: must not touch the new entity in that slot
    EXPECT_TRUE(next.IsAlive());
    // Counts only next: neither the repeated nor the stale disposal may lower the count again.
    EXPECT_EQ(world.EntityCount(), 1u);
}

TEST(StashTest, AddKeepsAPresentComponentAndLogsAnError) {
    // Declared before the world, so it is destroyed after it and the recorder stays installed for
    // the world's whole life.
    ScopedLog log;
    World world;
    auto& health = world.GetStash<Health>();
    const Entity entity = world.CreateEntity();
    health.Add(entity).value = 3;
    EXPECT_EQ(log.recorder->Count(Engine::LogType::Error), 0u);

    EXPECT_EQ(health.Add(entity).value, 3);
    // The value 99 is dropped: Add returns the component already there, still 3. Together with the
    // line before, this makes the two logged errors.
    EXPECT_EQ(health.Add(entity, Health{99}).value, 3);
    EXPECT_EQ(health.Get(entity).value, 3);
    EXPECT_EQ(log.recorder->Count(Engine::LogType::Error), 2u);
}

TEST(StashTest, TryAddSetGetHasAndRemove) {
    ScopedLog log;
    World world;
    auto& health = world.GetStash<Health>();
    const Entity entity = world.CreateEntity();

    EXPECT_FALSE(health.Has(entity));
    EXPECT_THROW(health.Get(entity), InvalidOperationException);
    EXPECT_EQ(health.TryGet(entity), nullptr);
    EXPECT_FALSE(health.Remove(entity));

    EXPECT_EQ(health.TryAdd(entity).value, 10);  // adds a default one
    health.Get(entity).value = 4;                // writes through the reference stick
    EXPECT_EQ(health.TryAdd(entity).value, 4);   // keeps the present one, silently
    EXPECT_EQ(health.Set(entity, Health{7}).value, 7);
    EXPECT_EQ(health.Get(entity).value, 7);
    EXPECT_EQ(health.TryGet(entity), &health.Get(entity));
    EXPECT_TRUE(health.Has(entity));
    EXPECT_EQ(health.Count(), 1u);

    EXPECT_TRUE(health.Remove(entity));
    EXPECT_FALSE(health.Has(entity));
    EXPECT_FALSE(health.Remove(entity));
    EXPECT_EQ(health.Set(entity, Health{8}).value, 8);  // Set adds when missing
    // Failed lookups and removals, a repeated TryAdd and an overwriting Set all stay out of the
    // log, unlike Add on a present component.
    EXPECT_EQ(log.recorder->entries.size(), 0u);
}

TEST(StashTest, TagTypesWork) {
    World world;
    auto& marked = world.GetStash<Marked>();
    const Entity a = world.CreateEntity();
    const Entity b = world.CreateEntity();
    // Marked has no data, so presence is all its stash can report.
    marked.Add(a);
    EXPECT_TRUE(marked.Has(a));
    EXPECT_FALSE(marked.Has(b));
    EXPECT_TRUE(marked.Remove(a));
    EXPECT_FALSE(marked.Has(a));
}

TEST(StashTest, AStaleHandleNeverReachesTheNextEntityInItsSlot) {
    World world;
    auto& health = world.GetStash<Health>();
    const Entity old = world.CreateEntity();
    health.Add(old);
    world.DisposeEntity(old);
    world.Commit();
    const Entity next = world.CreateEntity();
    // An assertion that stops the test, because the checks below prove nothing unless the index
    // really was reused.
    ASSERT_EQ(next.index, old.index);
    health.Add(next, Health{5});

    EXPECT_FALSE(health.Has(old));
    EXPECT_THROW(health.Get(old), InvalidOperationException);
    EXPECT_FALSE(health.Remove(old));
    // On a stale handle the queries and Remove just report false, but calls that would store a
    // component throw. Otherwise the value would land on the new entity that now has this index.
    EXPECT_THROW(health.Set(old, Health{1}), InvalidOperationException);
    EXPECT_THROW(health.Add(old), InvalidOperationException);
    EXPECT_THROW(health.TryAdd(old), InvalidOperationException);
    EXPECT_EQ(health.Get(next).value, 5);
}

// The same index and generation in two worlds: each world's stash only ever answers for its own.
TEST(StashTest, AnEntityOfAnotherWorldIsNeverFound) {
    World world;
    World other;
    auto& health = world.GetStash<Health>();
    const Entity mine = world.CreateEntity();
    const Entity foreign = other.CreateEntity();
    // Both worlds are new, so their first entities get the same index and generation; only the
    // world id tells them apart.
    ASSERT_EQ(mine.Id(), foreign.Id());
    health.Add(mine, Health{5});
    other.GetStash<Health>().Add(foreign, Health{9});

    EXPECT_FALSE(health.Has(foreign));
    EXPECT_EQ(health.TryGet(foreign), nullptr);
    // The const overloads are separate functions and need the same check of the world, so they are
    // called explicitly.
    EXPECT_EQ(std::as_const(health).TryGet(foreign), nullptr);
    EXPECT_THROW(health.Get(foreign), InvalidOperationException);
    EXPECT_THROW(std::as_const(health).Get(foreign), InvalidOperationException);
    EXPECT_FALSE(health.Remove(foreign));
    EXPECT_THROW(health.Set(foreign, Health{1}), InvalidOperationException);
    EXPECT_EQ(health.Get(mine).value, 5);
    EXPECT_EQ(other.GetStash<Health>().Get(foreign).value, 9);
}

TEST(StashTest, ReferencesStayValidWhileOthersAreAdded) {
    World world;
    auto& health = world.GetStash<Health>();
    const Entity first = world.CreateEntity();
    // The reference is held across 20000 additions. Storage that moved its elements while growing
    // would leave it dangling, so the address is compared as well as the value.
    Health& kept = health.Add(first, Health{42});
    for (int i = 0; i < 20000; ++i) {
        health.Add(world.CreateEntity());
    }
    EXPECT_EQ(kept.value, 42);
    EXPECT_EQ(&kept, &health.Get(first));
}

TEST(StashTest, DisposingAnEntityRemovesAllItsComponents) {
    World world;
    auto& health = world.GetStash<Health>();
    auto& marked = world.GetStash<Marked>();
    const Entity entity = world.CreateEntity();
    const Entity other = world.CreateEntity();
    health.Add(entity);
    marked.Add(entity);
    health.Add(other);
    world.DisposeEntity(entity);
    // Disposal strips the components at once: no commit is needed before the counts change.
    EXPECT_EQ(health.Count(), 1u);
    EXPECT_TRUE(marked.IsEmpty());
    EXPECT_TRUE(health.Has(other));
}

TEST(StashTest, RemoveAllStripsEveryHolder) {
    World world;
    auto& health = world.GetStash<Health>();
    std::vector<Entity> entities;
    for (int i = 0; i < 300; ++i) {
        entities.push_back(world.CreateEntity());
        // Gives 100 of the 300 entities a component, so RemoveAll has to walk a stash with gaps
        // between its holders.
        if (i % 3 == 0) {
            health.Add(entities.back());
        }
    }
    health.RemoveAll();
    EXPECT_TRUE(health.IsEmpty());
    for (const auto& entity : entities) {
        EXPECT_FALSE(health.Has(entity));
    }
    health.RemoveAll();  // nothing to do
}

class DisposingStashTest : public ::testing::Test {
protected:
    // Each component holds its own share of the log, so it can still write its name while the
    // world is being torn down.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<World> world = std::make_unique<World>();
    // Refers to a stash inside the world above, so it must be declared after it and not used once
    // the world is destroyed.
    Stash<Owned>& owned = world->GetStash<Owned>();

    Entity Make(const std::string& name, std::vector<Entity> alsoDispose = {}) {
        const Entity entity = world->CreateEntity();
        owned.Add(entity, Owned{log, name, std::move(alsoDispose)});
        return entity;
    }
};

TEST_F(DisposingStashTest, OnlyADisposingStashDisposes) {
    const Entity a = Make("a");
    owned.Remove(a);
    // The stash has not been made disposing yet, so the component is removed without its Dispose
    // being called.
    EXPECT_TRUE(log->empty());
    owned.MakeDisposing();
    EXPECT_TRUE(owned.IsDisposing());
    const Entity b = Make("b");
    owned.Remove(b);
    EXPECT_EQ(*log, std::vector<std::string>({"b"}));
}

TEST_F(DisposingStashTest, EveryWayOfLeavingDisposesOnce) {
    owned.MakeDisposing();
    const Entity removed = Make("removed");
    const Entity disposed = Make("disposed");
    const Entity overwritten = Make("overwritten");
    Make("stripped");
    Make("atWorldEnd");

    owned.Remove(removed);
    owned.Remove(removed);
    world->DisposeEntity(disposed);
    world->DisposeEntity(disposed);
    // The old value is replaced without its Dispose running, so the name overwritten never appears
    // in the log.
    owned.Set(overwritten, Owned{log, "replacement", {}});  // overwriting is not leaving
    EXPECT_EQ(*log, std::vector<std::string>({"removed", "disposed"}));

    log->clear();
    owned.RemoveAll();
    // Holders go in index order, and the replacement stands in its entity's place, ahead of the
    // two made later.
    EXPECT_EQ(*log, std::vector<std::string>({"replacement", "stripped", "atWorldEnd"}));

    Make("atWorldEnd");
    log->clear();
    world->Dispose();
    EXPECT_EQ(*log, std::vector<std::string>({"atWorldEnd"}));
}

TEST_F(DisposingStashTest, ADisposeThatDisposesOtherHoldersIsSafe) {
    owned.MakeDisposing();
    const Entity member = Make("member");
    const Entity inner = Make("inner");
    // Lists member twice, so its second disposal must do nothing for the log to show the name
    // once.
    const Entity owner = Make("owner", {member, inner, member});
    Make("bystander");
    // A holder whose Dispose disposes a later holder while RemoveAll walks the stash.
    const Entity chainHead = world->CreateEntity();
    const Entity chainTail = Make("chainTail");
    // The head was created before the tail, so it has the lower index even though its component is
    // added later. RemoveAll therefore meets the head first, and the head's Dispose removes the
    // tail from the part still to be walked.
    owned.Add(chainHead, Owned{log, "chainHead", {chainTail}});

    world->DisposeEntity(owner);
    EXPECT_EQ(*log, std::vector<std::string>({"owner", "member", "inner"}));
    EXPECT_FALSE(member.IsAlive());
    EXPECT_FALSE(inner.IsAlive());

    log->clear();
    owned.RemoveAll();
    // The tail is logged by the disposal that the head starts. When the walk gets to its place,
    // the component is gone and must not be disposed a second time.
    EXPECT_EQ(*log, std::vector<std::string>({"bystander", "chainHead", "chainTail"}));
    EXPECT_TRUE(owned.IsEmpty());
}

}  // namespace
}  // namespace Kestrel::Ecs
