/*
 * Checks how a resource pile stacks pooled views on the slots of a grid, gives them back and flies
 * them in and out. The Pile fixture wires an engine, a pool, a navmesh cut and the view together;
 * tests push and pop, then compare the view's count and positions with the number of active pool
 * objects. Flights advance when a test runs frames, so elapsed time is the frame count times 0.01
 * s. The session and stage token sources let a test end either one in the middle of a flight.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/pickups/PickupComponents.h"
#include "items/views/ResourceAnimationView.h"
#include "items/views/ResourceStorageView.h"
#include "platform/async/CancellationToken.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/nav/engine/NavMeshCutComponent.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// Compares each axis with a small tolerance, since turned positions come out of float rotation;
// the text tells which case and item failed.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A pile at (10, 2, 5) on the grid [[1, 0], [2, 3]] spaced (1, 0.5, 1); frames of 0.01 s, flights
// of 0.25 s.
struct Pile {
    explicit Pile(std::vector<std::vector<int>> grid = {{1, 0}, {2, 3}}, float yaw = 0) {
        pool->SetObjects(std::make_shared<Kestrel::Engine::EngineObjectModel>(engine.runtime), nullptr);
        // The pool calls this to make a new view. The pointer comes from the component itself, so
        // it shares the existing ownership instead of starting a second count for the same object.
        pool->Setup(Kestrel::Di::MemoryPoolSettings{}, [] {
            auto& view = GameObject::Create("Skin").AddComponent<ResourceAnimationView>();
            view.resourceAnimationFollowComponent.duration = 0.25f;
            return std::static_pointer_cast<ResourceAnimationView>(view.shared_from_this());
        });
        GameObject& object = GameObject::Create("Pile");
        object.GetTransform().SetPositionAndRotation({10, 2, 5}, Kestrel::Engine::Quaternion::Euler(0, yaw, 0));
        cut = &object.AddComponent<Kestrel::Nav::NavMeshCutComponent>();
        // Starts off, so that a later enabled state can be credited to the view.
        cut->SetEnabled(false);
        view = &object.AddComponent<ResourceStorageView>();
        // The cut and the settings are filled in before Construct, so they are there for whatever
        // it reads.
        view->navmeshCut = cut;
        view->settings.dimensions = {1, 0.5f, 1};
        // An empty grid has no first row to measure, so the column count falls back to 0 instead
        // of reading grid[0].
        const int rows = static_cast<int>(grid.size());
        view->settings.sequence =
            Utils::TwoDimensionalArray<int>(rows, rows > 0 ? static_cast<int>(grid[0].size()) : 0, grid);
        view->Construct(pool, items.cobble, session.Token(), stage.Token());
        target.GetTransform().SetPosition({0, 0, 0});
    }

    // The order of the members matters: the tween manager takes the engine's loop, and the target
    // object is created while the members are initialised, so the engine has to exist first.
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::ItemWorld items;
    std::shared_ptr<ResourceAnimationView::Pool> pool = std::make_shared<ResourceAnimationView::Pool>();
    Kestrel::CancellationTokenSource session;
    Kestrel::CancellationTokenSource stage;
    Kestrel::Nav::NavMeshCutComponent* cut = nullptr;
    ResourceStorageView* view = nullptr;
    GameObject& target = GameObject::Create("Collector");
    ItemTemplate wood{"RES_WOOD"};
};

// Six items go on three slots, so items 3 to 5 repeat the places of 0 to 2 one layer up, at y = 2
// + 0.5.
TEST(ResourceStorageViewTest, ThreeSlotsLieAtTheObjectsHeightTheFourthALayerUpTurnedWithTheObject) {
    struct Case {
        const char* name;
        float yaw;
        std::vector<Vector3> positions;
    };
    // A row step moves +x and a column step moves -z. Order 2 sits in row 1, column 0, giving (11,
    // 2, 5); order 3 in row 1, column 1, giving (11, 2, 4). The 0 cell holds no slot.
    const std::vector<Case> cases = {
        {"unturned", 0, {{10, 2, 5}, {11, 2, 5}, {11, 2, 4}, {10, 2.5f, 5}, {11, 2.5f, 5}, {11, 2.5f, 4}}},
        // A quarter turn takes +x to -z and -z to -x.
        {"a quarter turn", 90, {{10, 2, 5}, {10, 2, 4}, {9, 2, 4}, {10, 2.5f, 5}, {10, 2.5f, 4}, {9, 2.5f, 4}}},
    };
    for (const Case& c : cases) {
        Pile pile({{1, 0}, {2, 3}}, c.yaw);
        pile.view->Push(pile.wood, static_cast<int>(c.positions.size()));
        ASSERT_EQ(pile.view->Count(), c.positions.size()) << c.name;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            ExpectNear(pile.view->PilePosition(i), c.positions[i], std::string(c.name) + " #" + std::to_string(i));
        }
        // One pooled view is active for each stacked item.
        EXPECT_EQ(pile.pool->NumActive(), static_cast<int>(c.positions.size()));
    }
}

TEST(ResourceStorageViewTest, APopPastTheStackTakesWhatThereIsAndTheCutIsOnExactlyWhileStacked) {
    Pile pile;
    EXPECT_FALSE(pile.cut->Enabled());
    pile.view->Push(pile.wood, 2);
    EXPECT_TRUE(pile.cut->Enabled());
    pile.view->Pop(1);
    EXPECT_TRUE(pile.cut->Enabled());
    // One item is left at this point, so asking for five must take one and stop.
    pile.view->Pop(5);
    EXPECT_EQ(pile.view->Count(), 0u);
    EXPECT_EQ(pile.pool->NumActive(), 0);
    EXPECT_FALSE(pile.cut->Enabled());
    pile.view->Push(pile.wood, 3);
    pile.view->Dispose();
    EXPECT_EQ(pile.pool->NumActive(), 0) << "the building's end returns the pile";
}

// Covers grids that can't be used as written. Without slots nothing is stacked; with a repeated
// order the pile still works on the slots that remain.
TEST(ResourceStorageViewTest, AGridWithoutSlotsOrWithAnOrderTwiceIsLoggedOnceWithTheObject) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> grid;
        std::size_t slots;
    };
    const std::vector<Case> cases = {
        {"no slots", {{0, 0}}, 0},
        {"no cells", {}, 0},
        {"an order twice", {{1, 2}, {2, 3}}, 3},
    };
    for (const Case& c : cases) {
        // Capture starts before the pile is built, so an error logged during construction is
        // caught as well.
        Kestrel::Testing::LogCapture logs;
        Pile pile(c.grid);
        pile.view->Push(pile.wood, 2);
        // The second push shows that the error isn't logged again for each use.
        pile.view->Push(pile.wood, 2);
        // The grid with a repeated 2 has four cells but gives three slots, for orders 1, 2 and 3.
        // Its four items then need a second layer.
        EXPECT_EQ(pile.view->Slots().size(), c.slots) << c.name;
        EXPECT_EQ(pile.view->Count(), c.slots == 0 ? 0u : 4u) << c.name << ": a pile without slots stacks nothing";
        std::vector<std::string> errors;
        for (const auto& entry : logs.Entries()) {
            if (entry.type == Kestrel::Engine::LogType::Error) {
                errors.push_back(entry.message);
            }
        }
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // The message has to carry the name of the game object, which the fixture sets to Pile.
        EXPECT_NE(errors[0].find("Pile"), std::string::npos) << c.name;
    }
}

TEST(ResourceStorageViewTest, AnimatedPushesLandOneAfterAnotherOnTheirSlots) {
    Pile pile;
    GameObject& origin = GameObject::Create("Origin");
    origin.GetTransform().SetPosition({0, 0, 0});
    const Entity woodItem = pile.items.Template("RES_WOOD");
    Kestrel::Task<> push = pile.view->AnimatePush(origin.GetTransform(), CountedEntityItem(woodItem, 2));
    // Ten frames are 0.1 s of a 0.25 s flight. The count is already 1, so an item counts from the
    // start of its flight, not from its landing.
    pile.engine.RunFrames(10);
    EXPECT_EQ(pile.view->Count(), 1u) << "the second waits for the first to land";
    // Brings the total to 0.6 s, past the 0.5 s that two flights in a row take.
    pile.engine.RunFrames(50);
    EXPECT_TRUE(push.IsCompletedSuccessfully());
    EXPECT_EQ(pile.view->Count(), 2u);
}

// Popped views fly to the collector; an unload returns them unless the session ended too.
TEST(ResourceStorageViewTest, PoppedViewsLandWithTheirEffectAndAnUnloadReturnsThemUnlessTheSessionWent) {
    struct Case {
        const char* name;
        bool unload;
        bool sessionEnds;
        // Popped views still out of the pool at the end, not counting the one that stays on the
        // pile.
        int activeAfter;
        std::size_t effects;
    };
    const std::vector<Case> cases = {
        {"landed", false, false, 0, 2},
        {"stage unloaded", true, false, 0, 0},
        {"stage and session ended", true, true, 2, 0},
    };
    for (const Case& c : cases) {
        Pile pile;
        pile.view->Push(pile.wood, 3);
        const Entity collector = pile.items.world->CreateEntity();
        // The count drops from 3 to 1 at once, before the two views arrive anywhere.
        pile.view->AnimatePop(pile.target.GetTransform(), collector, Entity(), 2);
        EXPECT_EQ(pile.view->Count(), 1u) << c.name;
        // 0.05 s in, both popped views are still in flight when a token is cancelled.
        pile.engine.RunFrames(5);
        // The session goes first so that it has already ended when the stage's cancellation is
        // handled. In the other order the stage would end with the session still running, which is
        // the case before.
        if (c.sessionEnds) {
            pile.session.Cancel();
        }
        if (c.unload) {
            pile.stage.Cancel();
        }
        // 45 frames in all make 0.45 s, enough for one flight of 0.25 s but not for two in a row,
        // so the popped views have to overlap.
        pile.engine.RunFrames(40);
        EXPECT_EQ(pile.pool->NumActive(), 1 + c.activeAfter) << c.name;
        std::size_t effects = 0;
        // A landed view leaves one effect request carrying the collector entity; a flight cut
        // short leaves none.
        for (const Entity entity : pile.items.world->Filter().With<PlayCollectedVFXRequest>().Build()) {
            EXPECT_EQ(pile.items.world->GetStash<PlayCollectedVFXRequest>().Get(entity).collector, collector);
            ++effects;
        }
        EXPECT_EQ(effects, c.effects) << c.name;
    }
}

}  // namespace
}  // namespace Cobbleton::Items
