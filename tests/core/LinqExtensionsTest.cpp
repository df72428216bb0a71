/*
 * Tests list helpers that pick at random, sort in place, find extreme entries and take a quota
 * from groups. The random helpers share one generator state, which a draw moves on, so tests reset
 * it or set a chosen state to make the picks predictable. Items compare by key but carry a
 * separate id, and checks on the ids show which of several equal elements was kept and in what
 * order.
 */
#include "core/LinqExtensions.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Kestrel {
namespace {

// An element whose equality looks at its key only, so that equal elements can be told apart.
struct Item {
    std::int64_t key;
    std::string id;
    bool operator==(const Item& other) const { return key == other.key; }
};

std::vector<std::string> Ids(const std::vector<Item>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

auto KeyOf = [](const Item& item) { return item.key; };

class LinqExtensionsTest : public ::testing::Test {
protected:
    // The state outlives a test, so it is reset on both sides: earlier draws cannot shift this
    // test and its draws cannot shift a later one.
    void SetUp() override { LinqExtensions::ResetRandom(); }
    void TearDown() override { LinqExtensions::ResetRandom(); }
};

TEST_F(LinqExtensionsTest, AFreshGeneratorDrawsTheKnownSequence) {
    std::vector<std::size_t> draws;
    for (int i = 0; i < 5; ++i) {
        draws.push_back(LinqExtensions::Draw(10));
        if (i == 0) {
            EXPECT_EQ(LinqExtensions::RandomState(), 67634689u);
        }
    }
    EXPECT_EQ(draws, (std::vector<std::size_t>{0, 0, 6, 0, 5}));

    // The first draw of a process gives 0 for up to 15885 elements.
    LinqExtensions::ResetRandom();
    EXPECT_EQ(LinqExtensions::Draw(15885), 0u);
    LinqExtensions::ResetRandom();
    // Both checks need a reset, as the limit is that of the first draw. Together they place that
    // draw between 1/15886 and 1/15885 of the full range.
    EXPECT_EQ(LinqExtensions::Draw(15886), 1u);
}

TEST_F(LinqExtensionsTest, TakeRandomPicksTheDrawnElement) {
    const std::list<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    std::vector<std::string> picks;
    for (int i = 0; i < 5; ++i) {
        picks.push_back(LinqExtensions::TakeRandom(names));
    }
    EXPECT_EQ(picks, (std::vector<std::string>{"a", "a", "g", "a", "f"}));

    const std::vector<int> empty;
    const auto before = LinqExtensions::RandomState();
    EXPECT_THROW((void)LinqExtensions::TakeRandom(empty), std::out_of_range);
    // The state moves even though the call throws, so a failed pick still changes the ones after
    // it.
    EXPECT_NE(LinqExtensions::RandomState(), before);
}

TEST_F(LinqExtensionsTest, TakeRandomWithACountTakesWithoutReplacementInDrawOrder) {
    const std::vector<int> values = {10, 20, 30, 40};
    const auto all = LinqExtensions::TakeRandom(values, 9);
    // A count above the size is cut to the size. The assertion also guards the lines below:
    // is_permutation gets no end for values and would read past it if more elements came back.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front(), 10);
    EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), values.begin()));
    EXPECT_TRUE(LinqExtensions::TakeRandom(values, 0).empty());
    EXPECT_THROW((void)LinqExtensions::TakeRandom(values, -1), std::out_of_range);
}

TEST_F(LinqExtensionsTest, TakeRandomRemovesTheFirstEqualElementNotThePickedOne) {
    // A state whose first draw over two picks the second element.
    LinqExtensions::ResetRandom(0x80000000u);
    const std::vector<Item> items = {{1, "first"}, {1, "second"}};
    // The first draw returns index 1, "second". Removal then searches by equality, which sees keys
    // only, and drops "first"; the one element left is "second" again.
    EXPECT_EQ(Ids(LinqExtensions::TakeRandom(items, 2)), (std::vector<std::string>{"second", "second"}));
}

struct BubbleCase {
    // Elements before this index stay where they are: with 2, only {2, 1b} is sorted and 3, 1a
    // remain in front.
    int startIndex;
    bool descending;
    std::vector<std::string> expected;
};

class BubbleOrderTest : public ::testing::TestWithParam<BubbleCase> {};

TEST_P(BubbleOrderTest, OrdersInPlaceFromTheStartIndexKeepingEqualKeysInOrder) {
    const auto& c = GetParam();
    std::vector<Item> items = {{3, "3"}, {1, "1a"}, {2, "2"}, {1, "1b"}};
    auto& result = c.descending ? LinqExtensions::BubbleOrderByDescending(items, c.startIndex, KeyOf)
                                : LinqExtensions::BubbleOrderBy(items, c.startIndex, KeyOf);
    EXPECT_EQ(&result, &items);
    EXPECT_EQ(Ids(items), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BubbleOrderTest,
                         ::testing::Values(BubbleCase{0, false, {"1a", "1b", "2", "3"}},
                                           BubbleCase{2, false, {"3", "1a", "1b", "2"}},
                                           BubbleCase{0, true, {"3", "2", "1a", "1b"}},
                                           BubbleCase{1, true, {"3", "2", "1a", "1b"}},
                                           BubbleCase{3, false, {"3", "1a", "2", "1b"}}));

TEST_F(LinqExtensionsTest, BubbleOrderHandlesShortListsAndTheTwoArgumentForm) {
    std::vector<Item> none;
    EXPECT_TRUE(LinqExtensions::BubbleOrderBy(none, KeyOf).empty());
    std::vector<Item> items = {{2, "b"}, {1, "a"}};
    EXPECT_EQ(Ids(LinqExtensions::BubbleOrderBy(items, KeyOf)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Ids(LinqExtensions::BubbleOrderByDescending(items, KeyOf)),
              (std::vector<std::string>{"b", "a"}));
}

TEST_F(LinqExtensionsTest, MinAndMaxEntriesKeepSourceOrder) {
    const std::vector<Item> items = {{4, "4"}, {7, "7a"}, {7, "7b"}, {1, "1"}};
    EXPECT_EQ(Ids(LinqExtensions::GetMaxEntries(items, KeyOf)), (std::vector<std::string>{"7a", "7b"}));
    EXPECT_EQ(Ids(LinqExtensions::GetMinEntries(items, KeyOf)), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(LinqExtensions::GetMaxEntries(std::vector<Item>{}, KeyOf).empty());
}

// Already in key order, with running group sizes 1, 4 and 5: a quota of 3 cuts into the group of
// key 2, while 4 ends exactly behind it.
const std::vector<Item> Grouped = {{1, "1"}, {2, "2a"}, {2, "2b"}, {2, "2c"}, {5, "5"}};

TEST_F(LinqExtensionsTest, TakeFromGroupsSamplesOnlyTheGroupAtTheCut) {
    // Item 1 fits whole and leaves two places for three items of key 2. Which two come is left
    // open; the differing ids show that none is taken twice.
    const auto three = LinqExtensions::TakeFromGroupsOrderBy(Grouped, 3, KeyOf);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].id, "1");
    EXPECT_EQ(three[1].key, 2);
    EXPECT_EQ(three[2].key, 2);
    EXPECT_NE(three[1].id, three[2].id);
    EXPECT_NE(LinqExtensions::RandomState(), LinqExtensions::InitialRandomState);

    // A group that fits whole is taken in source order without drawing.
    LinqExtensions::ResetRandom();
    const auto four = LinqExtensions::TakeFromGroupsOrderBy(Grouped, 4, KeyOf);
    EXPECT_EQ(Ids(four), (std::vector<std::string>{"1", "2a", "2b", "2c"}));
    EXPECT_EQ(LinqExtensions::RandomState(), LinqExtensions::InitialRandomState);
}

TEST_F(LinqExtensionsTest, PicksFromTheCutGroupComeInDrawOrder) {
    // A state whose first draw over three picks the last element of the group.
    LinqExtensions::ResetRandom(0xFFFFFFFFu);
    const auto picked = LinqExtensions::TakeFromGroups(Grouped, 2, KeyOf);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].id, "1");
    // One place is left for the group. The state is just below 2^32, so scaled to three elements
    // it gives index 2, which is "2c".
    EXPECT_EQ(picked[1].id, "2c");
}

TEST_F(LinqExtensionsTest, AdditionalSelectorsSplitGroupsAndOrder) {
    struct Pair {
        int major;
        int minor;
        std::string id;
        bool operator==(const Pair&) const = default;
    };
    const std::vector<Pair> pairs = {{1, 2, "b"}, {2, 0, "c"}, {1, 1, "a"}, {1, 2, "b2"}};
    auto major = [](const Pair& p) { return p.major; };
    const LinqExtensions::KeySelectors<Pair, int> minor = {[](const Pair& p) { return p.minor; }};
    const auto ascending = LinqExtensions::TakeFromGroupsOrderBy(pairs, 3, major, minor);
    // By major and minor the order is a, then b with b2, then c. Without the minor selector, a
    // would share a group with b and b2 and stay behind b, as in the source.
    ASSERT_EQ(ascending.size(), 3u);
    EXPECT_EQ(ascending[0].id, "a");
    EXPECT_EQ(ascending[1].id, "b");
    EXPECT_EQ(ascending[2].id, "b2");
    const auto descending = LinqExtensions::TakeFromGroupsOrderByDescending(pairs, 1, major, minor);
    ASSERT_EQ(descending.size(), 1u);
    EXPECT_EQ(descending[0].id, "c");
}

TEST_F(LinqExtensionsTest, TakeFromGroupsWithNoQuotaReadsNothing) {
    int reads = 0;
    // The view is lazy and counts each dereference, so reading one element twice would also raise
    // the count.
    auto counted = Grouped | std::views::transform([&reads](const Item& item) {
                       ++reads;
                       return item;
                   });
    EXPECT_TRUE(LinqExtensions::TakeFromGroups(counted, 0, KeyOf).empty());
    EXPECT_TRUE(LinqExtensions::TakeFromGroups(counted, -2, KeyOf).empty());
    EXPECT_EQ(reads, 0);
    // With a quota it stops reading at the first element past the cut.
    EXPECT_EQ(LinqExtensions::TakeFromGroups(counted, 1, KeyOf).size(), 1u);
    // "1" fills the quota and "2a" shows that its group has ended; the later elements are not
    // touched.
    EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace Kestrel
