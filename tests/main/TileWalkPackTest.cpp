/*
 * Checks how the tiles of the first stage open as the player's unit walks onto the neighbouring
 * tile, how the openings survive a restart, and how quest conditions hold them back or react to
 * them. The tests boot PackRun instances, let the run do the walk, then run more frames for the
 * openings to follow. State is read from the tiles themselves and from the log, and one test works
 * on an edited copy of the pack.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/logging/LoggingComponents.h"
#include "app/demo/InputDemo.h"
#include "app/errors/ErrorComponents.h"
#include "app/startup/BootInstallers.h"
#include "audio/AudioCueSource.h"
#include "core/lifecycle/LifecycleComponents.h"
#include "core/storage/DataStorageMonoInstaller.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "main/Player.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/content/ContentStringTableProvider.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/tween/TweenManager.h"
#include "platform/web/FakeWebTransport.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/events/QuestEventHandler.h"
#include "quests/events/QuestEvents.h"
#include "quests/trackers/IProgressTrackerFactory.h"
#include "stages/tiles/BuildingZoneContainer.h"
#include "stages/tiles/TileAnimator.h"
#include "stages/tiles/TileView.h"
#include "support/EngineHarness.h"
#include "ui/UIInstallers.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

using ::testing::Contains;
using ::testing::Not;
namespace Engine = Kestrel::Engine;

using Testing::PackRun;

// Owns just the data folder and leaves the runs to the tests, since one of them needs two runs in
// turn and another boots a different pack.
struct TileWalkPackTest : ::testing::Test {
    TileWalkPackTest() {
        Testing::WriteAnEarlierRun(data);
    }
    std::filesystem::path Data() const { return data.Path(); }
    Engine::Testing::TempFolder data;
};

const Engine::Vector3 Tile3Centre{-9, 0, 8};
// These are compared with whole log lines and not searched for inside them, so prefix and wording
// must match exactly.
const std::string OpenedTile3 = "Log: [LOG] Открыт тайл Tile_3 на локации LOC_1";
const std::string OpenedTile4 = "Log: [LOG] Открыт тайл Tile_4 на локации LOC_1";

// The walk onto the neighbour meets Tile_3's "getToTile"; its opening is the report Tile_4's
// "tilesBuilding" waits for; Tile_4's opening satisfies the constraint of the priced Tile_5, whose
// zone shows. The next run restores both openings silently.
TEST_F(TileWalkPackTest, TheWalkOntoTheNeighbourOpensTheHeldTilesAndTheNextRunOpensThemWithoutAnimation) {
    {
        // Scoped so that this run is gone before the next one starts on the same folder.
        PackRun run(COBBLETON_ASSETS_DIR, Data());
        ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
        for (const char* id : {"Tile_1", "Tile_2"}) {
            EXPECT_TRUE(run.Tile(id).IsEnabled()) << id;
            EXPECT_TRUE(run.GroundShown(id)) << id;
            // Tiles that are open from the start must not have played an opening, which separates
            // them from those opened by the walk.
            EXPECT_EQ(run.OpeningsPlayed(id), 0) << id;
        }
        for (const char* id : {"Tile_3", "Tile_4", "Tile_5"}) {
            EXPECT_FALSE(run.Tile(id).IsEnabled()) << id;
            EXPECT_FALSE(run.GroundShown(id)) << id;
        }
        EXPECT_FALSE(run.PriceZoneShown("Tile_5"));
        // The baseline for the later check: this ground becomes walkable through the opening and
        // was not so before.
        EXPECT_FALSE(run.Walkable(Tile3Centre));

        ASSERT_TRUE(run.WalkOntoTheNeighbour());
        run.engine.RunFrames(90);
        const auto& lines = run.console.Lines();
        const auto third = std::find(lines.begin(), lines.end(), OpenedTile3);
        ASSERT_NE(third, lines.end()) << ::testing::PrintToString(lines);
        // The search starts at Tile_3's line, so Tile_4's line has to come after it; the reverse
        // order would fail.
        EXPECT_NE(std::find(third, lines.end(), OpenedTile4), lines.end()) << ::testing::PrintToString(lines);
        for (const char* id : {"Tile_3", "Tile_4"}) {
            EXPECT_TRUE(run.Tile(id).IsEnabled()) << id;
            EXPECT_TRUE(run.GroundShown(id)) << id;
            EXPECT_EQ(run.OpeningsPlayed(id), 1) << id;
        }
        // The scan after the openings' animation made their grounds walkable.
        EXPECT_TRUE(run.Walkable(Tile3Centre));
        EXPECT_FALSE(run.Tile("Tile_5").IsEnabled());
        EXPECT_TRUE(run.PriceZoneShown("Tile_5"));
        // Triggers the save while the run is still alive; the second run reads its tiles from it.
        run.LoseFocus();
    }
    PackRun next(COBBLETON_ASSETS_DIR, Data());
    ASSERT_TRUE(next.Boot()) << ::testing::PrintToString(next.console.Lines());
    for (const char* id : {"Tile_3", "Tile_4"}) {
        EXPECT_TRUE(next.Tile(id).IsEnabled()) << id;
        EXPECT_TRUE(next.GroundShown(id)) << id;
        // Enabled with no opening played is how a restored tile differs from a newly opened one.
        // The absent log lines below confirm it.
        EXPECT_EQ(next.OpeningsPlayed(id), 0) << id;
    }
    EXPECT_THAT(next.console.Lines(), Not(Contains(OpenedTile3)));
    EXPECT_THAT(next.console.Lines(), Not(Contains(OpenedTile4)));
    EXPECT_TRUE(next.Walkable(Tile3Centre));
    EXPECT_FALSE(next.Tile("Tile_5").IsEnabled());
    EXPECT_TRUE(next.PriceZoneShown("Tile_5"));
}

// A copy of the pack whose arrival quest asks for a tile the walk never reaches: the walk still opens
// Tile_3, but Tile_4 waits for the arrival quest as well as for Tile_3, and opens once the quest's
// tile is reported.
TEST_F(TileWalkPackTest, TheTileAfterTheNeighbourWaitsForTheArrivalQuest) {
    // A second folder, apart from the data folder, so the edit below leaves the bundled assets
    // untouched.
    Engine::Testing::TempFolder copy;
    const auto pack = copy.Path() / "pack";
    std::filesystem::copy(COBBLETON_ASSETS_DIR, pack, std::filesystem::copy_options::recursive);
    const auto questFile = pack / "models" / "quests" / "Q_LOC1_ARRIVE.json";
    std::string quest;
    {
        std::ifstream in(questFile);
        quest.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string neighbour = R"("tileId": {"id": "Tile_2"})";
    const auto at = quest.find(neighbour);
    // The text must be found exactly as written, spacing included. Without a match, replace would
    // throw on npos, so the test stops here and prints the quest.
    ASSERT_NE(at, std::string::npos) << quest;
    quest.replace(at, neighbour.size(), R"("tileId": {"id": "Tile_6"})");
    // The temporary stream is flushed and closed at the end of the statement, so the changed quest
    // is on disk before the run reads it.
    std::ofstream(questFile) << quest;

    PackRun run(pack, Data());
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    ASSERT_TRUE(run.WalkOntoTheNeighbour());
    run.engine.RunFrames(90);
    EXPECT_TRUE(run.Tile("Tile_3").IsEnabled());
    // Tile_3 is open by now, so the quest is the one condition still holding this tile back.
    EXPECT_FALSE(run.Tile("Tile_4").IsEnabled()) << "held by the arrival quest";
    EXPECT_THAT(run.console.Lines(), Not(Contains(OpenedTile4)));

    // Reports the arrival directly on the bus, standing in for a walk to Tile_6.
    run.BootContainer()->Resolve<Quest::QuestEventHandler>()->FireEvent(Quest::ChangeTileEvent({}, "Tile_6"));
    run.engine.RunFrames(90);
    EXPECT_THAT(run.console.Lines(), Contains(OpenedTile4));
    EXPECT_TRUE(run.Tile("Tile_4").IsEnabled());
}

struct ChangeTileCounter {
    void OnChange(const Quest::ChangeTileEvent&) { ++count; }
    int count = 0;
};

// Creates a tracker and starts it at once. It expects the factory's task to be complete on return,
// so no frames are run here. The caller has to keep the returned tracker in order to query it
// later.
std::shared_ptr<Quest::Trackers::IProgressTracker> Started(Quest::Trackers::IProgressTrackerFactory& factory,
                                                           std::shared_ptr<const Quest::Conditions::IConditionData> data) {
    auto created = factory.Create(std::move(data), nullptr);
    EXPECT_TRUE(created.IsCompletedSuccessfully());
    auto tracker = created.Result();
    EXPECT_TRUE(tracker->TryStartTracking());
    return tracker;
}

// The quest trackers over the stage's own events: the tile change of the walk and the built
// report of a tile's opening.
TEST_F(TileWalkPackTest, TheWalkFinishesTheGetToTileTrackerOfTheNeighbourAndTheOpeningABuildTileTracker) {
    PackRun run(COBBLETON_ASSETS_DIR, Data());
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    const auto boot = run.BootContainer();
    const auto bus = boot->Resolve<Quest::QuestEventHandler>();
    bus->Initialize();
    ChangeTileCounter changes;
    bus->Subscribe<&ChangeTileCounter::OnChange>(&changes);
    auto& factory = *boot->Resolve<Quest::Trackers::IProgressTrackerFactory>();
    const auto getTo = [](const char* tile) {
        auto data = std::make_shared<Quest::Conditions::GetToTileConditionData>();
        data->tileId = {tile};
        return data;
    };
    const auto neighbour = Started(factory, getTo("Tile_2"));
    // The control: the same kind of tracker for a tile that the walk does not enter, so it has to
    // stay at 0/1 while the neighbour's reaches 1/1.
    const auto elsewhere = Started(factory, getTo("Tile_3"));
    auto build = std::make_shared<Quest::Conditions::BuildTileConditionData>();
    // This tracker waits for the tile to be built and not entered, so it can finish while the one
    // above for the same tile does not.
    build->tileIds = {{"Tile_3"}};
    const auto built = Started(factory, build);
    EXPECT_EQ(neighbour->ProgressText(), "0/1");
    EXPECT_FALSE(built->IsFinished());

    ASSERT_TRUE(run.WalkOntoTheNeighbour());
    // One tile change for the walk, so the neighbour's tracker was finished by a single report.
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(neighbour->IsFinished());
    EXPECT_EQ(neighbour->ProgressText(), "1/1");
    EXPECT_FALSE(elsewhere->IsFinished());
    EXPECT_EQ(elsewhere->ProgressText(), "0/1");

    // The opening follows the arrival by a few frames; 10 are enough for the tile to be enabled
    // and its built report to reach the tracker.
    run.engine.RunFrames(10);
    EXPECT_TRUE(run.Tile("Tile_3").IsEnabled());
    EXPECT_TRUE(built->IsFinished());
    // The counter is a local that the bus knows by address, so it is unsubscribed before it is
    // destroyed.
    bus->Unsubscribe<&ChangeTileCounter::OnChange>(&changes);
}

}  // namespace
}  // namespace Cobbleton
