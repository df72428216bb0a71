#include "platform/base/OrderedDictionary.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace Kestrel {
namespace {

using Dictionary = OrderedDictionary<std::string, int>;

std::string Order(const Dictionary& dictionary) {
    std::string keys;
    for (const auto& [key, value] : dictionary) {
        keys += key + "=" + std::to_string(value) + " ";
    }
    return keys;
}

// Each step is "+key" (add with the next number) or "-key" (erase).
TEST(OrderedDictionaryTest, EnumeratesInInsertionOrderWithFreedSlotsReusedLastFreedFirst) {
    struct Case {
        std::vector<std::string> steps;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"+a", "+b", "+c"}, "a=1 b=2 c=3 "},
        {{"+a", "+b", "+c", "-b", "+d"}, "a=1 d=5 c=3 "},
        // Two freed slots: the one freed last is taken first.
        {{"+a", "+b", "+c", "-a", "-c", "+d", "+e", "+f"}, "e=7 b=2 d=6 f=8 "},
        // A re-added key takes the slot freed last (b's), not its old one.
        {{"+a", "+b", "+c", "-a", "-b", "+a"}, "a=6 c=3 "},
        {{"+a", "-a", "-a", "+b"}, "b=4 "},
    };
    for (const Case& c : cases) {
        Dictionary dictionary;
        int n = 0;
        for (const std::string& step : c.steps) {
            ++n;
            if (step[0] == '+') {
                dictionary[step.substr(1)] = n;
            } else {
                dictionary.erase(step.substr(1));
            }
        }
        EXPECT_EQ(Order(dictionary), c.expected) << ::testing::PrintToString(c.steps);
    }
}

TEST(OrderedDictionaryTest, GrowingKeepsTheOrderAndEveryEntryFindable) {
    Dictionary dictionary;
    for (int i = 0; i < 100; ++i) {
        dictionary["k" + std::to_string(i)] = i;
    }
    for (int i = 0; i < 100; i += 3) {
        dictionary.erase("k" + std::to_string(i));
    }
    // 34 freed slots, then enough new keys to use them all and grow past them.
    for (int i = 100; i < 300; ++i) {
        dictionary["k" + std::to_string(i)] = i;
    }
    EXPECT_EQ(dictionary.size(), 266u);
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        // Slot i held k<i>; freed slots were taken in reverse order of freeing: slot 99 by k100, ...
        expected.push_back(i % 3 != 0 ? "k" + std::to_string(i) : "k" + std::to_string(100 + (99 - i) / 3));
    }
    for (int i = 134; i < 300; ++i) {
        expected.push_back("k" + std::to_string(i));
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary) {
        keys.push_back(key);
        EXPECT_EQ(value, std::stoi(key.substr(1)));
    }
    EXPECT_EQ(keys, expected);
    for (int i = 100; i < 300; ++i) {
        EXPECT_TRUE(dictionary.contains("k" + std::to_string(i))) << i;
    }
    EXPECT_FALSE(dictionary.contains("k0"));
}

TEST(OrderedDictionaryTest, LookupsAndUpdatesKeepTheEntrysPlace) {
    Dictionary dictionary{{"x", 1}, {"y", 2}};
    EXPECT_FALSE(dictionary.try_emplace("x", 9).second);
    EXPECT_EQ(dictionary.at("x"), 1);
    dictionary.insert_or_assign("x", 5);
    EXPECT_EQ(Order(dictionary), "x=5 y=2 ");
    EXPECT_THROW((void)dictionary.at("z"), std::out_of_range);
    EXPECT_EQ(dictionary.erase("z"), 0u);
    EXPECT_EQ(dictionary.count("y"), 1u);
    // Equality is about contents.
    EXPECT_EQ(dictionary, (Dictionary{{"y", 2}, {"x", 5}}));
    EXPECT_NE(dictionary, (Dictionary{{"y", 2}, {"x", 6}}));
    dictionary.clear();
    EXPECT_TRUE(dictionary.empty());
    dictionary["q"] = 1;
    EXPECT_EQ(Order(dictionary), "q=1 ");
}

}  // namespace
}  // namespace Kestrel
