/*
 * Checks which entities a filter lists, in what order, and when that list changes. The fixture
 * holds one world with stashes of A, B and C, and its tests create entities with a chosen mix of
 * them, commit, and compare the filter's members with an expected list. Component edits show in
 * the stashes at once, but an existing filter follows them at a commit, and a commit made inside a
 * loop is held back until the loop ends. A seeded random test compares four filters with a plain
 * scan over the stashes.
 */
#include "platform/ecs/Filter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Kestrel::Ecs {
namespace {

struct A {
    int value = 0;
};
struct B {
    int value = 0;
};
struct C {};

// Runs a complete loop, so disposed members are left out, and no loop is still open on return to
// hold back a later commit.
std::vector<Entity> Members(Filter& filter) {
    std::vector<Entity> members;
    for (Entity entity : filter) {
        members.push_back(entity);
    }
    return members;
}

class FilterTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in declaration order, so the world must stay above the stash
    // references taken from it.
    Stash<A>& a = world.GetStash<A>();
    Stash<B>& b = world.GetStash<B>();
    Stash<C>& c = world.GetStash<C>();

    Entity Make(bool withA, bool withB, bool withC) {
        const Entity entity = world.CreateEntity();
        if (withA) {
            a.Add(entity);
        }
        if (withB) {
            b.Add(entity);
        }
        if (withC) {
            c.Add(entity);
        }
        return entity;
    }
};

TEST_F(FilterTest, MatchesWithAndWithoutTerms) {
    const Entity onlyA = Make(true, false, false);
    const Entity ab = Make(true, true, false);
    const Entity abc = Make(true, true, true);
    const Entity ac = Make(true, false, true);
    // Has no A and does have C, so every case below must leave it out.
    Make(false, true, true);
    world.Commit();

    struct Case {
        const char* name;
        Filter* filter;
        std::vector<Entity> expected;
    };
    // The expected lists follow creation order, which in this fresh world is also ascending index,
    // the order in which a filter lists its members.
    const Case cases[] = {
        {"A", &world.Filter().With<A>().Build(), {onlyA, ab, abc, ac}},
        {"A B", &world.Filter().With<A>().With<B>().Build(), {ab, abc}},
        {"A without C", &world.Filter().With<A>().Without<C>().Build(), {onlyA, ab}},
        {"A B without C", &world.Filter().With<A>().With<B>().Without<C>().Build(), {ab}},
        {"A without B without C", &world.Filter().With<A>().Without<B>().Without<C>().Build(), {onlyA}},
        {"C without C", &world.Filter().With<C>().Without<C>().Build(), {}},
    };
    // Within this loop c is the case and hides the fixture's stash of the same name.
    for (const auto& c : cases) {
        EXPECT_EQ(Members(*c.filter), c.expected) << c.name;
        EXPECT_EQ(c.filter->IsEmpty(), c.expected.empty()) << c.name;
        EXPECT_EQ(c.filter->Count(), c.expected.size()) << c.name;
    }
}

TEST_F(FilterTest, TheSameTermsGiveTheSameFilter) {
    Filter& first = world.Filter().With<A>().With<B>().Without<C>().Build();
    // Neither the order of the terms nor a repeated one makes a different filter.
    Filter& second = world.Filter().Without<C>().With<B>().With<A>().With<A>().Build();
    EXPECT_EQ(&first, &second);
    EXPECT_NE(&first, &world.Filter().With<A>().With<B>().Build());
    // Without terms alone are refused: a filter needs at least one With term.
    EXPECT_THROW(world.Filter().Without<C>().Build(), InvalidOperationException);
}

TEST_F(FilterTest, MembershipChangesOnlyWhenTheWorldCommits) {
    const Entity entity = Make(true, false, false);
    const Entity leaving = Make(true, true, false);
    Filter& ab = world.Filter().With<A>().With<B>().Build();
    world.Commit();
    ASSERT_EQ(Members(ab), std::vector<Entity>({leaving}));

    b.Add(entity);
    b.Remove(leaving);
    // Values and presence tell the truth at once...
    EXPECT_TRUE(b.Has(entity));
    EXPECT_FALSE(b.Has(leaving));
    // ...the filter still lists what it had.
    EXPECT_EQ(Members(ab), std::vector<Entity>({leaving}));
    EXPECT_FALSE(ab.IsEmpty());

    world.Commit();
    EXPECT_EQ(Members(ab), std::vector<Entity>({entity}));

    world.DisposeEntity(entity);
    // Until the commit, Count still includes the disposed entity, although a loop already skips
    // it. The two may therefore disagree between commits.
    EXPECT_EQ(ab.Count(), 1u);
    EXPECT_TRUE(Members(ab).empty());  // a disposed member is never handed out
    world.Commit();
    EXPECT_TRUE(ab.IsEmpty());
}

TEST_F(FilterTest, OrderIsAscendingIndexAndFreedIndicesAreReusedLastFreedFirst) {
    std::vector<Entity> entities;
    for (int i = 0; i < 5; ++i) {
        entities.push_back(Make(true, false, false));
    }
    Filter& filter = world.Filter().With<A>().Build();
    world.DisposeEntity(entities[1]);
    world.DisposeEntity(entities[3]);
    world.Commit();
    // Index 3 was freed after index 1, so it is handed out first. The filter still sorts by index,
    // which puts the later-made reusesOne second in the list and reusesThree fourth.
    const Entity reusesThree = Make(true, false, false);
    const Entity reusesOne = Make(true, false, false);
    world.Commit();
    EXPECT_EQ(reusesThree.index, entities[3].index);
    EXPECT_EQ(reusesOne.index, entities[1].index);
    EXPECT_EQ(Members(filter),
              std::vector<Entity>({entities[0], reusesOne, entities[2], reusesThree, entities[4]}));
    EXPECT_EQ(filter.First(), entities[0]);
}

TEST_F(FilterTest, FirstOfAnEmptyFilter) {
    Filter& filter = world.Filter().With<A>().Build();
    EXPECT_EQ(filter.FirstOrDefault(), Entity{});
    try {
        filter.First();
        FAIL() << "First of an empty filter must throw";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The source sequence is empty.");
    }
    // Only disposed members left: also nothing to hand out.
    const Entity entity = Make(true, false, false);
    world.Commit();
    world.DisposeEntity(entity);
    // No commit has followed the disposal, so the entity is still a member; First has to look past
    // it rather than return a dead handle.
    EXPECT_THROW(filter.First(), InvalidOperationException);
    EXPECT_TRUE(filter.FirstOrDefault().IsNull());
}

TEST_F(FilterTest, ALoopIsNotDisturbedByChangesToItsMembers) {
    std::vector<Entity> entities;
    for (int i = 0; i < 6; ++i) {
        entities.push_back(Make(true, false, false));
    }
    const Entity outsider = Make(false, false, false);
    Filter& withA = world.Filter().With<A>().Without<C>().Build();
    world.Commit();

    std::vector<Entity> visited;
    std::vector<bool> hadA;
    for (Entity entity : withA) {
        visited.push_back(entity);
        // Recorded at the moment of the visit: entities[2] gives false because its A is already
        // gone, while entities[3] gives true because it only gained C.
        hadA.push_back(a.Has(entity));
        if (entity == entities[0]) {
            a.Remove(entities[2]);             // loses a With type: still visited
            c.Add(entities[3]);                // gains a Without type: still visited
            world.DisposeEntity(entities[4]);  // disposed: skipped
            a.Add(outsider);                   // joins only at the commit
            a.Add(world.CreateEntity());       // a new entity: not visited
            world.Commit();                    // held back until the loop ends
        }
    }
    EXPECT_EQ(visited,
              std::vector<Entity>({entities[0], entities[1], entities[2], entities[3], entities[5]}));
    EXPECT_EQ(hadA, std::vector<bool>({true, true, false, true, true}));

    // The commit made inside the loop applies once the loop is over.
    const auto after = Members(withA);
    // Entities 2, 3 and 4 have left, while the outsider and the entity created in the loop have
    // joined: 6 - 3 + 2 = 5. No handle to that last one was kept, so only the size accounts for
    // it.
    EXPECT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0], entities[0]);
    EXPECT_EQ(after[1], entities[1]);
    EXPECT_EQ(after[2], entities[5]);
    EXPECT_EQ(after[3], outsider);
}

TEST_F(FilterTest, AnIndexFreedDuringALoopIsNotReusedUntilTheLoopsEnd) {
    const Entity first = Make(true, false, false);
    const Entity second = Make(true, false, false);
    Filter& filter = world.Filter().With<A>().Build();
    world.Commit();

    std::vector<Entity> visited;
    Entity created;
    for (Entity entity : filter) {
        visited.push_back(entity);
        if (entity == first) {
            world.DisposeEntity(second);
            world.Commit();
            // The commit above is still waiting for the loop to end, so this entity must get a
            // fresh index. Taking over the index of second would put it in a place the loop has
            // yet to reach.
            created = Make(true, false, false);
        }
    }
    EXPECT_EQ(visited, std::vector<Entity>({first}));
    EXPECT_NE(created.index, second.index);
    world.Commit();
    EXPECT_EQ(Members(filter), std::vector<Entity>({first, created}));
}

TEST_F(FilterTest, NestedLoopsOverOneFilter) {
    const Entity x = Make(true, false, false);
    const Entity y = Make(true, false, false);
    Filter& filter = world.Filter().With<A>().Build();
    world.Commit();
    std::vector<std::pair<Entity, Entity>> pairs;
    for (Entity outer : filter) {
        for (Entity inner : filter) {
            pairs.emplace_back(outer, inner);
            // Happens on the very first pair. The commit has to wait for the outer loop, not just
            // the inner one, so y still takes part in all of its pairs: (x,x), (x,y), (y,x),
            // (y,y).
            if (outer == x && inner == x) {
                a.Remove(y);
                world.Commit();
            }
        }
    }
    EXPECT_EQ(pairs.size(), 4u);
    EXPECT_EQ(Members(filter), std::vector<Entity>({x}));
}

TEST_F(FilterTest, ForEachHandsOutTheComponents) {
    std::vector<Entity> entities;
    for (int i = 0; i < 5; ++i) {
        entities.push_back(Make(true, true, false));
        a.Get(entities.back()).value = i;
    }
    Filter& filter = world.Filter().With<A>().With<B>().Build();
    world.Commit();

    // The callback takes components in the order the stashes are passed, and by reference, so the
    // write lands in the stash: the entity with A = 3 ends with B = 30.
    filter.ForEach(a, b,
                   [](Entity, A& componentA, B& componentB) { componentB.value = componentA.value * 10; });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b.Get(entities[i]).value, i * 10);
    }

    // A member disposed during the walk is skipped; one that lost a component makes the access fail
    // as Get does.
    std::vector<Entity> visited;
    filter.ForEach(a, [&](Entity entity, A&) {
        visited.push_back(entity);
        if (entity == entities[0]) {
            world.DisposeEntity(entities[1]);
        }
    });
    EXPECT_EQ(visited, std::vector<Entity>({entities[0], entities[2], entities[3], entities[4]}));

    a.Remove(entities[3]);
    visited.clear();
    // With no commit since the removal, entities[3] is still a member. The walk visits 0, skips
    // the disposed 1, visits 2 and throws on reaching 3, before the callback is called for it.
    EXPECT_THROW(filter.ForEach(a, b, [&](Entity entity, A&, B&) { visited.push_back(entity); }),
                 InvalidOperationException);
    EXPECT_EQ(visited, std::vector<Entity>({entities[0], entities[2]}));
    // The failed walk released its loop: the filter follows commits again.
    world.Commit();
    EXPECT_EQ(Members(filter), std::vector<Entity>({entities[0], entities[2], entities[4]}));
}

TEST_F(FilterTest, ForEachChecksStashesTheFilterDoesNotRequire) {
    const Entity both = Make(true, true, false);
    Make(true, false, false);  // has no B
    Filter& filter = world.Filter().With<A>().Build();
    world.Commit();
    std::vector<Entity> visited;
    // The filter guarantees only A, so B has to be checked for each member. The first entity
    // passes and the second throws.
    EXPECT_THROW(filter.ForEach(a, b, [&](Entity entity, A&, B&) { visited.push_back(entity); }),
                 InvalidOperationException);
    EXPECT_EQ(visited, std::vector<Entity>({both}));
}

// Random changes over a few thousand entities (many 64-entity words, more than one page), some
// committed inside loops: after every commit each filter lists exactly the matching live entities.
TEST_F(FilterTest, MembershipFollowsRandomChangesAcrossManyWords) {
    std::vector<Filter*> filters = {
        &world.Filter().With<A>().Build(),
        &world.Filter().With<A>().With<B>().Build(),
        &world.Filter().With<B>().Without<C>().Build(),
        &world.Filter().With<C>().Without<A>().Without<B>().Build(),
    };
    // Restates the terms of each filter in terms of stash lookups. The case numbers are positions
    // in the list above, so the two must be kept in step.
    auto matches = [&](std::size_t filter, Entity entity) {
        switch (filter) {
            case 0:
                return a.Has(entity);
            case 1:
                return a.Has(entity) && b.Has(entity);
            case 2:
                return b.Has(entity) && !c.Has(entity);
            default:
                return c.Has(entity) && !a.Has(entity) && !b.Has(entity);
        }
    };
    std::vector<Entity> entities;
    for (int i = 0; i < 5000; ++i) {
        // Gives every mix of components: entity 0 gets all three, 1 none, 6 A and B, and 15 B and
        // C.
        entities.push_back(Make(i % 2 == 0, i % 3 == 0, i % 5 == 0));
    }
    // A fixed seed repeats the same changes on each run, so a failing round can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        // Returns a value from 0 to bound - 1; bound must not be zero. The multiplication wraps
        // modulo 2^32, which is well defined for unsigned values, and the shift drops the low bits
        // because they repeat with short periods in such a generator.
        return (seed >> 8) % bound;
    };
    auto change = [&] {
        // Taken by reference because case 0 writes the replacement back into the slot. That keeps
        // every handle in the list alive, which matters since TryAdd throws on a dead one.
        Entity& entity = entities[next(static_cast<std::uint32_t>(entities.size()))];
        switch (next(8)) {
            case 0:
                world.DisposeEntity(entity);
                // The order in which the three arguments are evaluated is up to the compiler, so
                // the exact mix may differ between compilers. The check does not depend on it, as
                // the expected members are read from the stashes.
                entity = Make(next(2) == 0, next(2) == 0, next(2) == 0);
                break;
            case 1:
                a.TryAdd(entity);
                break;
            case 2:
                a.Remove(entity);
                break;
            case 3:
                b.TryAdd(entity);
                break;
            case 4:
                b.Remove(entity);
                break;
            case 5:
                c.TryAdd(entity);
                break;
            // Reached for both 6 and 7, so removing C comes up twice as often as any other change.
            default:
                c.Remove(entity);
                break;
        }
    };
    for (int round = 0; round < 40; ++round) {
        // True in rounds 3, 7, 11 and so on up to 39: ten of the forty rounds.
        if (round % 4 == 3) {
            // Commits inside a loop are held back and applied in order when it ends.
            for (Entity entity : *filters[1]) {
                (void)entity;
                for (int i = 0; i < 50; ++i) {
                    change();
                }
                world.Commit();
                // About one visit in four leaves the loop early, so the held-back commits must
                // also be applied when a loop ends by break.
                if (next(4) == 0) {
                    break;
                }
            }
        }
        for (int i = 0; i < 400; ++i) {
            change();
        }
        world.Commit();
        for (std::size_t f = 0; f < filters.size(); ++f) {
            std::vector<Entity> expected;
            for (const Entity& entity : entities) {
                if (matches(f, entity)) {
                    expected.push_back(entity);
                }
            }
            // Replacements take over freed indices, so position in the list no longer matches
            // index order. Live entities have distinct indices, which leaves exactly one sorted
            // result to compare with.
            std::sort(expected.begin(), expected.end(),
                      [](const Entity& x, const Entity& y) { return x.index < y.index; });
            ASSERT_EQ(Members(*filters[f]), expected) << "filter " << f << ", round " << round;
            ASSERT_EQ(filters[f]->Count(), expected.size()) << "filter " << f << ", round " << round;
        }
    }
}

// A loop over long runs of members (whole 64-entity words) that loses some of them midway.
TEST_F(FilterTest, ForEachHoldingSkipsMembersThatLostAComponentOrWereDisposed) {
    std::vector<Entity> entities;
    for (int i = 0; i < 300; ++i) {
        entities.push_back(Make(true, true, false));
        a.Get(entities.back()).value = i;
    }
    Filter& filter = world.Filter().With<A>().With<B>().Build();
    world.Commit();

    std::vector<int> seen;
    // Unlike ForEach, this walk looks at what each member holds when its turn comes and passes
    // over those that lack a component instead of throwing.
    filter.ForEachHolding(a, b, [&](Entity entity, A& componentA, B&) {
        seen.push_back(componentA.value);
        if (entity == entities[10]) {
            world.DisposeEntity(entities[100]);
            b.Remove(entities[150]);
            a.Remove(entities[200]);
            a.Add(entities[200], A{-1});  // lost and got back: held again, so visited
        }
    });
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        // Leaves 298 values. Position 200 expects -1, because the callback gets the component
        // added during the walk and not the one removed.
        if (i != 100 && i != 150) {
            expected.push_back(i == 200 ? -1 : i);
        }
    }
    EXPECT_EQ(seen, expected);
    // ForEach itself still fails on the member that lost one.
    EXPECT_THROW(filter.ForEach(a, b, [](Entity, A&, B&) {}), InvalidOperationException);
}

TEST_F(FilterTest, AFilterBuiltLaterStartsFromTheCurrentComponents) {
    const Entity entity = Make(true, false, false);
    Filter& filter = world.Filter().With<A>().Build();
    // No commit has been made yet: Build itself collects the entities that match at that moment.
    EXPECT_EQ(Members(filter), std::vector<Entity>({entity}));
    const Entity later = Make(true, false, false);
    // The filter now exists, so an entity made afterwards has to wait for a commit.
    EXPECT_EQ(Members(filter), std::vector<Entity>({entity}));
    world.Commit();
    EXPECT_EQ(Members(filter), std::vector<Entity>({entity, later}));
}

}  // namespace
}  // namespace Kestrel::Ecs
