/*
 * Runs the tile-opening console commands against a stage of tiles and checks which ones were
 * forced open. Tile builds a partly paid tile together with its entity and handler, Run executes a
 * command line and commits the entity world, and Forced and Met read the outcome back. Forced
 * looks at the construction, the conditions and the handler, while Met looks at a flag on the
 * tile's entity, since the commands differ in whether they set it.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "buildings/construction/ConstructionModel.h"
#include "debug/DebugCommandService.h"
#include "debug/commands/TileCommands.h"
#include "items/components/ItemDataModels.h"
#include "platform/console/DebugConsole.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/exploration/ExplorationStageModel.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileModel.h"
#include "stages/tiles/TileView.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietGameLogger.h"
#include "units/collision/CollisionComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/conditions/ConditionComponents.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Cheats {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LogType;

struct TileRig {
    std::shared_ptr<Buildings::ConstructionModel> construction;
    std::shared_ptr<Stages::TileModel> model;
    Entity entity;
    Entity handler;
};

// A stage of priced tiles held by conditions, each with a tile entity and one handler on it.
class TileCommandsTest : public ::testing::Test {
protected:
    // Teardown runs from the users to what they use: the commands first, then the tile models, the
    // stage they were built on, and the entity world last. The service is checked because it
    // exists only after a Run, and a test may already have reset it.
    ~TileCommandsTest() override {
        if (service) {
            service->Dispose();
        }
        for (auto& [id, tile] : tiles) {
            tile.model->Dispose();
        }
        stage->Dispose();
        ecs->Dispose();
    }

    // Adds one tile that costs 5 wood with 2 already paid, so 3 are left to pay. A tile that is
    // not open gets its conditions instead of being enabled. The returned reference stays valid
    // while more tiles are added, because a std::map does not move its elements, but it ends when
    // tiles is cleared.
    TileRig& Tile(const std::string& id, bool open = false) {
        TileRig& rig = tiles[id];
        // Creation order is kept apart because the map sorts by id: it would put Tile_3 ahead of
        // Tile_X even when Tile_X was added first.
        order.push_back(id);
        auto settings = std::make_shared<Buildings::ConstructionSettings>();
        auto wood = std::make_shared<Items::ItemDataModel>();
        wood->SetName("wood");
        settings->buildCostData.push_back({wood, 5});
        rig.construction = std::make_shared<Buildings::ConstructionModel>(settings, id);
        rig.construction->Initialize();
        Buildings::ConstructionModel::CostMap paid;
        paid["wood"] = 2;
        rig.construction->SetState(paid);
        (*nodes)[id] = Stages::TileNode{{}, {}, {}, {}, true, false};
        // The stage shares the nodes map, so the tile's node is entered there before the model is
        // built on the stage.
        rig.model = std::make_shared<Stages::TileModel>(stage, rig.construction, id);
        rig.model->Initialize();
        if (open) {
            rig.model->SetEnabled();
        } else {
            rig.model->AddConditions();
        }
        rig.entity = ecs->CreateEntity();
        ecs->GetStash<Stages::Tile>().Set(rig.entity, Stages::Tile{{}, rig.model, {}});
        rig.handler = ecs->CreateEntity();
        // The handler is an entity of its own that points at the tile's entity, which is why the
        // performed flag and the conditions flag are looked up on different entities.
        ecs->GetStash<Ecs::Handlers::HandlerComponent>().Set(rig.handler, {"H_" + id, rig.entity});
        ecs->Commit();
        return rig;
    }
    bool Run(const std::string& line) {
        // The commands are registered on the first call, and again on the first call after a test
        // has disposed and reset the service.
        if (!service) {
            service = std::make_unique<DebugCommandService>(
                console, std::vector<std::shared_ptr<IDebugCommand>>{std::make_shared<OpenAllTilesCommand>(world, stage),
                                                                     std::make_shared<OpenCurrentTileCommand>(world, stage),
                                                                     std::make_shared<OpenTileUntilCommand>(world, stage)});
            service->Initialize();
        }
        const bool ran = console->ExecuteCommand(line);
        // Commits what the command changed before the caller inspects the stashes; the console's
        // own result is kept and returned.
        ecs->Commit();
        return ran;
    }
    // The tiles forced open: conditions gone, price paid off, handler performed.
    std::string Forced() {
        std::string forced;
        for (const std::string& id : order) {
            const TileRig& rig = tiles[id];
            // Tiles that are enabled already were not forced, so they are left out whatever their
            // price or handler says.
            if (rig.model->Debug_IsEnabled()) {
                continue;
            }
            const bool paid = rig.construction->IsPaidOff();
            const bool performed = ecs->GetStash<Ecs::Handlers::HandlerPerformedFlag>().Has(rig.handler);
            // Paid off, handler performed and conditions gone must hold together or not at all. A
            // tile forced only halfway fails here under its id, whatever list the test expects.
            EXPECT_EQ(paid, performed) << id;
            EXPECT_EQ(paid, !rig.model->HasConditions()) << id;
            if (paid) {
                forced += forced.empty() ? id : " " + id;
            }
        }
        return forced;
    }
    bool Met(const std::string& id) { return ecs->GetStash<Ecs::Conditions::ConditionsMetFlag>().Has(tiles[id].entity); }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> ecs = std::make_shared<Kestrel::Ecs::World>("Test World");
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    // Initializers run in declaration order, so the entity world has to stay above the world made
    // from it, and this map above the stage that receives it.
    std::shared_ptr<Stages::ExplorationStageModel::TileNodeMap> nodes =
        std::make_shared<Stages::ExplorationStageModel::TileNodeMap>();
    std::shared_ptr<Stages::ExplorationStageModel> stage = std::make_shared<Stages::ExplorationStageModel>(
        std::make_shared<::Cobbleton::Testing::QuietGameLogger>(), nullptr, nodes, Stages::TileNode{});
    std::map<std::string, TileRig> tiles;
    std::vector<std::string> order;
    std::shared_ptr<Kestrel::Console::DebugConsole> console = std::make_shared<Kestrel::Console::DebugConsole>();
    std::unique_ptr<DebugCommandService> service;
};

TEST_F(TileCommandsTest, OpenAllForcesEveryClosedTileAndMeetsEveryTilesConditions) {
    Tile("Tile_1", true);
    Tile("Tile_2");
    Tile("Tile_3");
    Run("Game.OpenAllTiles");
    EXPECT_EQ(Forced(), "Tile_2 Tile_3");
    // Tile_1 was open and is missing from the forced list, yet its conditions are flagged as met
    // like those of the others.
    EXPECT_TRUE(Met("Tile_1") && Met("Tile_2") && Met("Tile_3"));
    // What was paid stays counted and the rest is added.
    EXPECT_TRUE(tiles["Tile_2"].construction->CostLeft().at("wood") == 0);
}

TEST_F(TileCommandsTest, OpenUntilOpensTheStagesOrderUpToTheTileAndReportsBadIds) {
    struct Case {
        const char* argument;
        const char* forced;
        const char* error;
    };
    // The first argument differs from the tile's id in case and still finds it. Tile_9 fits the
    // pattern but is not on the stage; Tile_X is on the stage but has no number, so it is refused
    // for its form.
    const Case cases[] = {
        {"tile_2", "Tile_2", nullptr},
        {"Tile_9", "", "Тайла Tile_9 не существует"},
        {"Tile_X", "", "Айди тайла не соответствует шаблону \"Tile_{0}\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Tile("Tile_1", true);
        Tile("Tile_2");
        Tile("Tile_X");
        Tile("Tile_3");
        Kestrel::Testing::LogCapture log;
        Run(std::string("Game.OpenTileUntil ") + c.argument);
        EXPECT_EQ(Forced(), c.forced);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.error));
        }
        // Read before the cleanup below: Met looks the id up with operator[], which would insert
        // an empty rig once tiles is cleared.
        EXPECT_FALSE(Met("Tile_3"));
        service->Dispose();
        // The next pass adds the same ids again, so the service, the models, the order and the
        // stage's nodes are all emptied here.
        service.reset();
        for (auto& [id, tile] : tiles) {
            tile.model->Dispose();
        }
        tiles.clear();
        order.clear();
        nodes->clear();
    }
}

TEST_F(TileCommandsTest, OpenCurrentOpensTheTileOfTheLastZoneThePlayerStandsIn) {
    Tile("Tile_1");
    Tile("Tile_2");
    // The object's name is the link to the tile: the view gets no id here, and the zone is only a
    // child of this object.
    auto& tileObject = GameObject::Create("Tile_2");
    tileObject.AddComponent<Stages::TileView>();
    auto& zoneObject = GameObject::Create("zone", &tileObject.GetTransform());
    const Entity plain = ecs->CreateEntity();
    const Entity zone = ecs->CreateEntity();
    ecs->GetStash<Units::ActivationZone>().Set(zone, {});
    ecs->GetStash<Ecs::Common::TransformComponent>().Set(
        zone, {Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&zoneObject.GetTransform())});
    const Entity player = ecs->CreateEntity();
    ecs->GetStash<Units::ControlledByPlayer>().Set(player, {});
    Units::CollisionUpdateFrame frame;
    // The list also holds an entity without an activation zone, which the command has to pass
    // over.
    frame.activeCollision = std::make_unique<Units::EntityList>(Units::EntityList{plain, zone});
    // The frame owns its list through a unique_ptr, so it has to be moved into the stash.
    ecs->GetStash<Units::CollisionUpdateFrame>().Set(player, std::move(frame));
    ecs->Commit();

    Run("Game.OpenCurrentTile");
    EXPECT_EQ(Forced(), "Tile_2");
    EXPECT_FALSE(Met("Tile_2")) << "this one only performs the handlers";
}

}  // namespace
}  // namespace Cobbleton::Cheats
