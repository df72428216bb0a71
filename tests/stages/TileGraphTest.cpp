/*
 * Builds small graphs of tiles as engine objects and checks which tiles open, which zones ask to
 * show and what is logged, sent or locked on the way. A graph test makes its tiles, links their
 * nodes, may hold some with conditions, and starts the walk; removing conditions or paying a price
 * then drives further openings. The fixture's stage model and the tests work on one shared node
 * map, so an edit to a node reaches the stage. Animations move on only while RunSeconds runs
 * engine frames. The tests at the top need no graph: they check a tile model against a stub stage,
 * and a construction model alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/errors/IReloadingLocker.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "buildings/construction/ConstructionModel.h"
#include "buildings/construction/TileBuildingZoneProvider.h"
#include "items/components/ItemDataModels.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/tween/TweenManager.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageDataModel.h"
#include "stages/StageFakes.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/StageTokenSource.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/map/IMapService.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/tiles/BuildingZoneContainer.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileAnimator.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileSettings.h"
#include "content/comics/ComicsComponent.h"
#include "content/comics/ShowComicsActionData.h"
#include "stages/components/IsLoadingFlag.h"
#include "world/actions/ActionComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "stages/tiles/TileView.h"
#include "support/EngineHarness.h"
#include "support/QuietGameLogger.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/GameObjectActivationRequest.h"
#include "world/common/LoadingCompleteTrackSystem.h"
#include "world/common/NavigationScanInProgress.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Ref;
using CostMap = Buildings::ConstructionModel::CostMap;

// The name given here is the key the cost maps use: a price in Item("wood") is paid by an entry
// such as {"wood", 3}.
std::shared_ptr<const Items::ItemDataModel> Item(std::string id) {
    auto model = std::make_shared<Items::ItemDataModel>();
    model->SetName(std::move(id));
    return model;
}

// Flattens each call into one string, so a test compares order and content in a single vector. For
// the zone event only the keys of the variables are kept, in the order the map yields them; their
// values are not checked.
struct TileAnalytics final : QuietAnalyticEventsSender {
    void SendTileUnlock(std::string tileId, const std::vector<Items::CountedEntityItem>&) override {
        events.push_back("unlock " + tileId);
    }
    void SendTileBuildingZoneShow(std::string tileId, bool show, Kestrel::Analytics::AnalyticsMap variables) override {
        std::string line = "zones " + tileId + (show ? " shown" : " hidden");
        for (const auto& [key, value] : variables) {
            line += " " + key;
        }
        events.push_back(line);
    }
    std::vector<std::string> events;
};

struct OpenTileLog final : QuietGameLogger {
    void LogOpenTile(std::string_view tileId) override { opened.emplace_back(tileId); }
    std::vector<std::string> opened;
};

struct ZoneLog final : App::ILocationLogger {
    void OnPlayerSpawn() override {}
    void OnEnemiesSpawn(const std::vector<std::pair<Combat::EnemyCreationData, int>>&, const Kestrel::Ecs::Entity&,
                        int) override {}
    void OnTileBuildingZoneShown(std::string_view tileId) override { shown.emplace_back(tileId); }
    std::vector<std::string> shown;
};

// Counts the locks held at this moment, so a test can tell a released lock from one still pending.
// A hold points at the locker's counter without owning the locker, so the locker must outlive its
// holds.
struct CountingLocker final : App::IReloadingLocker {
    struct Hold final : Kestrel::IDisposable {
        // The parameter hides the member of the same name: ++held raises the locker's counter,
        // while the member stores its address.
        explicit Hold(int& held) : held(&held) { ++held; }
        void Dispose() override {
            // Clearing the pointer makes a second Dispose do nothing, so one hold lowers the
            // counter once at most.
            if (held != nullptr) {
                --*held;
                held = nullptr;
            }
        }
        int* held;
    };
    std::shared_ptr<Kestrel::IDisposable> Lock() override { return std::make_shared<Hold>(held); }
    int held = 0;
};

// Lets a test cancel the stage token at a chosen moment through source.
struct TokenProvider final : Stages::IStageTokenProvider {
    Kestrel::CancellationToken Token() const override { return source.Token(); }
    Kestrel::CancellationTokenSource source;
};

// What a tile is made of in these tests.
struct TileShape {
    // priced marks the graph node, while price puts an amount of wood in the construction
    // settings. They are independent, so a tile that can be paid off sets both, as {.priced =
    // true, .price = 5} does.
    bool priced = false;
    int price = 0;
    // Also leaves out the zone objects, so TileRig::zone stays null.
    bool noZones = false;
    bool forceZones = false;
    std::shared_ptr<Content::ShowComicsActionData> comics;
};

// The raw pointers name engine objects that Reset destroys, so a rig must not be used after it.
// Rigs live in a std::map, whose entries keep their address when others are added; the references
// returned by Tile and the cost subscription depend on that.
struct TileRig {
    GameObject* object = nullptr;
    Stages::TileView* view = nullptr;
    std::shared_ptr<Buildings::ConstructionModel> construction;
    std::shared_ptr<Stages::TileModel> model;
    GameObject* zone = nullptr;
    GameObject* skin = nullptr;
    int costsChanged = 0;
};

// A stage with tiles over a scanned ground; the nodes are drawn by each test.
class TileGraphTest : public ::testing::Test {
protected:
    // The path finder and the stage model are made in the body, after the harness and the world
    // exist. The stage model gets an empty start node, so tests that use it rely on unpriced nodes
    // to open the first tiles.
    TileGraphTest() {
        ecs->SetDrivenByEngine(true);
        GameObject::Create("Ground").AddComponent<Kestrel::Engine::BoxCollider>().SetSize({10, 1, 10});
        auto& finder = GameObject::Create("PathFinder").AddComponent<Kestrel::Nav::PathFinderComponent>();
        pathFinder = std::dynamic_pointer_cast<Kestrel::Nav::PathFinderComponent>(finder.shared_from_this());
        model = std::make_shared<Stages::ExplorationStageModel>(logger, pathFinder, nodes, Stages::TileNode{}, map);
        model->Construct(world, current,
                         GroupBuilder(Ecs::SystemGroupIds::Stage)
                             .Late(std::make_shared<Ecs::Initialization::LoadingCompleteTrackSystem>())
                             .Build(),
                         GroupBuilder(Ecs::SystemGroupIds::Ui).Build(), loading, repository, analytics,
                         session.Token());
        current->SetStage("LOC_1");
        // The lock goes at 0.7 of the clip, 0.75 * 0.7 = 0.525 s, and the scan waits for the full
        // 0.75 s. The waits in the tests are chosen around these two moments, so change them
        // together.
        animation->openClipTime = 0.75f;
        animation->feedbackMark = 0.7f;
    }
    // Tile models go first because their Dispose calls RemoveTile on the stage, which must still
    // be there to answer. The world goes last, after the models that were built on it.
    ~TileGraphTest() override {
        for (auto& [id, tile] : tiles) {
            tile.model->Dispose();
        }
        model->Dispose();
        session.Cancel();
        ecs->Dispose();
    }

    // Wires one tile from its object, skin, construction, model, zone objects and view, then
    // enters its graph node. The id must be new in the current graph, since the rig and the node
    // are stored under it and would be overwritten. The node starts without links or constraints.
    TileRig& Tile(const std::string& id, TileShape shape = {}) {
        TileRig& rig = tiles[id];
        rig.object = &GameObject::Create(id);
        rig.skin = &GameObject::Create(id + "/skin", &rig.object->GetTransform());
        auto settings = std::make_shared<Buildings::ConstructionSettings>();
        // With price 0 the cost list stays empty, so nothing is left to pay.
        if (shape.price > 0) {
            settings->buildCostData.push_back({Item("wood"), shape.price});
        }
        settings->isUnlocked = shape.noZones;
        settings->forceShowBuildZones = shape.forceZones;
        rig.construction = std::make_shared<Buildings::ConstructionModel>(settings, id);
        rig.construction->Initialize();
        rig.model = std::make_shared<Stages::TileModel>(model, rig.construction, id);
        // Subscribed before Initialize, so the count covers whatever the model raises from its
        // setup on.
        rig.model->OnTileCostsChanged.Add([&rig] { ++rig.costsChanged; });
        auto& zones = GameObject::Create(id + "/zones", &rig.object->GetTransform());
        auto& container = zones.AddComponent<Stages::BuildingZoneContainer>();
        if (!shape.noZones) {
            auto& zoneObject = GameObject::Create(id + "/zone", &zones.GetTransform());
            auto& provider = zoneObject.AddComponent<Buildings::TileBuildingZoneProvider>();
            // ZoneRequests reports this child by name, which is why the tests expect strings such
            // as "B/price".
            rig.zone = &GameObject::Create(id + "/price", &zoneObject.GetTransform());
            provider.priceContainer = Ref<GameObject>(rig.zone);
        }
        rig.object->AddComponent<Stages::TileProvider>();
        auto& view = rig.object->AddComponent<Stages::TileView>();
        view.skin = Ref<GameObject>(rig.skin);
        view.buildingZoneRoot = Ref<Stages::BuildingZoneContainer>(&container);
        auto tileSettings = std::make_shared<Stages::TileSettings>();
        tileSettings->comicsData = shape.comics;
        view.Construct(rig.model, world, nullptr, tileSettings, analytics, zoneLog, locker, animation);
        container.Init();
        rig.view = &view;
        // Initialize registers the model with its stage through AddTile. In the node made next,
        // the last two flags are always opposites, both taken from shape.priced.
        rig.model->Initialize();
        (*nodes)[id] = Stages::TileNode{Ref<Stages::TileView>(&view), {}, {}, {}, shape.priced, !shape.priced};
        return rig;
    }
    // Drops every tile and its objects.
    void Reset() {
        // Models are disposed before their objects are destroyed and before the rigs that hold
        // both are dropped. The node map is then emptied in place, not replaced, so the fixture's
        // stage model keeps sharing it.
        for (auto& [id, tile] : tiles) {
            tile.model->Dispose();
            Kestrel::Engine::Object::DestroyImmediate(tile.object);
        }
        tiles.clear();
        nodes->clear();
    }
    // An unknown id would add an empty node here, and Open would then reach for a tile model that
    // does not exist, so call Tile for the id first.
    Stages::TileNode& Node(const std::string& id) { return (*nodes)[id]; }
    // Links go both ways, so a walk can cross from either tile. Both tiles must exist already, as
    // their views are read here.
    void Link(const std::string& from, const std::string& to) {
        Node(from).links.emplace_back(tiles[to].view);
        Node(to).links.emplace_back(tiles[from].view);
    }
    std::string Open() {
        std::string open;
        // Walks nodes and not tiles, because the order shows in the result: tiles is sorted by id,
        // while the expected strings, such as "S A C D", follow the order in which the tiles were
        // made.
        for (const auto& [id, node] : *nodes) {
            if (tiles[id].model->IsEnabled()) {
                open += open.empty() ? id : " " + id;
            }
        }
        return open;
    }
    // The zones asked to show (by their activation requests), then the requests cleared.
    std::vector<std::string> ZoneRequests() {
        std::vector<std::string> shown;
        auto& stash = ecs->GetStash<Ecs::Common::GameObjectActivationRequest>();
        // Pending entity changes reach the filters on a commit, so requests made just before this
        // call are found too.
        ecs->Commit();
        for (auto entity : ecs->Filter().With<Ecs::Common::GameObjectActivationRequest>().Build()) {
            const auto& request = stash.Get(entity);
            // Only requests to activate a valid object count; a request to hide a zone leaves no
            // trace in the result.
            if (request.isActive && request.gameObject) {
                shown.push_back(request.gameObject->Name());
            }
        }
        // Sorted so that expectations do not depend on entity order, as in {"B/price", "S/price"}.
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    int Lines(const std::string& part) {
        int count = 0;
        for (const auto& line : console.Lines()) {
            // A line counts once, however often it holds the part.
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    void RunSeconds(float seconds) {
        // One frame for each 1/60 s of the span, so 0.5 s takes about 30 frames. The sum is in
        // floats and may give one frame more, so a test should leave a margin around the moment it
        // waits for.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            engine.RunFrame();
        }
    }

    // Members are built in this order and destroyed in reverse, and later ones use earlier ones in
    // their initializers: tweens needs engine, world needs ecs, repository needs save, loading
    // needs journal. The log capture comes first, so it spans the life of the rest.
    Kestrel::Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    SaveFolder save;
    Journal journal;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<World> ecs = MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<Stages::CurrentStageProvider> current = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<FakeLoadingUI> loading = std::make_shared<FakeLoadingUI>(journal);
    std::shared_ptr<TileAnalytics> analytics = std::make_shared<TileAnalytics>();
    std::shared_ptr<OpenTileLog> logger = std::make_shared<OpenTileLog>();
    std::shared_ptr<ZoneLog> zoneLog = std::make_shared<ZoneLog>();
    std::shared_ptr<CountingLocker> locker = std::make_shared<CountingLocker>();
    std::shared_ptr<Stages::TileAnimationSettings> animation = std::make_shared<Stages::TileAnimationSettings>();
    std::shared_ptr<Stages::MapService> map = std::make_shared<Stages::MapService>();
    std::shared_ptr<Stages::ExplorationStageModel::TileNodeMap> nodes =
        std::make_shared<Stages::ExplorationStageModel::TileNodeMap>();
    // Both stay null until the constructor body, which has to create the path finder's engine
    // object first.
    std::shared_ptr<Kestrel::Nav::PathFinderComponent> pathFinder;
    std::shared_ptr<Stages::ExplorationStageModel> model;
    std::map<std::string, TileRig> tiles;
};

// The table gives two rules. A tile is locked when conditions hold it, or when its node is priced
// and the price is unpaid. Its zone shows only while it is locked, unbuilt and has zones; if
// conditions hold it, the settings must force the zones too. Each case costs 3 wood, so the free
// case shows that an unpaid cost alone does not lock a tile: the stage has to call it priced.
TEST(TileModelTest, ShouldShowBuildingZoneOverItsInputs) {
    struct Case {
        const char* name;
        bool conditions, force, built, noZones, priced, paid;
        bool locked, show;
    };
    const Case cases[] = {
        {"priced and unpaid", false, false, false, false, true, false, true, true},
        {"priced and paid", false, false, false, false, true, true, false, false},
        {"free", false, false, false, false, false, false, false, false},
        {"held by conditions", true, false, false, false, false, false, true, false},
        {"held, zones forced", true, true, false, false, false, false, true, true},
        {"held, priced, forced", true, true, false, false, true, false, true, true},
        {"built but held again", true, true, true, false, true, false, true, false},
        {"no building zones", false, false, false, true, true, false, true, false},
    };
    // Constraints are always met here, so they can't be what hides a zone.
    struct Stage final : Stages::ITiledStageModel {
        bool IsTileLockedByPrice(const std::string&) const override { return priced; }
        bool IsConstraintsSatisfied(const std::string&) const override { return true; }
        void AddTile(Stages::TileModel&) override {}
        void RemoveTile(Stages::TileModel&) override {}
        bool priced = false;
    };
    for (const Case& c : cases) {
        auto stage = std::make_shared<Stage>();
        stage->priced = c.priced;
        auto settings = std::make_shared<Buildings::ConstructionSettings>();
        settings->buildCostData.push_back({Item("wood"), 3});
        settings->isUnlocked = c.noZones;
        settings->forceShowBuildZones = c.force;
        auto construction = std::make_shared<Buildings::ConstructionModel>(settings, "T");
        construction->Initialize();
        if (c.paid) {
            construction->SetState(CostMap{{"wood", 3}});
        }
        Stages::TileModel tile(stage, construction, "T");
        // Built first and held afterwards, the order that "built but held again" needs: that tile
        // counts as locked but shows no zone, even with zones forced.
        if (c.built) {
            tile.SetEnabled();
        }
        if (c.conditions) {
            tile.AddConditions();
        }
        EXPECT_EQ(tile.IsLocked(), c.locked) << c.name;
        EXPECT_EQ(tile.ShouldShowBuildingZone(), c.show) << c.name;
    }
}

TEST(TileModelTest, ConditionsRaiseOnlyOnAChangeAndSetStateAlwaysReportsCosts) {
    struct Stage final : Stages::ITiledStageModel {
        bool IsTileLockedByPrice(const std::string&) const override { return false; }
        bool IsConstraintsSatisfied(const std::string&) const override { return true; }
        void AddTile(Stages::TileModel&) override { ++added; }
        void RemoveTile(Stages::TileModel&) override { ++removed; }
        int added = 0, removed = 0;
    };
    auto stage = std::make_shared<Stage>();
    // Null settings give a construction without a cost, so the SetState call below has nothing to
    // change.
    auto construction = std::make_shared<Buildings::ConstructionModel>(nullptr, "T");
    Stages::TileModel tile(stage, construction, "T");
    tile.Initialize();
    int changed = 0, costs = 0, built = 0;
    tile.OnConditionsChanged.Add([&] { ++changed; });
    tile.OnTileCostsChanged.Add([&] { ++costs; });
    tile.OnBuilt.Add([&] { ++built; });
    // Removing from an unheld tile is silent, the first add raises, the second is silent and the
    // last remove raises: two events from four calls.
    tile.RemoveConditions();
    tile.AddConditions();
    tile.AddConditions();
    tile.RemoveConditions();
    EXPECT_EQ(changed, 2);
    tile.SetState({});
    EXPECT_EQ(costs, 1) << "an unchanged cost still rewrites the record";
    // Raised by hand in place of a finished construction; the tile passes it on as OnBuilt.
    construction->OnComplete.Raise();
    EXPECT_EQ(built, 1);
    // The second Dispose must not unregister again, so removed is still 1 at the end.
    tile.Dispose();
    tile.Dispose();
    construction->OnComplete.Raise();
    EXPECT_EQ(built, 1) << "a disposed tile no longer hears its construction";
    EXPECT_EQ(stage->added, 1);
    EXPECT_EQ(stage->removed, 1);
}

TEST(TileModelTest, SetStateAddsToWhatIsPaidAndRecomputesWhatIsLeft) {
    auto settings = std::make_shared<Buildings::ConstructionSettings>();
    settings->buildCostData.push_back({Item("wood"), 5});
    settings->buildCostData.push_back({Item("stone"), 2});
    Buildings::ConstructionModel construction(settings, "T");
    construction.Initialize();
    EXPECT_FALSE(construction.IsPaidOff());
    // gold is in no cost, yet it is kept as paid. wood has 5 - 3 = 2 left, and stone is untouched.
    construction.SetState(CostMap{{"wood", 3}, {"gold", 1}});
    EXPECT_EQ(construction.CostLeft().at("wood"), 2);
    EXPECT_EQ(construction.CostLeft().at("stone"), 2);
    EXPECT_EQ(construction.CostPaid().at("gold"), 1);
    // Payments add up, 3 + 9 = 12 wood against a price of 5, and what is left stops at 0 instead
    // of going to -7. With stone at 0 as well, the construction is paid off.
    construction.SetState(CostMap{{"wood", 9}, {"stone", 2}});
    EXPECT_EQ(construction.CostPaid().at("wood"), 12);
    EXPECT_EQ(construction.CostLeft().at("wood"), 0);
    EXPECT_TRUE(construction.IsPaidOff());
}

// The graph: S (start) - A - B (priced) - C, and D free on its own.
TEST_F(TileGraphTest, TheStartWalkOpensWhatItShouldSilently) {
    struct Case {
        const char* name;
        bool startPriced;
        bool bSavedOpen;
        int bSavedPaid;
        const char* open;
        std::vector<std::string> zones;
    };
    const Case cases[] = {
        {"first visit", false, false, 0, "S A C D", {"B/price"}},
        {"priced tile saved open", false, true, 5, "S A B C D", {}},
        {"priced tile paid but not saved open", false, false, 5, "S A B C D", {}},
        {"priced tile half paid", false, false, 2, "S A C D", {"B/price"}},
        {"locked start node", true, false, 0, "A C D", {"B/price", "S/price"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Tile("S", {.priced = c.startPriced, .price = c.startPriced ? 1 : 0});
        Tile("A");
        Tile("B", {.priced = true, .price = 5});
        Tile("C");
        Tile("D");
        Link("S", "A");
        Link("A", "B");
        Link("B", "C");
        // B's zone may show only with A open. A is unpriced and opens in each case, so this
        // constraint never hides the zone here.
        Node("B").constraints.emplace_back(tiles["A"].view);
        // A second stage model over the same nodes, because the fixture's model has no start tile.
        // The tiles still belong to the fixture's model, which Tile passed to them.
        Stages::ExplorationStageModel stage(logger, pathFinder, nodes, Node("S"), map);
        auto recordB = std::make_shared<Stages::TileState>("B", c.bSavedOpen);
        if (c.bSavedPaid > 0) {
            recordB->costPaid.insert_or_assign("wood", c.bSavedPaid);
        }
        // Drops whatever building the tiles may have sent, so the check below sees only the walk.
        analytics->events.clear();
        stage.ActivateStartTiles({recordB});
        EXPECT_EQ(Open(), c.open);
        EXPECT_EQ(ZoneRequests(), c.zones);
        EXPECT_TRUE(analytics->events.empty()) << "a start walk sends nothing";
        EXPECT_EQ(tiles["B"].costsChanged, 1) << "a restored record always reports its costs";
        // Requests live in the world, which Reset does not clear of them, so they are removed
        // before the next case.
        ecs->GetStash<Ecs::Common::GameObjectActivationRequest>().RemoveAll();
    }
}

TEST_F(TileGraphTest, AZoneShowsOnlyOnceItsConstraintsAreMet) {
    Tile("S");
    Tile("H");
    Tile("P", {.priced = true, .price = 2});
    Link("S", "P");
    Node("P").constraints.emplace_back(tiles["H"].view);
    // Held before the walk, or H, being unpriced, would open with S and meet P's constraint at
    // once.
    tiles["H"].model->AddConditions();
    model->ActivateStartTiles({});
    EXPECT_EQ(Open(), "S");
    EXPECT_EQ(ZoneRequests(), std::vector<std::string>{}) << "P waits for H";
    // Enabling the view re-reads the zones: they still wait for H, and show once H is open.
    tiles["P"].view->InvalidateVisual();
    EXPECT_EQ(ZoneRequests(), std::vector<std::string>{});
    // Without its conditions H opens. P stays closed, because its 2 wood are unpaid, but its
    // constraint is now met.
    tiles["H"].model->RemoveConditions();
    ASSERT_EQ(Open(), "S H");
    tiles["P"].view->InvalidateVisual();
    EXPECT_EQ(ZoneRequests(), std::vector<std::string>{"P/price"});
    // A tile without constraints counts as satisfied, while an id that has no node throws instead
    // of passing for a free tile.
    EXPECT_TRUE(model->IsConstraintsSatisfied("S"));
    EXPECT_THROW((void)model->IsTileLockedByPrice("nowhere"), Kestrel::KeyNotFoundException);
}

TEST_F(TileGraphTest, AHeldTileOpensWithItsAnimationAndScanWhileItsWalkOpensNeighboursQuietly) {
    Tile("S");
    Tile("H");
    Tile("P", {.priced = true, .price = 2});
    Link("S", "H");
    Link("H", "P");
    tiles["H"].model->AddConditions();
    model->ActivateStartTiles({});
    ASSERT_EQ(Open(), "S");
    // P's price gets paid while it is closed: the next walk through it opens it.
    tiles["P"].model->SetState(CostMap{{"wood", 2}});

    // One call sets off the whole chain: H loses its conditions and opens, and the walk on from it
    // reaches P, whose price is paid. Both send the unlock event, but only H is logged.
    tiles["H"].model->RemoveConditions();
    EXPECT_EQ(Open(), "S H P");
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"unlock H", "unlock P"}));
    EXPECT_EQ(logger->opened, std::vector<std::string>{"H"}) << "only the built tile logs its opening";
    EXPECT_EQ(map->OpenedTilesId(), (std::vector<std::string>{"S", "H", "P"}));
    // One lock for each of the two tiles opened after the start; S, opened by the start walk,
    // holds none.
    EXPECT_EQ(locker->held, 2);

    // An open tile opens no more.
    tiles["H"].view->Enable(true);
    EXPECT_EQ(analytics->events.size(), 2u);

    // The checks fall at about 0.5, 0.6 and 1.1 s: before the feedback at 0.525 s, between it and
    // the scan at 0.75 s, and after the scan.
    RunSeconds(0.5f);
    EXPECT_EQ(locker->held, 2) << "the feedback comes at 0.525 s";
    RunSeconds(0.1f);
    EXPECT_EQ(locker->held, 0);
    EXPECT_EQ(Lines("Время анимации открытии тайла"), 0) << "the scan waits for 0.75 s";
    RunSeconds(0.5f);
    EXPECT_EQ(Lines("Время анимации открытии тайла: 0.75"), 1);
}

// Counts its runs.
class CountingAction final : public Ecs::Actions::IAction {
public:
    void DoAction(Kestrel::Ecs::World&, Kestrel::Ecs::Entity) override { ++runs; }
    int runs = 0;
};

TEST_F(TileGraphTest, ATileComicLoadsWithTheStageAndRunsOnceOnTheFirstAnimatedOpening) {
    auto comicsModel = std::make_shared<Content::ComicsDataModel>();
    comicsModel->SetName("CO_BRIDGE");
    auto comics = std::make_shared<Content::ShowComicsActionData>();
    comics->comicsModel = App::ModelLink<Content::ComicsDataModel>(comicsModel);
    Tile("S");
    Tile("C", {.comics = comics});
    Tile("Q", {.comics = std::make_shared<Content::ShowComicsActionData>()});  // invalid: no comic
    Link("S", "C");
    Link("C", "Q");
    // The request is made while the tiles are built, before any walk. Only C gives one; the data
    // of Q has no comic, so nothing would ever be built for it.
    ecs->Commit();
    auto& requests = ecs->Filter().With<Content::LoadShowComicsActionRequest>().Build();
    ASSERT_EQ(requests.Count(), 1u);
    const auto request = *requests.begin();
    EXPECT_TRUE(ecs->GetStash<Stages::IsLoadingFlag>().Has(request)) << "the stage waits for the build";
    EXPECT_EQ(ecs->GetStash<Content::LoadShowComicsActionRequest>().Get(request).data, comics);

    // Without this hold the start walk would open C silently, and the comic belongs to an animated
    // opening.
    tiles["C"].model->AddConditions();
    model->ActivateStartTiles({});
    tiles["C"].model->RemoveConditions();
    ASSERT_EQ(Open(), "S C Q");
    RunSeconds(0.1f);
    EXPECT_TRUE(request.IsAlive()) << "no action built yet: the opening waits for it";
    auto action = std::make_shared<CountingAction>();
    // Plays the part of whatever builds the action: the component appears on the request entity
    // and the loading flag goes. The waiting opening can then run the action.
    ecs->GetStash<Ecs::Actions::ActionComponent>().Set(request, {{action}, {}});
    ecs->GetStash<Stages::IsLoadingFlag>().Remove(request);
    RunSeconds(0.1f);
    EXPECT_EQ(action->runs, 1);
    tiles["C"].view->Enable(true);
    RunSeconds(0.1f);
    EXPECT_EQ(action->runs, 1) << "once";
    // Either outcome will do, as the entity may be destroyed within these frames or only be marked
    // for it.
    EXPECT_TRUE(!request.IsAlive() || ecs->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(request))
        << "the request goes";
}

TEST_F(TileGraphTest, TwoOpeningsWithinOneAnimationGiveOneScan) {
    Tile("S");
    Tile("H1");
    Tile("H2");
    Link("S", "H1");
    Link("S", "H2");
    tiles["H1"].model->AddConditions();
    tiles["H2"].model->AddConditions();
    model->ActivateStartTiles({});
    tiles["H1"].model->RemoveConditions();
    // H2 opens at about 0.3 s, inside the 0.75 s clip of H1. Separate scans would come at about
    // 0.75 and 1.05 s and log two lines; the run to 2.3 s covers both moments, and one line is
    // expected.
    RunSeconds(0.3f);
    tiles["H2"].model->RemoveConditions();
    RunSeconds(2.0f);
    EXPECT_EQ(Open(), "S H1 H2");
    EXPECT_EQ(logger->opened, (std::vector<std::string>{"H1", "H2"}));
    EXPECT_EQ(Lines("Время анимации открытии тайла"), 1);
    EXPECT_TRUE(ecs->Filter().With<Ecs::Common::NavigationScanInProgress>().Build().IsEmpty());
}

// The first two cases share a shape, so the performed flag alone makes the difference between
// them. A hidden zone sends the state behind the decision as keys, and a tile without zones adds
// the key "zones". The expected strings also pin the order of the keys.
TEST_F(TileGraphTest, ZoneAnalyticsGoOnlyInThePerformedFrame) {
    struct Case {
        const char* name;
        TileShape shape;
        bool performed;
        const char* event;
    };
    const Case cases[] = {
        {"not performed", {.priced = true, .price = 2}, false, nullptr},
        {"performed, zones shown", {.priced = true, .price = 2}, true, "zones T shown"},
        {"performed, hidden",
         {},
         true,
         "zones T hidden forceShowBuildZones hasConditions isEnabled hasBuildingZones isLocked"},
        {"performed, no zones",
         {.noZones = true},
         true,
         "zones T hidden forceShowBuildZones hasConditions isEnabled hasBuildingZones isLocked zones"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Cleared before Tile runs, so an event sent while the tile is being built would fail the
        // first case.
        analytics->events.clear();
        zoneLog->shown.clear();
        TileRig& tile = Tile("T", c.shape);
        if (c.performed) {
            // The flag is put straight on the provider's entity, so no tile system has to run to
            // set it.
            ecs->GetStash<Stages::TilePerformedFlag>().Set(
                tile.object->GetComponent<Stages::TileProvider>()->GetEntity(), {});
        }
        tile.view->InvalidateBuildingZones();
        if (c.event == nullptr) {
            EXPECT_TRUE(analytics->events.empty());
            EXPECT_TRUE(zoneLog->shown.empty());
        } else {
            EXPECT_EQ(analytics->events, std::vector<std::string>{c.event});
            // The zone log gets its entry in each performed case, for a hidden zone as well as a
            // shown one.
            EXPECT_EQ(zoneLog->shown, std::vector<std::string>{"T"});
        }
        ecs->GetStash<Ecs::Common::GameObjectActivationRequest>().RemoveAll();
    }
}

TEST_F(TileGraphTest, AnUnloadMidOpeningKillsOnlyTheTween) {
    TileRig& tile = Tile("T");
    auto& decorations = GameObject::Create("T/decorations", &tile.object->GetTransform());
    auto& animator = tile.object->AddComponent<Stages::TileAnimator>();
    auto token = std::make_shared<TokenProvider>();
    // A line from 0 to 1 keeps the scale changing from frame to frame, so a tween still running
    // after the cancel would be noticed.
    animation->decorationsScale.x = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
    animator.Construct(animation, token);
    animator.decorations = Ref<Kestrel::Engine::Transform>(&decorations.GetTransform());
    tile.view->tileAnimator = Ref<Stages::TileAnimator>(&animator);
    tile.view->Enable(true);
    RunSeconds(0.2f);
    const float midway = decorations.GetTransform().LocalScale().x;
    EXPECT_GT(midway, 0.0f);
    // Comes about 0.2 s into the opening. The release of the lock does not depend on this token:
    // the lock is still held at 0.4 s and gone by 0.6 s, past the 0.525 s mark.
    token->source.Cancel();
    RunSeconds(0.2f);
    EXPECT_EQ(decorations.GetTransform().LocalScale().x, midway) << "the tween is gone";
    EXPECT_EQ(locker->held, 1);
    RunSeconds(0.2f);
    EXPECT_EQ(locker->held, 0) << "the lock still goes after the feedback time";
}

}  // namespace
}  // namespace Cobbleton::Testing
