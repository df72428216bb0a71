/*
 * Checks how StageStateRepository finds, creates and saves stage states, and how the state records
 * handle their lists. A state lives in the repository's cache and is shared with the caller, so
 * changes to it are seen at once but reach stages/<id>.json only through Save. Tests that look at
 * the file, or reopen the folder with a second repository, therefore save first. The record tests
 * at the end need no storage and work on an ExplorationStageState directly.
 */
#include "stages/StageStateRepository.h"

#include <gtest/gtest.h>

#include "content/records/ChestState.h"
#include "content/records/ComicsState.h"
#include "home/records/FactoryState.h"
#include "home/records/InhabitantHomeState.h"
#include "home/records/WarehouseState.h"
#include "platform/json/Json.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/records/HomeStageState.h"
#include "stages/records/StageStateChunk.h"

namespace Cobbleton::Stages {
namespace {

using World::WorldObjectState;

class StageStateRepositoryTest : public ::testing::Test {
protected:
    // The three members build on one another in this order: folder, storage, repository. Each test
    // gets its own set.
    Testing::SaveFolder save;
    std::shared_ptr<Kestrel::DataStorage> storage = save.OpenStorage();
    StageStateRepository repository{storage};
};

TEST_F(StageStateRepositoryTest, ObjectsAreFoundByUniqueIdWhateverModelIdIsAsked) {
    auto stage = std::make_shared<ExplorationStageState>("LOC_1");
    repository.SetStageState(stage);
    auto chest = std::make_shared<Content::ChestState>("chest_small", "c1");
    repository.AddObjectState("LOC_1", chest);

    std::shared_ptr<WorldObjectState> found;
    // The model id is wrong here and empty below, yet both calls succeed: only the unique id
    // decides.
    EXPECT_TRUE(repository.TryGetObjectState("LOC_1", "another_model", "c1", found));
    EXPECT_EQ(found, chest);
    EXPECT_TRUE(repository.HasObjectState("LOC_1", "", "c1"));
    EXPECT_FALSE(repository.TryGetObjectState("LOC_1", "chest_small", "c2", found));
    // `found` still held the chest from the first search, so this shows that a miss clears it.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(repository.GetExplorationStageState("LOC_1"), stage);
}

TEST_F(StageStateRepositoryTest, HomePrefersACarriageAndIgnoresOtherRecords) {
    auto home = repository.FetchHomeState();
    // Both records carry the id "same". The inhabitant is added first and the carriage is still
    // the one found, so the order of adding does not decide.
    auto inhabitant = std::make_shared<Home::InhabitantHomeState>("house", "same");
    auto carriage = std::make_shared<Home::FactoryState>("factory", "same");
    repository.AddObjectState("LOC_HOME", inhabitant);
    repository.AddObjectState("LOC_HOME", carriage);
    // Home keeps only its own kinds of record. The chest and the null are dropped without an
    // error, which is why both lists below hold one entry.
    repository.AddObjectState("LOC_HOME", std::make_shared<Content::ChestState>("chest", "other"));
    repository.AddObjectState("LOC_HOME", nullptr);

    std::shared_ptr<WorldObjectState> found;
    ASSERT_TRUE(repository.TryGetObjectState("LOC_HOME", "", "same", found));
    EXPECT_EQ(found, carriage);
    EXPECT_FALSE(repository.HasObjectState("LOC_HOME", "chest", "other"));
    EXPECT_EQ(home->carriages.size(), 1u);
    EXPECT_EQ(home->inhabitants.size(), 1u);
    EXPECT_EQ(home->TryGetCarriageState<Home::FactoryState>("same"), carriage);
    // An unknown id gives null, but a known id asked for as the wrong type throws, so the two
    // cases stay distinct.
    EXPECT_EQ(home->TryGetCarriageState<Home::FactoryState>("missing"), nullptr);
    EXPECT_THROW(home->TryGetCarriageState<Home::WarehouseState>("same"), Kestrel::InvalidCastException);
    // The home state exists but is not an exploration state, so the typed getter throws instead of
    // returning null.
    EXPECT_THROW(repository.GetExplorationStageState("LOC_HOME"), Kestrel::InvalidCastException);
}

TEST_F(StageStateRepositoryTest, FetchHomeStateCreatesOnceInTheCacheAndSaveWritesIt) {
    bool isNew = false;
    auto first = repository.FetchHomeState(isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(first->id, "LOC_HOME");
    EXPECT_TRUE(repository.HasStageState("LOC_HOME"));
    auto second = repository.FetchHomeState(isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(second, first);
    // Fetching creates the state in memory only; a new home that is never saved leaves no file.
    EXPECT_FALSE(std::filesystem::exists(save.Folder() / "stages" / "LOC_HOME.json"));

    // Changes the shared object itself, so Save picks it up without another SetStageState.
    first->playtime = 12.5f;
    repository.Save("LOC_HOME");
    // A second repository on the same folder starts with an empty cache, so the playtime it
    // returns must come from the file. `isNew` is false because a saved state counts as existing.
    StageStateRepository restarted(save.OpenStorage());
    auto reread = restarted.FetchHomeState(isNew);
    EXPECT_FALSE(isNew);
    EXPECT_FLOAT_EQ(reread->playtime, 12.5f);
}

TEST_F(StageStateRepositoryTest, ReadingAStageThatWasNeverStoredFails) {
    EXPECT_FALSE(repository.HasStageState("LOC_NONE"));
    EXPECT_ANY_THROW(repository.GetStageState("LOC_NONE"));
    // A file that exists but holds no state must fail too, and not pass for an empty stage.
    Kestrel::Testing::WriteFile(save.Folder() / "stages" / "LOC_EMPTY.json", "{}");
    EXPECT_THROW(repository.GetStageState("LOC_EMPTY"), Kestrel::InvalidOperationException);
}

TEST_F(StageStateRepositoryTest, AbsentNavigatorAndStartedComicsWriteNoKey) {
    auto stage = std::make_shared<ExplorationStageState>("LOC_1");
    repository.SetStageState(stage);
    repository.Save("LOC_1");
    const auto text = Kestrel::Testing::ReadFile(save.Folder() / "stages" / "LOC_1.json");
    // An absent value is left out of the file altogether; a key with null would fail here.
    EXPECT_EQ(text.find("navigatorState"), std::string::npos) << text;
    EXPECT_EQ(text.find("startedComics"), std::string::npos) << text;

    // Saving again with the value set shows that the key was missing because the value was, and
    // that the name searched for is the right one.
    stage->startedComics = std::make_shared<Content::ComicsState>();
    repository.Save("LOC_1");
    EXPECT_NE(Kestrel::Testing::ReadFile(save.Folder() / "stages" / "LOC_1.json").find("startedComics"),
              std::string::npos);
}

TEST(StageStateRecordsTest, TransactionsAreKeptByIdentityAndRemovedByFirstId) {
    ExplorationStageState stage("LOC_1");
    auto a = std::make_shared<Items::ItemTransactionState>();
    a->transactionId = "t";
    // A copy with the same id but a separate object, to tell identity from equality of ids.
    auto twin = std::make_shared<Items::ItemTransactionState>(*a);
    stage.AddTransaction(a);
    stage.AddTransaction(a);
    stage.AddTransaction(twin);
    // Three adds leave two entries: the repeated pointer is refused, the twin is accepted despite
    // its equal id.
    ASSERT_EQ(stage.transactions.size(), 2u);
    stage.RemoveTransaction("unknown");
    EXPECT_EQ(stage.transactions.size(), 2u);
    stage.RemoveTransaction("t");
    ASSERT_EQ(stage.transactions.size(), 1u);
    // Removal goes by id and stops at the first match, so `a` goes and the twin stays. A second
    // call with "t" would be needed to remove it.
    EXPECT_EQ(stage.transactions[0], twin);
}

TEST(StageStateRecordsTest, ListsOfAnExplorationStageRemoveTheFirstMatchOnly) {
    ExplorationStageState stage("LOC_1");
    // p1 stands at both ends, so removing it once must turn p1, p2, p1 into p2, p1. That shows
    // which copy went and that the order is kept.
    for (const char* id : {"p1", "p2", "p1"}) {
        auto pickup = std::make_shared<PickupState>();
        pickup->uniqueId = id;
        stage.AddPickupState(pickup);
        auto object = std::make_shared<DynamicObjectState>();
        object->id = id;
        stage.AddDynamicObjectState(object);
    }
    auto tile = std::make_shared<TileState>();
    tile->id = "tile_a";
    stage.tiles.push_back(tile);

    stage.RemovePickupState("p1");
    stage.RemoveDynamicObjectState("p1");
    // An id that is not in the list changes nothing and does not throw.
    stage.RemovePickupState("none");
    ASSERT_EQ(stage.pickups.size(), 2u);
    EXPECT_EQ(stage.pickups[0]->uniqueId, "p2");
    EXPECT_EQ(stage.pickups[1]->uniqueId, "p1");
    ASSERT_EQ(stage.dynamicObjects.size(), 2u);
    EXPECT_EQ(stage.dynamicObjects[0]->id, "p2");
    EXPECT_EQ(stage.GetTileState("tile_a"), tile);
    // An unknown tile gives null, so callers have to check before using the result.
    EXPECT_EQ(stage.GetTileState("tile_b"), nullptr);
}

}  // namespace
}  // namespace Cobbleton::Stages
