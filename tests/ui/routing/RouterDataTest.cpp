/*
 * Checks that building a route address yields the right steps, flags and equality.
 */
#include <gtest/gtest.h>

#include "ui/routing/Matchers.h"
#include "ui/routing/RouterData.h"

namespace Cobbleton::Ui {
namespace {

// Needs no members, because a step stores just the matcher's type and an id.
struct OtherMatcher {};

TEST(RouterDataTest, BuilderPutsTheRootFirstAndCopiesTheSteps) {
    auto builder = RouterData::Builder(std::string(RouterConstants::Home));
    builder.Add<OtherMatcher>("ITEM").AsPermanent(true);
    // Building twice from one builder must give two separate step arrays, so the first address
    // cannot change through later use of the builder.
    const RouterData first = builder.Build();
    const RouterData second = builder.Build();

    ASSERT_EQ(first.Steps().size(), 2u);
    EXPECT_EQ(first.Steps()[0], (MatchBuildData{typeid(NameMatcher), "Home"}));
    EXPECT_EQ(first.Steps()[1], (MatchBuildData{typeid(OtherMatcher), "ITEM"}));
    EXPECT_FALSE(first.IsRelative);
    EXPECT_TRUE(first.IsPermanent);
    // Equal steps in two arrays are two addresses: the array is compared by identity.
    EXPECT_NE(first, second);
    EXPECT_EQ(first, first);
}

// Without a root no NameMatcher step is put in front, so the list stays empty.
TEST(RouterDataTest, NoRootMakesARelativeAddressWithoutSteps) {
    const RouterData data = RouterData::Builder(std::nullopt).Build();
    EXPECT_TRUE(data.IsRelative);
    EXPECT_TRUE(data.Steps().empty());
    EXPECT_TRUE(RouterData{}.Steps().empty());
}

}  // namespace
}  // namespace Cobbleton::Ui
