/*
 * Drives the quest service through whole chains over a save folder, with the real repository,
 * model factory and trackers. Tests describe a chain with outlines, start it for a location, send
 * tile events over the bus to meet its conditions, and collect rewards to move on. Logger,
 * analytics, reward and service callbacks all append to one journal, so its order shows the order
 * of effects across them. Saved state is read or edited between starts to check resuming. Chains
 * whose rewards name items finish initializing only after the rig serves template requests; the
 * last tests use the factory, repository, duration system and quest condition more directly.
 */
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/feedback/PlayFeedbackEvent.h"
#include "core/assets/IAssetLoader.h"
#include "items/components/ItemTemplate.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "platform/async/UnobservedFailureReport.h"
#include "platform/ecs/World.h"
#include "quests/QuestEventHandler.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/data/QuestData.h"
#include "quests/records/QuestProgress.h"
#include "quests/service/QuestModelFactory.h"
#include "quests/service/QuestService.h"
#include "quests/state/QuestDataStateRepository.h"
#include "quests/state/QuestDurationSystem.h"
#include "stages/StageTestSupport.h"
#include "platform/engine/app/Application.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "QuestTrackerRig.h"
#include "quests/systems/QuestCompleteCondition.h"
#include "support/LogCapture.h"
#include "ui/hud/HUDInventoryDelayService.h"

namespace Cobbleton::Quest {
namespace {

using Conditions::GetToTileConditionData;
using Conditions::TrueConditionData;
using Journal = std::vector<std::string>;

// Every load ends in a failed task that carries the requested guid, so a quest model that needed
// an asset would fail visibly instead of going on with an empty one.
class NoAssets final : public Kestrel::IAssetLoader {
public:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        return Kestrel::Task<std::any>::FromException(
            std::make_exception_ptr(Kestrel::InvalidOperationException("no asset " + guid)));
    }
};

// Holds a plain pointer to the journal it is given and does not own it, so the journal must
// outlive the service that keeps this logger. JournalAnalytics follows the same rule.
struct JournalLogger final : ::Cobbleton::Testing::QuietGameLogger {
    explicit JournalLogger(Journal& journal) : journal(&journal) {}
    void LogQuestChainActivation(std::string_view id) override { journal->push_back("chain " + std::string(id)); }
    void LogQuestActivation(std::string_view quest, std::string_view chain) override {
        journal->push_back("active " + std::string(quest) + " (" + std::string(chain) + ")");
    }
    void LogQuestCompletion(std::string_view quest, std::string_view, const std::vector<Items::CountedItem>*,
                            const std::vector<Items::CountedItem>*) override {
        journal->push_back("done " + std::string(quest));
    }
    void LogQuestChainCompletion(std::string_view chain, std::string_view) override {
        journal->push_back("chain done " + std::string(chain));
    }
    Journal* journal;
};

struct JournalAnalytics final : ::Cobbleton::Testing::QuietAnalyticEventsSender {
    explicit JournalAnalytics(Journal& journal) : journal(&journal) {}
    void SendQuestStart(std::string id) override { journal->push_back("Quest Start " + id); }
    void SendQuestComplete(std::string id, float game, float real) override {
        // "at 0" is written only when both durations are exactly zero; one nonzero value is enough
        // for "timed".
        journal->push_back("Quest Complete " + id + (game == 0 && real == 0 ? " at 0" : " timed"));
    }
    Journal* journal;
};

std::shared_ptr<const Conditions::IConditionData> Tile(const std::string& tile) {
    auto data = std::make_shared<GetToTileConditionData>();
    data->tileId.id = tile;
    return data;
}
std::shared_ptr<const Conditions::IConditionData> True() { return std::make_shared<TrueConditionData>(); }

// Short description of one quest for Chain. Only id and completion are required: a null activate
// means the quest has no activation condition, and both retroactive flags are off unless set.
struct QuestOutline {
    std::string id;
    std::shared_ptr<const Conditions::IConditionData> complete;
    std::shared_ptr<const Conditions::IConditionData> activate = nullptr;
    bool retroActivation = false;
    bool retroCompletion = false;
    std::vector<std::shared_ptr<const Items::ItemDataModel>> finalReward = {};
};

// The service over a real save folder, the real repository, factory and trackers; a world whose
// item template requests the test serves.
class QuestChainTest : public ::testing::Test {
protected:
    QuestChainTest() { Reopen(); }

    // Turns the outlines into quest data and chain entries in the same order, which is the order
    // the service plays them. Ids are not checked for duplicates, and one test lists "A" twice on
    // purpose.
    std::shared_ptr<QuestLocationInitialState> Chain(const std::vector<QuestOutline>& outlines,
                                                     const std::string& id = "QC") {
        auto chain = std::make_shared<QuestLocationInitialState>();
        chain->SetName(id);
        for (const QuestOutline& outline : outlines) {
            auto data = std::make_shared<QuestData>();
            data->SetName(outline.id);
            data->completeConditionData = outline.complete;
            data->activateConditionData = outline.activate;
            data->hasRetroactiveActivation = outline.retroActivation;
            data->hasRetroactiveCompletion = outline.retroCompletion;
            for (const auto& item : outline.finalReward) {
                RewardItemData reward;
                reward.itemData = App::ModelLink<Items::ItemDataModel>(std::const_pointer_cast<Items::ItemDataModel>(item));
                // A fixed count, so one RES_GOLD reward shows up in the journal as "paid RES_GOLD
                // 5".
                reward.count = 5;
                data->completeRewardData.push_back(reward);
            }
            datas.push_back(data);
            // The CompleteProgress given here is the class that the first-start test later finds
            // as completionProgress in the saved record.
            chain->quests.push_back({App::ModelLink<QuestData>(data), nullptr, std::make_shared<Progress::CompleteProgress>()});
        }
        return chain;
    }

    // A new game run over the same save folder.
    void Reopen() {
        // There is no service yet when the constructor calls this; on later calls the old one is
        // disposed while its storage and repository are still in place.
        if (service) {
            service->Dispose();
        }
        storage = save.OpenStorage();
        repository = std::make_shared<QuestDataStateRepository>(storage);
        auto factory = std::make_shared<QuestModelFactory>(std::make_shared<NoAssets>(), repository,
                                                           std::make_shared<Trackers::ProgressTrackerFactory>(rig.bus, rig.inventory, rig.cobbleWorld),
                                                           rig.cobbleWorld);
        hud = std::make_shared<Ui::HUDInventoryDelayService>(nullptr, nullptr, rig.cobbleWorld);
        hud->OnAddItem().Add([this](const Ui::HUDAnimatedResourceData& group) {
            journal.push_back("paid " + group.item.Id() + " " + std::to_string(group.item.count));
        });
        // The rig's bus is shared by all services of a test. Disposing it here gives the new
        // service a closed bus, so an open one later shows that the service opened it.
        rig.bus->Dispose();
        service = std::make_shared<QuestService>(factory, rig.bus, repository, hud, rig.cobbleWorld,
                                                 std::make_shared<JournalAnalytics>(journal),
                                                 std::make_shared<JournalLogger>(journal));
        service->OnQuestActivated().Add([this](std::shared_ptr<QuestModel> quest, bool initial) {
            journal.push_back("activated " + quest->Id() + (initial ? " initial" : ""));
        });
        service->OnQuestFinished().Add([this] { journal.push_back("finished"); });
    }

    void Start(const std::shared_ptr<QuestLocationInitialState>& chain) {
        // Cleared before Initialize, so the journal then holds only what this start caused. With
        // no item to wait for, the chain is initialized by the time the call returns.
        journal.clear();
        service->Initialize(chain, "LOC_1");
    }
    void Arrive(const std::string& tile) { rig.bus->FireEvent(ChangeTileEvent(Kestrel::Ecs::Entity{}, tile)); }
    void Collect() {
        // The quest is kept in a local because CollectReward moves the service on, after which
        // CurrentQuest is the next quest or null. The instant reward goes first, as it also clears
        // the saved active id.
        auto quest = service->CurrentQuest();
        ASSERT_NE(quest, nullptr);
        service->CollectInstantReward(quest);
        service->CollectReward(quest);
    }
    // Asks the repository on each call, so it follows the one that Reopen last created.
    LocationQuestState& Saved() { return *repository->GetLocationState("LOC_1"); }
    std::string Current() const { return service->CurrentQuest() ? service->CurrentQuest()->Id() : "none"; }

    ::Cobbleton::Testing::SaveFolder save;
    Testing::TrackerRig rig;
    // Declared before hud and service and so destroyed after them; their callbacks and loggers
    // write into it.
    Journal journal;
    std::vector<std::shared_ptr<QuestData>> datas;
    std::shared_ptr<Kestrel::DataStorage> storage;
    std::shared_ptr<QuestDataStateRepository> repository;
    std::shared_ptr<Ui::HUDInventoryDelayService> hud;
    std::shared_ptr<QuestService> service;
};

TEST_F(QuestChainTest, AChainRunsItsQuestsInOrderAndOpensTheBusWhenReady) {
    rig.bus->Dispose();
    Arrive("T_EARLY");
    // B has its own activation condition, so two steps are tested: reaching B after A, and
    // activating it.
    auto chain = Chain({{"A", Tile("T2")}, {"B", Tile("T3"), True()}});
    Start(chain);
    ASSERT_TRUE(service->IsInitialized());
    EXPECT_TRUE(rig.bus->IsInitialized());
    EXPECT_EQ(journal, (Journal{"chain QC", "active A (QC)", "activated A initial", "Quest Start A"}));
    EXPECT_EQ(Saved().activateQuestId, "A");

    journal.clear();
    // Moves the start back so that the real duration cannot be zero in a fast test; otherwise the
    // line could read "at 0" instead of "timed".
    Saved().startQuestRealTime -= 100;
    Arrive("T2");
    EXPECT_EQ(journal, (Journal{"Quest Complete A timed", "done A"}));
    EXPECT_EQ(Current(), "A") << "current until its reward is collected";
    EXPECT_TRUE(service->IsQuestCompleted("A"));
    EXPECT_FALSE(service->IsQuestCompleted("B"));
    // An id that belongs to no quest of the chain counts as completed, so whatever waits for it is
    // not blocked for good.
    EXPECT_TRUE(service->IsQuestCompleted("NO_SUCH_QUEST"));

    journal.clear();
    service->CollectInstantReward(service->CurrentQuest());
    EXPECT_EQ(Saved().activateQuestId, "") << "the game time stops until the next quest";
    service->CollectReward(service->CurrentQuest());
    // B's true activation finishes as its tracker starts: heard, because the service listens first.
    EXPECT_EQ(journal, (Journal{"finished", "active B (QC)", "activated B", "Quest Start B"}));
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(Saved().GetQuest("A").isCompleted);
    EXPECT_TRUE(Saved().GetQuest("A").isInstantRewardCollected);

    // The world is updated once before the events are read. Both collect calls together may leave
    // just one mark.
    rig.World().Update(0);
    auto& marks = rig.World().GetEvent<Audio::PlayFeedbackEvent>();
    ASSERT_EQ(std::distance(marks.begin(), marks.end()), 1) << "the collected reward is marked once";
    EXPECT_EQ(marks.begin()->type, Audio::FeedbackActionType::Quest);
}

TEST_F(QuestChainTest, SavedStatesDecideWhereTheChainResumes) {
    struct Case {
        const char* name;
        std::vector<bool> completed;  // per quest A, B
        std::string savedActive;
        std::string current;
        bool questStart;
    };
    // In the second case A is saved as both completed and active: the id is cleared and B, the
    // first quest not completed, starts anew. In the fourth B is active although A is not
    // completed, and B resumes without a "Quest Start" line.
    const Case cases[] = {
        {"all completed: no current quest", {true, true}, "", "none", false},
        {"a completed saved active quest is cleared", {true, false}, "A", "B", true},
        {"an active id of no entry is cleared", {false, false}, "GONE", "A", true},
        {"the saved active quest resumes without a new start", {false, false}, "B", "B", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chain = Chain({{"A", Tile("T2")}, {"B", Tile("T3")}});
        // This first start only creates the saved records. The service is then disposed, the
        // records are edited by hand, and the second start has to make sense of them.
        Start(chain);
        service->Dispose();
        for (std::size_t i = 0; i < c.completed.size(); ++i) {
            Saved().FindQuest(i == 0 ? "A" : "B")->isCompleted = c.completed[i];
        }
        Saved().activateQuestId = c.savedActive;
        Start(chain);
        EXPECT_TRUE(service->IsInitialized());
        EXPECT_TRUE(rig.bus->IsInitialized());
        EXPECT_EQ(Current(), c.current);
        EXPECT_EQ(std::find(journal.begin(), journal.end(), "Quest Start " + c.current) != journal.end(), c.questStart);
        // An unset id and an empty one are treated alike, since either means that no quest is
        // active.
        EXPECT_EQ(Saved().activateQuestId.value_or(""), c.current == "none" ? "" : c.current);
        service->Dispose();
        // Storage and repository are emptied so that the completed flags of one case do not reach
        // the next.
        storage->ClearStorage();
        repository->Dispose();
    }
}

TEST_F(QuestChainTest, RetroactiveQuestsCountBeforeTheyAreReached) {
    auto chain = Chain({{"A", Tile("T2")},
                        {"B", Tile("T3"), Tile("T9"), true},
                        {"C", Tile("T4"), nullptr, false, true}});
    Start(chain);
    // Both events arrive while A is still current. T9 meets B's activation because of
    // retroActivation, and T4 completes C because of retroCompletion.
    Arrive("T9");
    Arrive("T4");
    EXPECT_TRUE(Saved().GetQuest("C").completionProgress != nullptr);
    Arrive("T2");
    journal.clear();
    Collect();
    EXPECT_EQ(Current(), "B") << "its activation was met before it was reached";
    Arrive("T3");
    journal.clear();
    // This would give B's elapsed real time a nonzero value, yet C is still expected "at 0": a
    // quest completed before it was reached takes no duration from the quest before it.
    Saved().startQuestRealTime -= 100;
    Collect();
    EXPECT_EQ(Current(), "C");
    // Found complete as it became current: reported at once, without durations, before its start.
    EXPECT_EQ(journal, (Journal{"finished", "active C (QC)", "Quest Complete C at 0", "done C", "chain done QC",
                                "activated C", "Quest Start C"}));
}

TEST_F(QuestChainTest, AQuestReachedBeforeItsActivationBecomesCurrentWhenItIsMet) {
    auto chain = Chain({{"A", Tile("T2")}, {"B", Tile("T3"), Tile("T9"), true}});
    Start(chain);
    Arrive("T2");
    Collect();
    // Collecting A reaches B, but its activation is unmet, so there is neither a current quest nor
    // a saved active id. The later T9 event alone makes B current, without another collect call.
    EXPECT_EQ(Current(), "none");
    EXPECT_EQ(Saved().activateQuestId.value_or(""), "");
    Arrive("T9");
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(Saved().activateQuestId, "B");
}

TEST_F(QuestChainTest, LeavingWithUnclaimedRewardsPaysEachOnceAndTheNextVisitResumesTheNextQuest) {
    auto gold = Quest::Testing::Item("RES_GOLD");
    auto chain = Chain({{"A", Tile("T2"), nullptr, false, false, {gold}}, {"B", Tile("T3")}});
    Start(chain);
    // The gold reward needs its item template, so initialization is still pending until this call
    // and T2 would come too early.
    rig.ServeTemplateRequests();
    ASSERT_TRUE(service->IsInitialized());
    Arrive("T2");
    journal.clear();
    // A is completed but not collected. Dispose pays it, finishes it and saves B as the active
    // quest, which is why the next start resumes B and journals no "Quest Start B".
    service->Dispose();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "paid RES_GOLD 5"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finished"), 1);
    EXPECT_FALSE(rig.bus->IsInitialized());
    EXPECT_EQ(rig.bus->ListenerCount(typeid(ChangeTileEvent)), 0u) << "no tracker of the left stage listens";
    service->Dispose();

    Start(chain);
    rig.ServeTemplateRequests();
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Quest Start B"), 0) << "resumed, not started again";
}

TEST_F(QuestChainTest, TheApplicationEndingPaysNothingAndTheNextRunResumesTheCompletedQuest) {
    Kestrel::Testing::EngineHarness engine;
    // The engine harness has to exist before the service is created; the one from the fixture's
    // constructor was made without it.
    Reopen();  // a service that hears the application end
    auto chain = Chain({{"A", Tile("T2")}, {"B", Tile("T3")}});
    Start(chain);
    Arrive("T2");
    // After this notice Dispose leaves the completed quest alone: nothing is finished and "A"
    // stays the saved active id. In the previous test the same Dispose call pays and moves on to
    // B.
    engine.runtime.GetApplication().NotifyQuitting();
    journal.clear();
    service->Dispose();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finished"), 0);
    EXPECT_EQ(Saved().activateQuestId, "A");

    Start(chain);
    EXPECT_EQ(Current(), "A");
    // The model is completed through its saved progress. The record's own isCompleted flag is a
    // separate thing, set once the reward is collected; a record with that flag would have been
    // cleared as the active quest.
    EXPECT_TRUE(service->CurrentQuest()->IsCompleted()) << "resumed completed, its reward still to collect";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Quest Start A"), 0);
}

TEST_F(QuestChainTest, DisposeEndsAnInitializationStillBuildingItsModels) {
    auto gold = Quest::Testing::Item("RES_GOLD");
    auto chain = Chain({{"A", Tile("T2"), nullptr, false, false, {gold}}});
    Start(chain);
    ASSERT_FALSE(service->IsInitialized()) << "waiting for the reward's template";
    service->Dispose();
    // Serving the request now would let the waiting build go on. The service must stay closed,
    // write no active id and add no listener, even though the template has arrived.
    rig.ServeTemplateRequests();
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_FALSE(rig.bus->IsInitialized());
    EXPECT_EQ(Saved().activateQuestId.value_or(""), "") << "nothing more was written";
    EXPECT_EQ(rig.bus->ListenerCount(typeid(ChangeTileEvent)), 0u);
}

TEST_F(QuestChainTest, AStageWithoutChainKeepsTheBusClosedAndAFailedBuildNamesTheChain) {
    std::vector<std::string> seen;
    service->OnInitialized().Add([&](std::shared_ptr<QuestModel> quest) { seen.push_back(quest ? quest->Id() : "none"); });
    // Without a chain OnInitialized still fires, with a null quest, so its listeners are not left
    // waiting. IsInitialized stays false all the same.
    service->Initialize(nullptr, "LOC_X");
    EXPECT_EQ(seen, std::vector<std::string>{"none"});
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_FALSE(rig.bus->IsInitialized());

    std::string reported;
    // Nobody awaits the initialization, so its failure reaches only this handler. It captures a
    // local by reference and is replaced by the previous one right after Start.
    auto previous = Kestrel::UnobservedFailureReport::SetHandler([&](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            reported = error.what();
        }
    });
    auto chain = Chain({{"A", Tile("T2")}});
    // An entry with an empty quest link makes the build fail; the report must name both the chain
    // and the location.
    chain->quests.push_back({App::ModelLink<QuestData>(), nullptr, nullptr});
    Start(chain);
    Kestrel::UnobservedFailureReport::SetHandler(previous);
    EXPECT_NE(reported.find("QC"), std::string::npos) << reported;
    EXPECT_NE(reported.find("LOC_1"), std::string::npos) << reported;
    EXPECT_FALSE(service->IsInitialized());
    EXPECT_FALSE(rig.bus->IsInitialized());
}

TEST_F(QuestChainTest, AModelWithoutRewardsIsBuiltAtOnceAndOneWithoutSavedRecordFails) {
    auto chain = Chain({{"A", Tile("T2"), True()}});
    QuestModelFactory factory(std::make_shared<NoAssets>(), repository,
                              std::make_shared<Trackers::ProgressTrackerFactory>(rig.bus, rig.inventory, rig.cobbleWorld),
                              rig.cobbleWorld);
    // The repository has no records for the location yet, so the first attempt fails. After
    // Initialize creates them, the same call succeeds.
    auto missing = factory.CreateActive(chain->quests[0], "LOC_1");
    ASSERT_TRUE(missing.IsFaulted());
    try {
        std::rethrow_exception(missing.Exception());
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Не найден стейт для A"), std::string::npos) << error.what();
    }
    repository->Initialize(*chain, "LOC_1");
    auto active = factory.CreateActive(chain->quests[0], "LOC_1");
    // An empty active id leaves no quest out, so A is built here with its activation tracker.
    // Passing "A" below skips it, because CreateActive already builds that one.
    auto built = factory.Create(chain->quests, "", "LOC_1");
    ASSERT_TRUE(active.IsCompletedSuccessfully()) << "no reward waits for the item system";
    ASSERT_EQ(built.size(), 1u);
    ASSERT_TRUE(built[0].IsCompletedSuccessfully());
    EXPECT_TRUE(active.Result()->IsActivated()) << "the resumed quest has no activation tracker";
    EXPECT_EQ(active.Result()->ActivationTracker(), nullptr);
    EXPECT_NE(built[0].Result()->ActivationTracker(), nullptr);
    EXPECT_TRUE(active.Result()->InstantReward().empty());
    EXPECT_TRUE(factory.Create(chain->quests, "A", "LOC_1").empty()) << "the active quest is built only once";
}

// --- the saved state

std::string FileText(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string, so the check for "LOC_1" fails instead
    // of throwing.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(QuestChainTest, TheFirstStartWritesTheChunkAtOnceAndAppendsRecordsInMemory) {
    auto chain = Chain({{"A", Tile("T2")}, {"A", Tile("T2")}, {"B", Tile("T3")}});
    repository->Initialize(*chain, "LOC_1");
    // Read straight after Initialize: the location is already in the file, while the quest records
    // exist only in memory.
    const std::string file = FileText(save.Folder() / "quest-state.json");
    EXPECT_NE(file.find("LOC_1"), std::string::npos);
    EXPECT_EQ(file.find("\"A\""), std::string::npos) << "records reach the file with the next save";
    ASSERT_TRUE(Saved().saveData.has_value());
    ASSERT_EQ(Saved().saveData->size(), 3u) << "an entry listed twice gives two records";
    EXPECT_NE(dynamic_cast<Progress::CompleteProgress*>(Saved().saveData->front().completionProgress.get()), nullptr);

    const auto later = repository->GetLocationState("LOC_2");
    EXPECT_FALSE(later->saveData.has_value()) << "a later location starts without quests";
    auto shorter = Chain({{"B", Tile("T3")}, {"C", Tile("T4")}});
    repository->Initialize(*shorter, "LOC_1");
    // The three records A, A and B stay, B is not added again, and C is appended, which makes 4.
    EXPECT_EQ(Saved().saveData->size(), 4u) << "removed quests keep their records";

    // GetQuest throws for an unknown id, so reaching ADD_FAILURE means that it returned.
    try {
        Saved().GetQuest("MISSING");
        ADD_FAILURE();
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("Не найден стейт для MISSING"), std::string::npos);
    }
}

TEST_F(QuestChainTest, GameTimeCountsOnlyWhileAQuestIsActive) {
    QuestDurationSystem system(repository);
    // No location state has been set up yet, so this update has nothing to count and must simply
    // pass.
    system.OnUpdate(1.0f);
    auto chain = Chain({{"A", Tile("T2")}});
    repository->Initialize(*chain, "LOC_1");
    repository->GetLocationState("LOC_2")->activateQuestId = "X";
    // LOC_1 has a record but no active quest and stays at 0, while LOC_2 gains 0.5. Once A is
    // active, the next update adds 0.25 to LOC_1.
    system.OnUpdate(0.5f);
    EXPECT_FLOAT_EQ(Saved().gameTimeDuration, 0);
    EXPECT_FLOAT_EQ(repository->GetLocationState("LOC_2")->gameTimeDuration, 0.5f) << "every active location counts";
    Saved().activateQuestId = "A";
    system.OnUpdate(0.25f);
    EXPECT_FLOAT_EQ(Saved().gameTimeDuration, 0.25f);
    repository->Dispose();
    // After the repository is disposed the system adds nothing more: LOC_1 still reads 0.25, not
    // 1.25.
    system.OnUpdate(1.0f);
    EXPECT_FLOAT_EQ(repository->GetLocationState("LOC_1")->gameTimeDuration, 0.25f);
}

// Conditions of a world waiting for quests of the chain, of no chain, and one restored as met.
TEST_F(QuestChainTest, AQuestCompleteConditionIsMetInTheFrameItsQuestIsFulfilled) {
    Kestrel::Testing::LogCapture log;
    Kestrel::Ecs::World world;
    auto group = world.CreateSystemsGroup();
    // The system runs in a world of its own and reads the service and repository of the fixture,
    // so each change to a quest needs an update of this world before the conditions show it.
    group->AddSystem(std::make_shared<QuestCompleteConditionTrackSystem>(service, repository));
    world.AddSystemsGroup(0, group);
    struct Waiting {
        std::shared_ptr<QuestCompleteCondition> condition;
        Kestrel::Ecs::Entity entity;
    };
    std::vector<Waiting> waiting;
    for (const char* id : {"A", "B", "NO_SUCH_QUEST", "A"}) {
        auto state = std::make_shared<QuestCompleteConditionState>();
        // True only for the fourth entry, which therefore starts as already met, like a condition
        // restored from a save.
        state->isCompleted = waiting.size() == 3;
        Waiting w{std::make_shared<QuestCompleteCondition>(id, state, nullptr), world.CreateEntity()};
        w.condition->OnAdd(world, w.entity);
        waiting.push_back(w);
    }
    // Gives one digit per condition in the order A, B, NO_SUCH_QUEST, restored A. After T2, "1011"
    // means that only B is still waiting.
    auto met = [&] {
        std::string flags;
        for (Waiting& w : waiting) {
            flags += w.condition->UpdateIsMet(world, w.entity) ? '1' : '0';
        }
        return flags;
    };
    world.Update(0);
    EXPECT_EQ(met(), "0001") << "nothing is evaluated before the chain is initialized";

    Start(Chain({{"A", Tile("T2")}, {"B", Tile("T3")}}));
    world.Update(0);
    EXPECT_EQ(met(), "0011") << "an id of no chain counts as completed";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "NO_SUCH_QUEST"));

    Arrive("T2");
    world.Update(0);
    EXPECT_EQ(Current(), "A") << "its reward is not collected yet";
    EXPECT_EQ(met(), "1011");
    // The condition's saved state must carry the result too, since a restored condition takes it
    // from there.
    auto saved = std::dynamic_pointer_cast<QuestCompleteConditionState>(waiting[0].condition->GetCurrentState(waiting[0].entity));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->isCompleted);

    // The first warning is dropped from the capture, so the last check sees only what the two
    // later updates log.
    log.Clear();
    Collect();
    world.Update(0);
    world.Update(0);
    EXPECT_EQ(met(), "1011") << "B is now current and not fulfilled";
    EXPECT_FALSE(log.Contains(Kestrel::Engine::LogType::Warning, "NO_SUCH_QUEST")) << "warned once";
}

}  // namespace
}  // namespace Cobbleton::Quest
