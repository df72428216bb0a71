/*
 * Checks how the train data models renumber their slots and levels. Each slot case turns bare
 * numbers into a locomotive, runs UpdateSlots once and compares number and id slot by slot. The
 * level test does the same for UpdateLevels on two models that word their ids differently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stages/train/TrainDataModels.h"

namespace Cobbleton::Stages {
namespace {

struct SlotCase {
    const char* name;
    std::vector<int> slots;
    // In {1, 1, 2, 4} the second 1 becomes 2, so the following 2 now equals its neighbour and
    // becomes 3, while 4 differs from 3 and stays. In {1, 1, 1} the last 1 is compared with the
    // new 2 and stays.
    std::vector<int> expected;
    // Whether each slot keeps its unique id.
    std::vector<bool> keepsId;
};

class UpdateSlotsTest : public testing::TestWithParam<SlotCase> {};

TEST_P(UpdateSlotsTest, RenumbersEqualNeighboursAgainstTheRenumberedPrevious) {
    const SlotCase& c = GetParam();
    LocomotiveDataModel locomotive;
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
        ReservedCarriageSlotData slot;
        slot.locomotiveSlot = c.slots[i];
        // A non-empty id on each slot means that an empty one afterwards was cleared by
        // UpdateSlots.
        slot.uniqueId = "ID_" + std::to_string(i);
        locomotive.reservedCarriageSlots.push_back(slot);
    }
    locomotive.UpdateSlots();
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
        const auto& slot = locomotive.reservedCarriageSlots[i];
        EXPECT_EQ(slot.locomotiveSlot, c.expected[i]) << "slot " << i;
        EXPECT_EQ(slot.uniqueId.empty(), !c.keepsId[i]) << "slot " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, UpdateSlotsTest,
    testing::Values(SlotCase{"Gaps", {1, 1, 2, 4}, {1, 2, 3, 4}, {true, false, false, true}},
                    SlotCase{"Triple", {1, 1, 1}, {1, 2, 1}, {true, false, true}},
                    SlotCase{"Descending", {2, 1}, {2, 1}, {true, true}},
                    SlotCase{"Empty", {}, {}, {}}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

TEST(TrainLevelsTest, LevelIdsAreNumberedFromOneInEachModelsWording) {
    WarehouseDataModel warehouse;
    warehouse.levels.resize(2);
    // An id that is already set must be overwritten too.
    warehouse.levels[0].id = "old";
    warehouse.UpdateLevels();
    EXPECT_EQ(warehouse.levels[0].id, "Level 1");
    EXPECT_EQ(warehouse.levels[1].id, "Level 2");
    // The levels seen through the base are the warehouse's own.
    ASSERT_EQ(warehouse.Levels().size(), 2u);
    EXPECT_EQ(warehouse.Levels()[1], &warehouse.levels[1]);

    LocomotiveDataModel locomotive;
    locomotive.levels.resize(2);
    locomotive.UpdateLevels();
    EXPECT_EQ(locomotive.levels[0].id, "Уровень 1");
    EXPECT_EQ(locomotive.levels[1].id, "Уровень 2");
}

}  // namespace
}  // namespace Cobbleton::Stages
