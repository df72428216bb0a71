/*
 * Follows an inhabitant of the home from saved record to standing entity and back: loading,
 * spawning into a reception, buying levels, clearing the new mark, and adding a rescued one. The
 * fixture pushes the systems as one group and gives them a shared home record, two registered
 * models and an analytics sender that only collects what it is sent. Some tests start from records
 * and let the systems load and spawn them. Others use Standing to place a finished inhabitant
 * directly and so skip that path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "home/components/AddInhabitantHomeRequest.h"
#include "home/inhabitants/InhabitantHomeSystems.h"
#include "home/reception/ReceptionComponents.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "stages/IStageStateRepository.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/HomeStageState.h"
#include "stages/spawn/CountedItemLoader.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Testing {
namespace {

using namespace Home;

// The home fetches return one shared record, so tests fill home->inhabitants before a frame and
// read the systems' changes from it afterwards.
class HomeStates final : public Stages::IStageStateRepository {
public:
    bool HasStageState(const std::string&) override { return true; }
    std::shared_ptr<Stages::ExplorationStageState> GetExplorationStageState(const std::string&) override { return nullptr; }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState(bool& isNew) override {
        isNew = false;
        return home;
    }
    std::shared_ptr<Stages::HomeStageState> FetchHomeState() override { return home; }
    std::shared_ptr<Stages::StageState> GetStageState(const std::string&) override { return home; }
    void SetStageState(std::shared_ptr<Stages::StageState>) override {}
    bool TryGetObjectState(const std::string&, const std::string&, const std::string&,
                           std::shared_ptr<Cobbleton::World::WorldObjectState>&) override {
        return false;
    }
    bool HasObjectState(const std::string&, const std::string&, const std::string&) override { return false; }
    void AddObjectState(const std::string&, std::shared_ptr<Cobbleton::World::WorldObjectState>) override {}
    void Save(const std::string&) override {}

    std::shared_ptr<Stages::HomeStageState> home = std::make_shared<Stages::HomeStageState>();
};

class UpgradeAnalytics final : public QuietAnalyticEventsSender {
public:
    void SendInhabitantUpgrade(std::string id, int level) override { sent.emplace_back(std::move(id), level); }
    std::vector<std::pair<std::string, int>> sent;
};

// The id is set as the model's name, and a record finds its model through its modelId. An id that
// was never added to the repository, such as INH_GONE, ends in a logged error.
std::shared_ptr<InhabitantHomeDataModel> Model(const std::string& id, int levels) {
    auto model = std::make_shared<InhabitantHomeDataModel>();
    model->SetName(id);
    for (int i = 0; i < levels; ++i) {
        model->levels.push_back({"", i + 1, i == 0 ? 1 : 2, {}});
    }
    return model;
}

class InhabitantHomeTest : public ::testing::Test {
public:
    InhabitantHomeTest() {
        models->AddModel(Model("INH_HOME_1", 3));
        models->AddModel(Model("INH_HOME_2", 2));
        // Loading, spawning, upgrading and clearing the mark are update systems; writing the
        // records and adding rescued inhabitants are late ones. A test that looks at a record
        // therefore needs the late phase to have run, not just Update.
        items.cobble->PushSystems(GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<InhabitantHomeLoadingSystem>(states, models, loader,
                                                                                            Kestrel::CancellationToken{}))
                                      .Update(std::make_shared<InhabitantHomeSpawnSystem>(registry))
                                      .Update(std::make_shared<InhabitantHomeUpgradeSystem>(analytics))
                                      .Update(std::make_shared<RemoveIsNewInhabitantSystem>())
                                      .Late(std::make_shared<InhabitantHomeSerializationSystem>(states))
                                      .Late(std::make_shared<AddInhabitantHomeSystem>(states, registry, analytics))
                                      .Build());
        // This first frame has neither records nor a ready flag, so nothing is loaded before a
        // test sets up its data.
        items.Frame();
    }
    ~InhabitantHomeTest() override { items.cobble->PopSystems(); }

    void Record(const std::string& modelId, const std::string& uniqueId, int level = 0, bool isNew = false) {
        auto state = std::make_shared<InhabitantHomeState>(modelId, uniqueId);
        state->level = level;
        state->isNew = isNew;
        states->home->inhabitants.push_back(state);
    }
    Entity Reception() {
        const Entity entity = items.world->CreateEntity();
        items.world->GetStash<ReceptionComponent>().Set(entity, ReceptionComponent::Create());
        items.world->Commit();
        return entity;
    }
    // Loading waits for this flag. Records must be added before the frame that first sees it,
    // because loading happens only once.
    void Ready() {
        items.world->GetStash<Ecs::WorldReadyFlag>().Set(items.world->CreateEntity(), {});
        items.world->Commit();
    }
    template <class T>
    int CountOf() {
        int count = 0;
        for (Entity entity : items.world->Filter().With<T>().Build()) {
            (void)entity;
            ++count;
        }
        return count;
    }
    std::vector<std::string> Spawned(Entity reception) {
        std::vector<std::string> ids;
        for (const Entity inhabitant : items.world->GetStash<ReceptionComponent>().Get(reception).inhabitants) {
            ids.push_back(items.world->GetStash<InhabitantHomeComponent>().Get(inhabitant).uniqueId);
        }
        return ids;
    }
    // An inhabitant standing in the home with a template of `levels` levels, each costing
    // `price` gold.
    Entity Standing(int levelIndex, int levels, int price, bool isNew = false) {
        // Skips loading and spawning: template, entity and record are made by hand and agree on
        // the id U1 and the level. Every level costs the same, so a test need not care which
        // level's price is charged.
        World& world = *items.world;
        InhabitantHomeTemplate data{"INH_HOME_1", nullptr, nullptr, {}, {}, InhabitantRole::Any};
        for (int i = 0; i < levels; ++i) {
            data.levels.push_back({i + 1, 0, {{gold, price}}});
        }
        const Entity templateEntity = world.CreateEntity();
        world.GetStash<InhabitantHomeTemplate>().Set(templateEntity, data);
        const Entity entity = world.CreateEntity();
        world.GetStash<InhabitantHomeComponent>().Set(entity, {"U1", levelIndex, templateEntity});
        if (isNew) {
            world.GetStash<IsNewInhabitantFlag>().Set(entity, {});
        }
        // The matching record is what the serialization system updates when the inhabitant
        // changes, so the tests can compare the two.
        Record("INH_HOME_1", "U1", levelIndex, isNew);
        world.Commit();
        return entity;
    }
    Entity Player(int goldCount) {
        World& world = *items.world;
        const Entity entity = world.CreateEntity();
        world.GetStash<Units::PlayerUnitStateComponent>().Set(entity, {"PLAYER", 0, {}});
        world.GetStash<Items::ItemStorage>().Set(entity, Items::ItemStorage::Create(nullptr));
        world.GetStash<Items::ItemStorage>().Get(entity).AddItem({gold, goldCount});
        world.Commit();
        return entity;
    }
    int Gold(Entity player) { return items.world->GetStash<Items::ItemStorage>().Get(player).GetItemCount("RES_GOLD"); }

    ItemWorld items;
    Entity gold = items.Template("RES_GOLD");
    std::shared_ptr<HomeStates> states = std::make_shared<HomeStates>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<UpgradeAnalytics> analytics = std::make_shared<UpgradeAnalytics>();
    std::shared_ptr<NullAssetLoader> assets = std::make_shared<NullAssetLoader>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database = std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    // Built from items, database and assets, which are declared above because members are
    // initialized in order.
    std::shared_ptr<InhabitantHomeTemplateLoader> loader = std::make_shared<InhabitantHomeTemplateLoader>(
        std::make_shared<Stages::CountedItemLoader>(
            std::make_shared<Items::ItemTemplateLoader>(items.cobble, database, assets, Items::ItemTemplateLoader::Delegates{})),
        items.cobble, database, assets);
};

// The empty TestBody makes the fixture constructible, so each table row gets its own world,
// records and collected analytics.
struct Rig final : InhabitantHomeTest {
    void TestBody() override {}
};

// The saved level is an index from 0, while analytics counts from 1, so a new record of level 0 is
// reported as 1. Only the start of the unique id is checked, since the rest is made at run time.
// The request must be gone, or the next frame could add the inhabitant again.
TEST_F(InhabitantHomeTest, ARescueAppendsANewRecordOfLevel0AndReportsLevel1) {
    const Entity rescued = items.world->CreateEntity();
    items.world->GetStash<AddInhabitantHomeRequest>().Set(rescued, {"INH_HOME_1"});
    items.world->Commit();
    items.Frame();
    ASSERT_EQ(states->home->inhabitants.size(), 1U);
    const auto& record = *states->home->inhabitants[0];
    EXPECT_EQ(record.type, "inhabitantHome");
    EXPECT_EQ(record.modelId, "INH_HOME_1");
    EXPECT_EQ(record.uniqueId.rfind("RUNTIME_INH_HOME_1_", 0), 0U);
    EXPECT_EQ(record.level, 0);
    EXPECT_TRUE(record.isNew);
    EXPECT_EQ(analytics->sent, (std::vector<std::pair<std::string, int>>{{"INH_HOME_1", 1}}));
    EXPECT_FALSE(items.world->GetStash<AddInhabitantHomeRequest>().Has(rescued));
    EXPECT_EQ(CountOf<InhabitantHomeAddedRequest>(), 1);
}

// Four records lead to two inhabitants: the second A repeats a unique id and is loaded once, and G
// names an unknown model, which is logged without stopping B behind it. Of the two that remain
// only A is marked new.
TEST_F(InhabitantHomeTest, TheRecordsLoadOnceTheWorldIsReadyAndSpawnOnceAReceptionExists) {
    Kestrel::Testing::LogCapture log;
    Record("INH_HOME_1", "A", 1, true);
    Record("INH_HOME_1", "A", 1, true);
    Record("INH_GONE", "G");
    Record("INH_HOME_2", "B");
    items.Frame();
    EXPECT_EQ(CountOf<InhabitantHomeLoadedFlag>(), 0) << "not before the world is ready";
    Ready();
    // The second frame shows that the load is not repeated: there is still one loaded flag, and
    // the two spawn requests stay pending rather than being dropped while no reception exists.
    items.Frame();
    items.Frame();
    EXPECT_EQ(CountOf<InhabitantHomeLoadedFlag>(), 1);
    EXPECT_EQ(CountOf<InhabitantHomeLoadingCompleteFlag>(), 1);
    EXPECT_EQ(CountOf<InhabitantHomeSpawnRequest>(), 2) << "waiting for a reception";
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "G"));
    EXPECT_EQ(CountOf<Stages::IsLoadingFlag>(), 0);

    // The reception is what the pending requests were waiting for; the next frame spawns both in
    // the order of their records. The repeated and the unknown record are still kept in the saved
    // list.
    const Entity reception = Reception();
    items.Frame();
    EXPECT_EQ(Spawned(reception), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(CountOf<IsNewInhabitantFlag>(), 1);
    EXPECT_EQ(states->home->inhabitants.size(), 4U) << "the records stay as saved";
    Entity found;
    EXPECT_TRUE(registry->TryGetByUniqueId("B", found));
}

// The loaded flag is set even when there was nothing to load, and the second frame does not set
// another.
TEST_F(InhabitantHomeTest, AHomeWithoutRecordsLoadsNothingAndFlagsOnce) {
    Ready();
    items.Frame();
    items.Frame();
    EXPECT_EQ(CountOf<InhabitantHomeLoadedFlag>(), 1);
    EXPECT_EQ(CountOf<InhabitantHomeSpawnRequest>(), 0);
}

TEST(InhabitantHomeUpgradeTest, ALevelIsBoughtOnlyWithTheWholePriceAndEveryRequestIsConsumed) {
    struct Case {
        const char* name;
        int levelIndex;
        int goldHeld;
        int levelAfter;
        std::vector<std::pair<std::string, int>> reported;
    };
    // A level costs 3 gold. Exactly 3 is enough: index 2 becomes 3, the last of 4, reported as
    // level 4, and no gold is left. With 2 gold nothing is taken, not even a part. At index 3
    // there is no further level, so the 9 gold stay.
    const Case cases[] = {
        {"index 2 of 4 with the whole price", 2, 3, 3, {{"INH_HOME_1", 4}}},
        {"one short: refused", 2, 2, 2, {}},
        {"at the top level: refused", 3, 9, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig t;
        const Entity inhabitant = t.Standing(c.levelIndex, 4, 3);
        const Entity player = t.Player(c.goldHeld);
        t.items.world->GetStash<InhabitantHomeUpgradeRequest>().Set(inhabitant, {});
        t.items.world->Commit();
        t.items.Frame();
        EXPECT_FALSE(t.items.world->GetStash<InhabitantHomeUpgradeRequest>().Has(inhabitant));
        EXPECT_EQ(t.items.world->GetStash<InhabitantHomeComponent>().Get(inhabitant).levelIndex, c.levelAfter);
        EXPECT_EQ(t.analytics->sent, c.reported);
        // The record is written in the late phase of the same frame, so it already holds the new
        // index, or the old one after a refusal.
        EXPECT_EQ(t.states->home->inhabitants[0]->level, c.levelAfter);
        const bool bought = c.levelAfter != c.levelIndex;
        EXPECT_EQ(t.Gold(player), bought ? c.goldHeld - 3 : c.goldHeld);
        if (bought) {
            EXPECT_TRUE(t.items.world->GetAspectFactory<InhabitantHomeAspect>().Get(inhabitant).IsMaxLevel());
        }
        // The price arriving later buys nothing by itself.
        t.items.world->GetStash<Items::ItemStorage>().Get(player).AddItem({t.gold, 10});
        // A refused request was removed as well, so gold that comes later does not complete the
        // purchase; the player has to ask again.
        t.items.Frame();
        EXPECT_EQ(t.items.world->GetStash<InhabitantHomeComponent>().Get(inhabitant).levelIndex, c.levelAfter);
    }
}

// The request is consumed in both cases, but only removing a mark that was really there makes the
// inhabitant dirty, so a repeated request causes no needless write.
TEST_F(InhabitantHomeTest, ClearingTheNewMarkSavesOnlyAMarkThatWasThere) {
    struct Case {
        bool isNew;
        bool dirtied;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.isNew ? "new" : "seen");
        Rig t;
        const Entity inhabitant = t.Standing(0, 2, 1, c.isNew);
        t.items.world->GetStash<RemoveIsNewInhabitantRequest>().Set(inhabitant, {});
        t.items.world->Commit();
        // Update runs alone so that IsDirtyFlag can be checked before the late phase, where the
        // serialization system runs.
        t.items.world->Update(0.02f);
        EXPECT_EQ(t.items.world->GetStash<Ecs::Database::IsDirtyFlag>().Has(inhabitant), c.dirtied);
        EXPECT_FALSE(t.items.world->GetStash<IsNewInhabitantFlag>().Has(inhabitant));
        EXPECT_FALSE(t.items.world->GetStash<RemoveIsNewInhabitantRequest>().Has(inhabitant));
        // Makes the dirty flag visible to the late phase, which then writes the cleared mark to
        // the record. In the second case the record was never marked as new.
        t.items.world->Commit();
        t.items.world->LateUpdate(0.02f);
        t.items.world->CleanupUpdate(0.02f);
        EXPECT_FALSE(t.states->home->inhabitants[0]->isNew);
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
