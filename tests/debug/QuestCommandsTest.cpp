/*
 * Runs the quest console commands by their text against a real quest service and checks what
 * becomes of the quest chain. The fixture wires the service over a save folder and registers the
 * commands; a test gives Start an outline of quests, executes a command line, then reads the
 * current quest and a journal that both the activation callback and the completion logger write
 * to. A separate test leaves the console out and finishes trackers of several condition kinds
 * directly.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/assets/IAssetLoader.h"
#include "debug/DebugCommandService.h"
#include "debug/commands/QuestCommands.h"
#include "platform/console/DebugConsole.h"
#include "quests/QuestTrackerRig.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/data/QuestData.h"
#include "quests/records/QuestProgress.h"
#include "quests/service/QuestModelFactory.h"
#include "quests/service/QuestService.h"
#include "quests/state/QuestDataStateRepository.h"
#include "stages/StageTestSupport.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "ui/hud/HUDInventoryDelayService.h"

namespace Cobbleton::Cheats {
namespace {

using namespace Quest;
using Quest::Testing::M;
using Journal = std::vector<std::string>;

class NoAssets final : public Kestrel::IAssetLoader {
public:
    // The error travels inside the returned task, so a caller meets it on reading the task's
    // result and not as a throw from the call itself.
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        return Kestrel::Task<std::any>::FromException(
            std::make_exception_ptr(Kestrel::InvalidOperationException("no asset " + guid)));
    }
};

struct JournalLogger final : ::Cobbleton::Testing::QuietGameLogger {
    explicit JournalLogger(Journal& journal) : journal(&journal) {}
    void LogQuestCompletion(std::string_view quest, std::string_view, const std::vector<Items::CountedItem>*,
                            const std::vector<Items::CountedItem>*) override {
        journal->push_back("done " + std::string(quest));
    }
    // Not owned. The fixture declares its journal ahead of the quest service that is given this
    // logger, so the journal is destroyed after the service.
    Journal* journal;
};

// Makes one model per id, in the given order, so Build({"HUT", "SHED"}) puts two targets into a
// single condition.
std::shared_ptr<const Conditions::IConditionData> Build(std::vector<std::string> ids) {
    auto data = std::make_shared<Conditions::BuildObjectConditionData>();
    for (const auto& id : ids) {
        data->models.push_back(M(id));
    }
    return data;
}
std::shared_ptr<const Conditions::IConditionData> Tile(const std::string& tile) {
    auto data = std::make_shared<Conditions::GetToTileConditionData>();
    data->tileId.id = tile;
    return data;
}

// The real quest service over a save folder, its commands registered with a console.
class QuestCommandsTest : public ::testing::Test {
protected:
    QuestCommandsTest() {
        repository = std::make_shared<QuestDataStateRepository>(save.OpenStorage());
        auto factory = std::make_shared<QuestModelFactory>(
            std::make_shared<NoAssets>(), repository,
            std::make_shared<Trackers::ProgressTrackerFactory>(rig.bus, rig.inventory, rig.cobbleWorld), rig.cobbleWorld);
        auto hud = std::make_shared<Ui::HUDInventoryDelayService>(nullptr, nullptr, rig.cobbleWorld);
        rig.bus->Dispose();
        quests = std::make_shared<QuestService>(factory, rig.bus, repository, hud, rig.cobbleWorld,
                                                std::make_shared<::Cobbleton::Testing::QuietAnalyticEventsSender>(),
                                                std::make_shared<JournalLogger>(journal));
        // Activations go into the same list as completions, which lets a test compare their exact
        // sequence. The callback captures the fixture, so it must not be raised once the fixture
        // is gone.
        quests->OnQuestActivated().Add([this](std::shared_ptr<QuestModel> quest, bool) {
            journal.push_back("activated " + quest->Id());
        });
        service = std::make_unique<DebugCommandService>(
            console, std::vector<std::shared_ptr<IDebugCommand>>{std::make_shared<ActivateQuestCommand>(quests),
                                                                 std::make_shared<CompleteQuestCommand>(quests)});
        service->Initialize();
    }
    ~QuestCommandsTest() override {
        // The commands were given the quest service, so they are disposed of before it.
        service->Dispose();
        quests->Dispose();
    }

    // Builds a chain in the outline's order, each pair being a quest's id and the condition that
    // completes it, and initializes the service with it.
    void Start(const std::vector<std::pair<std::string, std::shared_ptr<const Conditions::IConditionData>>>& outline) {
        auto chain = std::make_shared<QuestLocationInitialState>();
        chain->SetName("QC");
        for (const auto& [id, condition] : outline) {
            auto data = std::make_shared<QuestData>();
            data->SetName(id);
            data->completeConditionData = condition;
            datas.push_back(data);
            // The record class has to fit the condition: a build condition gets a
            // BuildObjectProgress, anything else the plain CompleteProgress. An outline of A with
            // Build and B with Tile thus gets one of each. A condition that needs another record
            // class must be added to this choice.
            std::shared_ptr<Progress::QuestProgress> record = std::make_shared<Progress::CompleteProgress>();
            if (dynamic_cast<const Conditions::BuildObjectConditionData*>(condition.get()) != nullptr) {
                record = std::make_shared<Progress::BuildObjectProgress>();
            }
            chain->quests.push_back({App::ModelLink<QuestData>(data), nullptr, record});
        }
        quests->Initialize(chain, "LOC_1");
        // Whatever the initialization journaled is dropped, so a test's expectations cover only
        // what its own commands cause.
        journal.clear();
    }
    std::string Current() const { return quests->CurrentQuest() ? quests->CurrentQuest()->Id() : "none"; }
    int Count(const std::string& line) const { return static_cast<int>(std::count(journal.begin(), journal.end(), line)); }

    Kestrel::Testing::EngineHarness engine;
    ::Cobbleton::Testing::SaveFolder save;
    Quest::Testing::TrackerRig rig;
    Journal journal;
    // Keeps an owner of each quest data made by Start for as long as the fixture lives.
    std::vector<std::shared_ptr<QuestData>> datas;
    std::shared_ptr<QuestDataStateRepository> repository;
    std::shared_ptr<QuestService> quests;
    std::shared_ptr<Kestrel::Console::DebugConsole> console = std::make_shared<Kestrel::Console::DebugConsole>();
    std::unique_ptr<DebugCommandService> service;
};

TEST_F(QuestCommandsTest, CompleteFinishesTheCurrentQuestEvenWithSeveralBuildTargets) {
    Start({{"A", Build({"HUT", "SHED"})}, {"B", Tile("T3")}});
    ASSERT_EQ(Current(), "A");
    // The build condition has two targets, yet a single command has to finish the quest, journal
    // it once and leave B alone.
    EXPECT_TRUE(console->ExecuteCommand("Game.CompleteQuest"));
    EXPECT_EQ(Count("done A"), 1);
    EXPECT_TRUE(quests->IsQuestCompleted("A"));
    EXPECT_FALSE(quests->IsQuestCompleted("B"));
}

TEST_F(QuestCommandsTest, ActivateMakesTheNamedQuestCurrentAndTheChainGoesOnAfterIt) {
    Start({{"A", Tile("T2")}, {"B", Tile("T3")}, {"C", Tile("T4")}});
    // The result tells that the command ran, not that the quest exists: it is true for an unknown
    // id too. The unchanged current quest and the empty journal carry the check.
    EXPECT_TRUE(console->ExecuteCommand("Game.ActivateQuest NOPE"));
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(journal.empty());

    EXPECT_TRUE(console->ExecuteCommand("Game.ActivateQuest B"));
    EXPECT_EQ(Current(), "B");
    // Raised by the command and once more as its completion is tracked.
    EXPECT_EQ(journal, (Journal{"activated B", "activated B"}));
    EXPECT_FALSE(quests->IsQuestCompleted("B"));

    // With the activations cleared, B is completed and both of its rewards are collected before
    // the chain is expected to stand at C.
    journal.clear();
    console->ExecuteCommand("Game.CompleteQuest");
    quests->CollectInstantReward(quests->CurrentQuest());
    quests->CollectReward(quests->CurrentQuest());
    EXPECT_EQ(Count("done B"), 1);
    EXPECT_EQ(Current(), "C") << "the next quest is the one after the activated one";
}

TEST_F(QuestCommandsTest, CompleteWithoutACurrentQuestChangesNothing) {
    // Start was not called, so the service has been given no chain when the command runs.
    EXPECT_TRUE(console->ExecuteCommand("Game.CompleteQuest"));
    EXPECT_TRUE(journal.empty());
}

// Each record class gets what finishes it, and the tracker's update says so.
TEST(TrackerDebugTest, EveryKindOfTrackerFinishes) {
    Kestrel::Testing::EngineHarness engine;
    Quest::Testing::TrackerRig rig;
    struct Row {
        const char* name;
        std::function<std::shared_ptr<const Conditions::IConditionData>()> data;
    };
    // The rows hold factories, so each condition is built inside the loop, under the trace of its
    // own row.
    const std::vector<Row> rows = {
        {"build, two targets", [] { return Build({"HUT", "SHED"}); }},
        {"tile", [] { return Tile("T9"); }},
        {"kill",
         [] {
             auto d = std::make_shared<Conditions::KillEnemyConditionData>();
             d->count = 5;
             return d;
         }},
        {"craft, two buildings",
         [] {
             auto d = std::make_shared<Conditions::CraftStartedConditionData>();
             d->craftBuildings = {M("CB_1"), M("CB_2")};
             return d;
         }},
        {"chest",
         [] {
             auto d = std::make_shared<Conditions::OpenChestConditionData>();
             d->chestDataModel = M("CHS");
             return d;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto tracker = rig.Create(row.data());
        ASSERT_TRUE(tracker->TryStartTracking());
        int updates = 0;
        tracker->AddOnUpdated([&] { ++updates; });
        // Rules out a tracker that was finished from the start, for which the check after Complete
        // would prove nothing.
        ASSERT_FALSE(tracker->IsFinished());
        TrackerDebug::Complete(*tracker);
        EXPECT_TRUE(tracker->IsFinished());
        // One completion raises one update, also for the rows with two targets or two buildings.
        EXPECT_EQ(updates, 1);
        // The rows share one rig and the callback refers to this pass's counter, so tracking ends
        // before the next pass.
        tracker->StopTracking();
    }
}

}  // namespace
}  // namespace Cobbleton::Cheats
