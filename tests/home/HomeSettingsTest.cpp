/*
 * Checks the lock table that UnlockSettings builds from its editor list on first read: delays,
 * priorities, caching and the error for a type listed twice.
 */
#include <gtest/gtest.h>

#include "home/settings/HomeSettings.h"
#include "platform/base/Exceptions.h"

namespace Cobbleton::Home {
namespace {

using Type = HomeLocationTransitionLockType;

TEST(UnlockSettingsTest, TheLockTableTakesTheDefaultDelayUnlessOverriddenAndPriorityByPosition) {
    UnlockSettings settings;
    settings.duration = 2;
    settings.editorLockData = {
        {Type::BattleState, {}, false, 9},  // its own delay is ignored without the override
        {Type::Turret, {}, true, 5},
        {Type::MissingPlayer, {}, true, 0},
    };
    const UnlockSettings::LockTable& table = settings.LockData();
    struct Row {
        Type type;
        float delay;
        int priority;
    };
    // BattleState has no override, so its 9 gives way to the default 2. MissingPlayer does
    // override, so its 0 is a real delay and not a missing one. The priority is the index in the
    // list.
    const Row rows[] = {{Type::BattleState, 2, 0}, {Type::Turret, 5, 1}, {Type::MissingPlayer, 0, 2}};
    ASSERT_EQ(table.size(), 3u);
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        ASSERT_TRUE(table.contains(row.type));
        EXPECT_FLOAT_EQ(table.at(row.type).delay, row.delay);
        EXPECT_EQ(table.at(row.type).priority, row.priority);
    }
    settings.duration = 7;
    EXPECT_FLOAT_EQ(settings.LockData().at(Type::BattleState).delay, 2) << "built once and kept";
    EXPECT_EQ(&settings.LockData(), &table);
}

TEST(UnlockSettingsTest, ATypeListedTwiceFailsTheFirstReadNamingIt) {
    UnlockSettings settings;
    // The second entry differs in override and delay, but the type alone is the key. The list can
    // be assigned freely; the error comes when the table is built.
    settings.editorLockData = {{Type::Chased, {}, false, 0}, {Type::Chased, {}, true, 1}};
    try {
        settings.LockData();
        FAIL() << "no error";
    } catch (const Kestrel::ArgumentException& error) {
        EXPECT_NE(std::string(error.what()).find("Chased"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Cobbleton::Home
