/*
 * Covers three parts of stage entry: how a StageEntry is written to and read from JSON, which
 * entity StagePointFinder returns for an entry, and which world-ready component
 * StageInitializeSystem takes away. The finder tests share a fixture that sets LOC_1 as the
 * current stage and initializes the finder before a point exists, so they also prove that points
 * added later are found. The system test builds a world of its own and runs whole frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/json/Json.h"
#include "platform/json/JsonException.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageInitializeSystem.h"
#include "stages/entries/StagePoint.h"
#include "stages/entries/StagePointFinder.h"
#include "world/CobbleWorld.h"
#include "world/WorldReadyFlag.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Stages {
namespace {

using Kestrel::Json::StorageSettings;

TEST(StageEntryTest, TheEntryPointIsWrittenByNameAndReadByNameOrNumber) {
    EXPECT_EQ(Kestrel::Json::Serialize(StageEntry{"LOC_1", EntryPoint::Point2},
                                       StorageSettings.With(Kestrel::Json::Formatting::None)),
              R"({"id":"LOC_1","entry":"Point2"})");
    // A name and a number are both accepted: 9 gives Point9, and a missing key leaves Default.
    const struct {
        const char* text;
        EntryPoint expected;
    } cases[] = {
        {R"({"id":"LOC_1","entry":"Point2"})", EntryPoint::Point2},
        {R"({"id":"LOC_1","entry":9})", EntryPoint::Point9},
        {R"({"id":"LOC_1","entry":"Default"})", EntryPoint::Default},
        {R"({"id":"LOC_1"})", EntryPoint::Default},
    };
    for (const auto& c : cases) {
        const auto entry = Kestrel::Json::Deserialize<StageEntry>(c.text, StorageSettings);
        EXPECT_EQ(entry.id, "LOC_1") << c.text;
        EXPECT_EQ(entry.entry, c.expected) << c.text;
    }
    // Point10 and 10 lie just above the last valid point and -1 just below the first. A boolean
    // must be refused, not taken as 1.
    for (const char* bad :
         {R"({"entry":"Point10"})", R"({"entry":10})", R"({"entry":-1})", R"({"entry":true})"}) {
        EXPECT_THROW(Kestrel::Json::Deserialize<StageEntry>(bad, StorageSettings),
                     Kestrel::Json::JsonException)
            << bad;
    }
}

class StagePointFinderTest : public ::testing::Test {
protected:
    StagePointFinderTest() {
        current->SetStage("LOC_1");
        finder.Initialize();
    }
    Kestrel::Ecs::Entity Point(EntryPoint entry) {
        const auto entity = ecs->CreateEntity();
        ecs->GetStash<StagePoint>().Set(entity, StagePoint{entry, nullptr});
        // No frame runs in the finder tests, so the new point is committed here, before the finder
        // is asked.
        ecs->Commit();
        return entity;
    }

    std::shared_ptr<Kestrel::Ecs::World> ecs = Testing::MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<CurrentStageProvider> current = std::make_shared<CurrentStageProvider>();
    // Must stay below `world` and `current`: members are initialized in declaration order, and the
    // finder is built from both.
    StagePointFinder finder{world, current};
};

TEST_F(StagePointFinderTest, ThePointOfTheEntryElseTheLastDefaultOnTheCurrentStageOnly) {
    const auto firstDefault = Point(EntryPoint::Default);
    const auto point1 = Point(EntryPoint::Point1);
    const auto lastDefault = Point(EntryPoint::Default);
    // A second Point1, which must lose to the first one: an exact match takes the earliest point.
    Point(EntryPoint::Point1);
    // Asking for Default is an exact match and gives the first default. Asking for Point3, which
    // has no point, falls back to the last default instead. The id matches whatever its case, so
    // loc_1 behaves as LOC_1.
    const struct {
        StageEntry entry;
        bool onCurrentStage;
        Kestrel::Ecs::Entity expected;
    } cases[] = {
        {{"LOC_1", EntryPoint::Point1}, true, point1},
        {{"LOC_1", EntryPoint::Default}, true, firstDefault},
        {{"LOC_1", EntryPoint::Point3}, true, lastDefault},
        {{"loc_1", EntryPoint::Point3}, true, lastDefault},
        {{"LOC_2", EntryPoint::Point1}, false, Kestrel::Ecs::Entity()},
    };
    for (const auto& c : cases) {
        // Starts as a real entity, so the LOC_2 case shows that a refusal also resets the output
        // to an empty entity.
        Kestrel::Ecs::Entity found = point1;
        EXPECT_EQ(finder.TryGetStagePointOnCurrentStage(c.entry, found), c.onCurrentStage) << c.entry.id;
        EXPECT_EQ(found, c.expected) << c.entry.id << " " << ToString(c.entry.entry);
    }
}

TEST_F(StagePointFinderTest, AStageWithoutADefaultPointFailsNamingIt) {
    Point(EntryPoint::Point1);
    Kestrel::Ecs::Entity found;
    try {
        finder.TryGetStagePointOnCurrentStage({"LOC_1", EntryPoint::Point2}, found);
        ADD_FAILURE();
    } catch (const Kestrel::InvalidOperationException& error) {
        // The whole message is compared, so rewording it means changing this test too.
        EXPECT_EQ(std::string(error.what()), "Не найдена дефолтная спавн точка на стейдже LOC_1");
    }
}

TEST(StageInitializeSystemTest, TheWorldReadyFrameLastsUntilTheCleanupOfItsFrame) {
    auto ecs = Testing::MakeWorld();
    Ecs::CobbleWorld world(ecs);
    world.PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                          .Initializer(std::make_shared<StageInitializeSystem>())
                          .Build());
    Testing::RunFrame(*ecs);
    const auto entity = ecs->CreateEntity();
    ecs->GetStash<Ecs::WorldReadyFlag>().Add(entity);
    ecs->GetStash<Ecs::WorldReadyFrame>().Add(entity);
    Testing::RunFrame(*ecs);
    // Both components were present when the frame began. The one for the single frame is gone
    // after it, while the lasting flag stays.
    EXPECT_FALSE(ecs->GetStash<Ecs::WorldReadyFrame>().Has(entity));
    EXPECT_TRUE(ecs->GetStash<Ecs::WorldReadyFlag>().Has(entity));
}

}  // namespace
}  // namespace Cobbleton::Stages
