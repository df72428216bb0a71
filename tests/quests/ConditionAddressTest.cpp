/*
 * Checks which UI address each kind of quest condition gives, at home and away. A table pairs a
 * function that builds the condition with the home flag, the show-me targets and the steps
 * expected, and a single test walks the table, asks each condition for its address and compares
 * the built route. Some conditions give no address in some situations, and the table states that
 * explicitly.
 */
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "QuestTrackerRig.h"
#include "quests/conditions/QuestConditionData.h"
#include "ui/routing/Matchers.h"
#include "ui/routing/QuestRouteMatchers.h"

namespace Cobbleton::Quest {
namespace {

using namespace Conditions;
using Testing::M;
using Ui::MatchBuildData;

// A step is a matcher type with its text. This covers the common match by name; rows that need
// another matcher spell the pair out.
MatchBuildData Name(const std::string& id) {
    return {typeid(Ui::NameMatcher), id};
}

struct AddressRow {
    const char* name;
    // Called once per row by the test, so the rows share no condition object.
    std::function<std::shared_ptr<const Hints::IUiConditionData>()> data;
    bool isHome;
    std::vector<ShowMeTarget> targets;
    // Passes a null pointer in place of the list, which is a different input from an empty list;
    // targets is then ignored.
    bool noTargets;  // showMeTargets absent
    // Steps in the order they are followed. Without a value, the condition must give no address at
    // all.
    std::optional<std::vector<MatchBuildData>> expected;
};

std::vector<AddressRow> Rows() {
    const auto carriage = [] {
        auto d = std::make_shared<BuildCarriageData>();
        d->target = M("CARGO");
        return d;
    };
    // The outer lambda takes the setting and returns the function that builds the data. The
    // setting is captured by value, because the outer call is over by the time the inner one runs.
    const auto resource = [](bool homeCondition) {
        return [homeCondition] {
            auto d = std::make_shared<GetResourceConditionData>();
            d->targetData = {Testing::Item("WOOD"), 5};
            d->isHomeCondition = homeCondition;
            return d;
        };
    };
    const auto teleport = [](const char* stage) {
        return [stage] {
            auto d = std::make_shared<TeleportToLocationConditionData>();
            // A null stage leaves the location unset, which has its own rows: Exploration at home,
            // no address when away.
            if (stage != nullptr)
                d->location = M(stage);
            return d;
        };
    };
    const auto upgradeCarriage = [](bool locomotive) {
        return [locomotive] {
            auto d = std::make_shared<UpgradeCarriageData>();
            // The target is CARGO in both variants, yet the locomotive row expects LOCOMOTIVE in
            // its steps, so the flag wins over the target.
            d->target = M("CARGO");
            d->isLocomotive = locomotive;
            return d;
        };
    };
    const auto upgradeItem = [](bool tool) {
        return [tool] {
            auto d = std::make_shared<UpgradeItemConditionData>();
            d->itemModel = Testing::Item<Items::WearableDataModel>("SWORD");
            // A tool gives no address even at home, where any other item leads to the workshop.
            d->isTool = tool;
            return d;
        };
    };
    // One default target is enough, as the rows using it only need a list that is not empty. For
    // LOC_HOME this changes the address from Home to Exploration when at home, and to none when
    // away.
    const std::vector<ShowMeTarget> oneTarget(1);
    return {
        {"carriage at home", carriage, true, {}, false, {{Name("Home"), Name("Build"), Name("CARGO")}}},
        {"carriage away", carriage, false, {}, false, {{Name("Home"), Name("Build"), Name("CARGO")}}},
        {"resource at home",
         resource(true),
         true,
         {},
         false,
         {{Name("Home"), {typeid(Ui::GetResourceMatcher), "WOOD"}, Name("Collect")}}},
        {"resource away", resource(true), false, {}, false, std::nullopt},
        {"resource not of home", resource(false), true, {}, false, std::nullopt},
        {"teleport unset away", teleport(nullptr), false, {}, false, std::nullopt},
        {"teleport unset at home", teleport(nullptr), true, {}, false, {{Name("Exploration")}}},
        {"teleport home, no targets", teleport("loc_home"), false, {}, true, {{Name("Home")}}},
        {"teleport home, empty targets", teleport("LOC_HOME"), true, {}, false, {{Name("Home")}}},
        {"teleport home with targets, at home",
         teleport("LOC_HOME"),
         true,
         oneTarget,
         false,
         {{Name("Exploration")}}},
        {"teleport home with targets, away", teleport("LOC_HOME"), false, oneTarget, false, std::nullopt},
        {"teleport elsewhere away", teleport("LOC_2"), false, {}, false, std::nullopt},
        {"upgrade carriage at home",
         upgradeCarriage(false),
         true,
         {},
         false,
         {{Name("Home"), Name("CARGO"), {typeid(Ui::UpgradeCarriageMatcher), "CARGO"}}}},
        {"upgrade locomotive at home",
         upgradeCarriage(true),
         true,
         {},
         false,
         {{Name("Home"), Name("LOCOMOTIVE"), {typeid(Ui::UpgradeCarriageMatcher), "LOCOMOTIVE"}}}},
        {"upgrade carriage away", upgradeCarriage(false), false, {}, false, {{Name("Home")}}},
        {"upgrade item at home",
         upgradeItem(false),
         true,
         {},
         false,
         {{Name("Home"), Name("CARRIAGE_WORKSHOP"), Name("WorkshopWindow"), Name("SWORD")}}},
        {"upgrade item away",
         upgradeItem(false),
         false,
         {},
         false,
         {{Name("Exploration"), Name("WorkshopWindow"), Name("SWORD")}}},
        {"upgrade tool", upgradeItem(true), true, {}, false, std::nullopt},
    };
}

TEST(ConditionAddressTest, StepsAtHomeAndAway) {
    for (const AddressRow& row : Rows()) {
        // Adds the row's name to each failure, since all rows fail at the same lines.
        SCOPED_TRACE(row.name);
        const auto builder =
            row.data()->GetLocationAddress(row.isHome, row.noTargets ? nullptr : &row.targets);
        // Both sides must agree on whether there is an address. Past this check, a builder
        // guarantees that expected has a value to read.
        ASSERT_EQ(builder.has_value(), row.expected.has_value());
        if (!builder)
            continue;
        const Ui::RouterData address = builder->Build();
        // The route has to start from the root, so that it works from whatever screen is open.
        EXPECT_FALSE(address.IsRelative);
        EXPECT_EQ(address.Steps(), *row.expected);
    }
}

}  // namespace
}  // namespace Cobbleton::Quest
