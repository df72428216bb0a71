#include "platform/ecs/Filter.h"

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
    Make(false, true, true);
    world.Commit();

    struct Case {
        const char* name;
        Filter* filter;
        std::vector<Entity> expected;
    };
    const Case cases[] = {
        {"A", &world.Filter().With<A>().Build(), {onlyA, ab, abc, ac}},
        {"A B", &world.Filter().With<A>().With<B>().Build(), {ab, abc}},
        {"A without C", &world.Filter().With<A>().Without<C>().Build(), {onlyA, ab}},
        {"A B without C", &world.Filter().With<A>().With<B>().Without<C>().Build(), {ab}},
        {"A without B without C", &world.Filter().With<A>().Without<B>().Without<C>().Build(), {onlyA}},
        {"C without C", &world.Filter().With<C>().Without<C>().Build(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Members(*c.filter), c.expected) << c.name;
        EXPECT_EQ(c.filter->IsEmpty(), c.expected.empty()) << c.name;
        EXPECT_EQ(c.filter->Count(), c.expected.size()) << c.name;
    }
}

TEST_F(FilterTest, TheSameTermsGiveTheSameFilter) {
    Filter& first = world.Filter().With<A>().With<B>().Without<C>().Build();
    Filter& second = world.Filter().Without<C>().With<B>().With<A>().With<A>().Build();
    EXPECT_EQ(&first, &second);
    EXPECT_NE(&first, &world.Filter().With<A>().With<B>().Build());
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
    EXPECT_THROW(filter.ForEach(a, b, [&](Entity entity, A&, B&) { visited.push_back(entity); }),
                 InvalidOperationException);
    EXPECT_EQ(visited, std::vector<Entity>({both}));
}

TEST_F(FilterTest, AFilterBuiltLaterStartsFromTheCurrentComponents) {
    const Entity entity = Make(true, false, false);
    Filter& filter = world.Filter().With<A>().Build();
    EXPECT_EQ(Members(filter), std::vector<Entity>({entity}));
    const Entity later = Make(true, false, false);
    EXPECT_EQ(Members(filter), std::vector<Entity>({entity}));
    world.Commit();
    EXPECT_EQ(Members(filter), std::vector<Entity>({entity, later}));
}

}  // namespace
}  // namespace Kestrel::Ecs
