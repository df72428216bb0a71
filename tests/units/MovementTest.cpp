/*
 * Tests three movement systems one at a time: from stick input to MovementComponent, from
 * MovementComponent to facing and pause flags, and from position to the current tile and its quest
 * events. A test builds a system, calls Awake on it, then alternates between changing components
 * and calling Run. There is no systems group and no cleanup, so one-frame markers stay on the unit
 * until the test removes them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "input/controls/ControlsMap.h"
#include "platform/engine/PlatformEvents.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/ChangeTileEvent.h"
#include "quests/QuestEventHandler.h"
#include "stages/components/TileViewFinder.h"
#include "support/EngineHarness.h"
#include "units/components/MovementAgentAspect.h"
#include "units/movement/MovementSystems.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// Keeps tile ids in the order they were published and ignores other quest events, so a repeated
// report shows up as an extra entry.
class RecordingQuestEvents final : public Quest::QuestEventHandler {
public:
    std::vector<std::string> tiles;

protected:
    void Publish(const Quest::QuestEvent& event) override {
        if (const auto* change = dynamic_cast<const Quest::ChangeTileEvent*>(&event)) {
            tiles.push_back(change->tileId);
        }
    }
};

// Tile "west" below x 5, "east" from there on.
class TwoTiles final : public Stages::TileViewFinder {
public:
    TwoTiles() {
        west = &GameObject::Create("West").AddComponent<Stages::TileView>();
        west->id = "west";
        east = &GameObject::Create("East").AddComponent<Stages::TileView>();
        east->id = "east";
    }
    // The counter lets a test tell a skipped lookup from one that found the same tile. The search
    // distance is checked on each call, and x of exactly 5 is already east.
    Stages::TileView* GetTile(Vector3 position, float maxDistance) override {
        ++calls;
        EXPECT_FLOAT_EQ(maxDistance, 5);
        return position.x < 5 ? west : east;
    }
    Stages::TileView* west;
    Stages::TileView* east;
    int calls = 0;
};

class MovementTest : public ::testing::Test {
protected:
    ~MovementTest() override { world->Dispose(); }

    // Commits before the update, so that the test's component changes are in, and after it, so
    // that the next Run starts from what the system itself changed.
    template <class TSystem>
    void Run(TSystem& system) {
        world->Commit();
        system.OnUpdate(0.02f);
        world->Commit();
    }
    // Does by hand what a systems group would do: the world is set first, so that OnAwake can use
    // it. Call this before the first Run.
    template <class TSystem>
    void Awake(TSystem& system) {
        system.SetWorld(world.get());
        system.OnAwake();
    }

    // Makes a unit at rest, without a tile. unitObject points to the latest unit's object, so a
    // test that moves a unit through it should create just one.
    Entity Unit(Vector3 position, bool player = true) {
        unitObject = &GameObject::Create("Unit");
        unitObject->GetTransform().SetPosition(position);
        const Entity unit = world->CreateEntity();
        world->GetStash<Ecs::Common::UnitAgent>().Set(unit, {});
        world->GetStash<MovementComponent>().Set(unit, {});
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {&unitObject->GetTransform()});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(unit, {});
        world->GetStash<CurrentTileComponent>().Set(unit, {});
        if (player) {
            world->GetStash<ControlledByPlayer>().Set(unit, {});
        }
        return unit;
    }

    // Declared before the world, so it exists when the world is made and is destroyed after it.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
    GameObject* unitObject = nullptr;
};

TEST_F(MovementTest, TheStickSteersThePlayerUnlessMovementIsBlocked) {
    auto controls = std::make_shared<Kestrel::Input::ControlsMap>();
    controls->JoystickMovement().Enable();
    PlayerJoystickMovementSystem joystick(controls);
    Awake(joystick);
    const Entity free = Unit({});
    const Entity blocked = Unit({});
    world->GetStash<MovementBlockFlag>().Set(blocked, {});
    const Entity other = Unit({}, false);

    struct Case {
        float x, y;
        bool moving;
    };
    // Push, rest, push again: the middle case shows that point and flag are both cleared, the last
    // that steering resumes. The stick's y stays in point.y here; SteeringTarget is what turns it
    // into z.
    for (const Case& c : {Case{0.6f, 0.8f, true}, Case{0, 0, false}, Case{-1, 0, true}}) {
        // The order matters: the engine frame delivers the queued event to the controls, and the
        // system reads them afterwards.
        engine.events.Enqueue(Kestrel::Engine::StickEvent{"left", c.x, c.y});
        engine.RunFrame();
        Run(joystick);
        const auto& steered = world->GetStash<MovementComponent>().Get(free);
        EXPECT_EQ(steered.isMoving, c.moving) << c.x << ", " << c.y;
        EXPECT_EQ(steered.point, c.moving ? Vector3(c.x, c.y, 0) : Vector3::Zero());
        EXPECT_FALSE(world->GetStash<MovementComponent>().Get(blocked).isMoving);
        EXPECT_EQ(world->GetStash<MovementComponent>().Get(blocked).point, Vector3::Zero());
        EXPECT_FALSE(world->GetStash<MovementComponent>().Get(other).isMoving) << "only the player's unit";
    }
}

TEST_F(MovementTest, ThePlayerHeadsOneSecondAheadFacingTheStickAndARestingStickPausesOnce) {
    // One second at speed 5: x is 1 + 0.6 * 5 = 4 and z is 1 + 0.8 * 5 = 5, with the stick's y
    // taken as z.
    EXPECT_EQ(PlayerMovementProcessSystem::SteeringTarget({1, 0, 1}, {0.6f, 0.8f, 0}, 5), Vector3(4, 0, 5));

    PlayerMovementProcessSystem process;
    Awake(process);
    const Entity player = Unit({1, 0, 1});
    auto& movement = world->GetStash<MovementComponent>().Get(player);
    movement = {{0.6f, 0.8f, 0}, 5, true};
    Run(process);
    const Vector3 forward = unitObject->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 0.6f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.8f, 1e-4f);
    EXPECT_FALSE(world->GetStash<StartMovingFrame>().Has(player)) << "a new unit is not paused";

    // The test leaves isMoving true; a zero point is enough to pause the unit.
    movement.point = Vector3::Zero();
    Run(process);
    EXPECT_TRUE(world->GetStash<IsStoppedFlag>().Has(player));
    // Remove returns whether the marker was there, so this both checks and clears it. A leftover
    // marker would make the next check fail without a second one being set.
    EXPECT_TRUE(world->GetStash<StopMovingFrame>().Remove(player));
    Run(process);
    EXPECT_FALSE(world->GetStash<StopMovingFrame>().Has(player))
        << "StopMovingFrame fires once, not every frame";

    movement.point = {1, 0, 0};
    Run(process);
    EXPECT_FALSE(world->GetStash<IsStoppedFlag>().Has(player));
    EXPECT_TRUE(world->GetStash<StartMovingFrame>().Has(player));

    // A blocked unit is skipped altogether: its agent keeps its last state.
    world->GetStash<StartMovingFrame>().Remove(player);
    world->GetStash<MovementBlockFlag>().Set(player, {});
    // The same change paused the unit earlier; under the block neither flag may appear.
    movement.point = Vector3::Zero();
    Run(process);
    EXPECT_FALSE(world->GetStash<IsStoppedFlag>().Has(player));
    EXPECT_FALSE(world->GetStash<StopMovingFrame>().Has(player));
}

TEST_F(MovementTest, TheTileIsTrackedWhileMovingOrMissingAndEachChangeIsReportedOnce) {
    auto tiles = std::make_shared<TwoTiles>();
    auto quests = std::make_shared<RecordingQuestEvents>();
    CurrentTileSystem system(tiles, quests);
    Awake(system);
    const Entity unit = Unit({1, 0, 0});
    auto& movement = world->GetStash<MovementComponent>().Get(unit);

    Run(system);
    EXPECT_EQ(world->GetStash<CurrentTileComponent>().Get(unit).tile.Get(), tiles->west)
        << "a still unit without a tile gets one";
    Run(system);
    EXPECT_EQ(tiles->calls, 1) << "a still unit with a tile is not rechecked";

    // Three runs while moving, at x 1, 6 and 6. The tile changes just once among them, so "east"
    // is added and "west" is not repeated.
    movement.isMoving = true;
    Run(system);
    unitObject->GetTransform().SetPosition({6, 0, 0});
    Run(system);
    Run(system);
    EXPECT_THAT(quests->tiles, ::testing::ElementsAre("west", "east")) << "one event per change";

    movement.isMoving = false;
    unitObject->GetTransform().SetPosition({0, 0, 0});
    // The unit is back in the west but standing still, which alone would skip the lookup. The
    // request forces one and is used up by it.
    world->GetStash<UpdateCurrentTileRequest>().Set(unit, {});
    Run(system);
    EXPECT_EQ(world->GetStash<CurrentTileComponent>().Get(unit).tile.Get(), tiles->west);
    EXPECT_FALSE(world->GetStash<UpdateCurrentTileRequest>().Has(unit));

    // Without a tile under it the unit keeps its last one.
    CurrentTileSystem noTiles(std::make_shared<Stages::TileViewFinder>(), quests);
    // A second system on the same world, with a finder that yields no tile. The unit is set moving
    // so that a lookup is due; otherwise keeping the west tile would prove nothing.
    Awake(noTiles);
    movement.isMoving = true;
    Run(noTiles);
    EXPECT_EQ(world->GetStash<CurrentTileComponent>().Get(unit).tile.Get(), tiles->west);
}

}  // namespace
}  // namespace Cobbleton::Units
