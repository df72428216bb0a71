/*
 * Plays the pack's first-stage turret through two scenarios: paying for, repairing, emptying and
 * reloading it across a restart, and seating the player in it and letting them out again. The
 * fixture's helpers look entities up in a run's ECS world, move the player with stick events and
 * step frames until a condition holds. They take the run as a parameter because the first scenario
 * ends one run and boots another over the same data folder. Game systems act while frames run, so
 * a step's effect is waited for before it is checked.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "combat/attack/AttackProcess.h"
#include "combat/turrets/TurretComponents.h"
#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "items/receivers/ItemReceiverView.h"
#include "items/receivers/views/ItemReceiverBalloon.h"
#include "items/storage/ItemStorageAspect.h"
#include "items/storage/ItemStorageComponents.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Selectable.h"
#include "world/ControlledByPlayer.h"
#include "world/actions/UnlockComponents.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

// LOC_1's "TURRET_1" on the camp tile: paid, repaired, emptied and reloaded by the pack's own data;
// its shots and its operator are stand-ins.
struct TurretPackTest : ::testing::Test {
    // Members are built before this body runs, so the PackRun already exists when the earlier run
    // is written. The data still has to be in the folder before a test calls Boot.
    TurretPackTest() { Testing::WriteAnEarlierRun(data); }

    static Kestrel::Ecs::World& World(PackRun& run) { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    // Gives the first entity the filter yields, or a null Entity when it yields none, so a caller
    // can detect absence with IsNull.
    static Entity First(PackRun& run, Kestrel::Ecs::Filter& filter) {
        for (const Entity entity : filter) {
            return entity;
        }
        (void)run;
        return {};
    }
    // ControlledByPlayer does not single out the player, since the turret carries it too while the
    // player sits inside. Asking for an ItemStorage as well selects the entity that holds the
    // items.
    Entity Player(PackRun& run) {
        return First(run, World(run).Filter().With<Units::ControlledByPlayer>().With<Items::ItemStorage>().Build());
    }
    Entity TheTurret(PackRun& run) {
        return First(run, World(run).Filter().With<Combat::TurretComponent>().Build());
    }
    // Runs a frame before each check, so even a condition that already holds costs one frame. The
    // result is false once the given number of frames has passed without success.
    static bool RunUntil(PackRun& run, const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    static Entity Zone(PackRun& run, Entity turret) {
        return World(run).GetStash<Items::ItemStorageZoneOwner>().Get(turret).storageZone;
    }
    // What the payment zone asks, and what it holds.
    static int Asked(PackRun& run, Entity turret) {
        // Reads the first item of the price and no other, which is enough for a price in wood
        // alone. An empty price counts as 0.
        const auto& items = World(run).GetStash<Items::ItemReceiver>().Get(Zone(run, turret)).items;
        return items.empty() ? 0 : items.front().count;
    }
    static int Paid(PackRun& run, Entity turret) {
        return World(run).GetStash<Items::ItemStorage>().Get(Zone(run, turret)).GetItemCount("RES_WOOD");
    }
    int Held(PackRun& run) { return World(run).GetStash<Items::ItemStorage>().Get(Player(run)).GetItemCount("RES_WOOD"); }
    void Give(PackRun& run, Entity turret, int count) {
        // The item is copied from the zone's own price so that it matches what the zone accepts,
        // and its count is then replaced. This needs a zone that still asks for something, because
        // front() on an empty list is undefined.
        Items::CountedEntityItem wood = World(run).GetStash<Items::ItemReceiver>().Get(Zone(run, turret)).items.front();
        wood.count = count;
        World(run).GetAspectFactory<Items::ItemStorageAspect>().Get(Player(run)).AddItem(
            wood, Items::ItemSourceType::Command, {});
    }
    void Stick(PackRun& run, float x, float y) { run.engine.events.Enqueue(Engine::StickEvent{"left", x, y}); }
    Engine::Vector3 Position(PackRun& run) { return run.PlayerTransform()->Position(); }
    // North of the east teleport, then east up to the payment zone west of the turret.
    ::testing::AssertionResult WalkToTheZone(PackRun& run) {
        // One stick event keeps the player moving over the frames that follow, until another event
        // replaces it. The stick's y moves the player along world z, and its x along world x.
        Stick(run, 0, 1);
        if (!RunUntil(run, [&] { return Position(run).z > 4.3f; }, 600)) {
            return ::testing::AssertionFailure() << "north: " << Position(run).z;
        }
        Stick(run, 1, 0);
        if (!RunUntil(run, [&] { return Position(run).x > 14.0f; }, 900)) {
            return ::testing::AssertionFailure() << "east: " << Position(run).x;
        }
        // Centring the stick leaves the player standing in the payment zone, where the payment
        // goes on in later frames.
        Stick(run, 0, 0);
        return ::testing::AssertionSuccess();
    }
    // Searches the files under the data folder for the turret's saved entry and returns its text,
    // or an empty string when no file holds one. If several files match, the last one visited
    // wins.
    std::string Record() {
        std::string record;
        for (const auto& file : std::filesystem::recursive_directory_iterator(data.Path())) {
            if (!file.is_regular_file()) {
                continue;
            }
            std::ifstream in(file.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::size_t start = text.find("\"type\": \"turretBuilding\"");
            if (start != std::string::npos) {
                // The cut runs from the type up to the first closing brace after "remainShots",
                // leaving the brace out. Nested objects closed before that key therefore stay
                // inside the record.
                record = text.substr(start, text.find('}', text.find("\"remainShots\"", start)) - start);
            }
        }
        return record;
    }

    // Declared before the holder so that it is destroyed after it: the folder outlives the run
    // that uses it.
    Engine::Testing::TempFolder data;
    // An optional lets a test end this run early with reset(), before it starts the next one on
    // the same folder.
    std::optional<PackRun> holder{std::in_place, COBBLETON_ASSETS_DIR, data.Path()};
};

// The wood count carries the whole scenario: 3 are given, the repair takes 2 and leaves 1, and the
// reload takes that last one and leaves 0.
TEST_F(TurretPackTest, PaidRepairedEmptiedByFiveShotsAndReloadedForOneWoodThatARestartKeeps) {
    PackRun& run = *holder;
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    auto& world = World(run);
    const Entity turret = TheTurret(run);
    ASSERT_FALSE(turret.IsNull()) << "TURRET_1 stands on the camp tile";
    EXPECT_TRUE(world.GetStash<Ecs::Actions::IsLocked>().Has(turret)) << "it starts broken";
    EXPECT_EQ(Asked(run, turret), 2);
    // The price's balloon over the turret, from the stage's pool.
    const auto* view = world.GetStash<Items::ItemReceiverView>().TryGet(Zone(run, turret));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->balloon, nullptr);
    EXPECT_TRUE(view->balloon->GetGameObject().ActiveSelf());

    Give(run, turret, 3);
    ASSERT_TRUE(WalkToTheZone(run)) << ::testing::PrintToString(run.console.Lines());
    ASSERT_TRUE(RunUntil(run, [&] { return !world.GetStash<Ecs::Actions::IsLocked>().Has(turret); }, 5 * 60))
        << "paid: " << Paid(run, turret) << ", held: " << Held(run);
    EXPECT_EQ(Held(run), 1);
    // The balloon and the entry zone are each checked one frame after the state they follow, which
    // gives the views a frame to catch up.
    run.engine.RunFrame();
    EXPECT_FALSE(view->balloon->GetGameObject().ActiveSelf()) << "paid in full, the balloon goes";
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::TurretRepairedFlag>().Has(turret); }, 4 * 60))
        << "the 2 s repair ends";
    const auto& seat = world.GetStash<Combat::TurretSeat>().Get(turret);
    run.engine.RunFrame();
    EXPECT_TRUE(seat.jumpInZone->GetGameObject().ActiveSelf()) << "the entry zone comes on";
    EXPECT_EQ(world.GetStash<Combat::TurretClipComponent>().Get(turret).remainShots, 5);

    // A stand-in operator in the seat; five shots empty the clip and put it out.
    const Entity gunner = world.CreateEntity();
    // The link is set on both sides: the gunner names the turret as its seat, and the turret names
    // the gunner as its operator. The in-turret flag marks the gunner as already seated, so no
    // jump has to be played.
    world.GetStash<Combat::TurretOperator>().Set(gunner, Combat::TurretOperator{turret});
    world.GetStash<Combat::OperatorInTurretFlag>().Set(gunner, {});
    world.GetStash<Combat::TurretHasOperator>().Set(turret, Combat::TurretHasOperator{gunner});
    for (int shot = 0; shot < 5; ++shot) {
        // The attack mark is set anew before each frame, so every pass of the loop fires one shot
        // and the clip goes from 5 to 0.
        world.GetStash<Combat::DoAttackFrame>().Set(turret, {});
        run.engine.RunFrame();
    }
    EXPECT_TRUE(world.GetStash<Combat::TurretOutOfAmmoFlag>().Has(turret)) << "the fifth shot empties the clip";
    // Either state is accepted, because the operator may be marked to leave or may already have
    // left by the time of this check.
    EXPECT_TRUE(world.GetStash<Combat::ShouldGetOutOfTurretFlag>().Has(gunner) ||
                !world.GetStash<Combat::OperatorInTurretFlag>().Has(gunner))
        << "the empty clip puts the operator out";
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::TurretReloadingFlag>().Has(turret); }, 3))
        << "the paid reload starts";
    EXPECT_EQ(Asked(run, turret), 1) << "the zone asks for the reload";

    // The player still stands in the zone with its last wood: it pays, and the bar runs 2 s.
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::TurretTimeReloadingFlag>().Has(turret); }, 3 * 60))
        << "paid: " << Paid(run, turret) << ", held: " << Held(run);
    EXPECT_EQ(Held(run), 0);

    // Saved during the reload, the next run keeps the payment and reloads 2 s after its load.
    run.LoseFocus();
    // The record is read after the focus loss, which is what saves the run. It must show an empty
    // clip together with the 1 wood paid, the state of a reload caught halfway.
    const std::string record = Record();
    EXPECT_NE(record.find("\"isRepaired\": true"), std::string::npos) << record;
    EXPECT_NE(record.find("\"remainShots\": 0"), std::string::npos) << record;
    EXPECT_NE(record.find("\"RES_WOOD\": 1"), std::string::npos) << record;
    // Ends the first run before the second opens the same folder. The references into its world,
    // such as run and world, must not be used past this point.
    holder.reset();

    PackRun next(COBBLETON_ASSETS_DIR, data.Path());
    ASSERT_TRUE(next.Boot());
    auto& nextWorld = World(next);
    const Entity restored = TheTurret(next);
    ASSERT_FALSE(restored.IsNull());
    EXPECT_FALSE(nextWorld.GetStash<Ecs::Actions::IsLocked>().Has(restored)) << "repaired at once";
    ASSERT_TRUE(nextWorld.GetStash<Combat::TurretReloadingFlag>().Has(restored));
    int frames = 0;
    ASSERT_TRUE(RunUntil(next, [&] {
        // Counts the frames the restored reload takes. More than 60 shows that it runs over time
        // rather than finishing at load; at 60 frames a second, 2 s would be about 120.
        ++frames;
        return !nextWorld.GetStash<Combat::TurretReloadingFlag>().Has(restored);
    }, 5 * 60));
    EXPECT_EQ(nextWorld.GetStash<Combat::TurretClipComponent>().Get(restored).remainShots, 5);
    EXPECT_GT(frames, 60) << "the time reload runs its 2 s after the load";
}

TEST_F(TurretPackTest, ThePlayerStandsInTheEntryZoneSitsAndLeavesByTheExitButton) {
    PackRun& run = *holder;
    ASSERT_TRUE(run.Boot()) << ::testing::PrintToString(run.console.Lines());
    auto& world = World(run);
    const Entity turret = TheTurret(run);
    ASSERT_FALSE(turret.IsNull());
    // Exactly the repair price, so the payment uses up the gift.
    Give(run, turret, 2);
    ASSERT_TRUE(WalkToTheZone(run));
    // One wait of 360 frames covers both the payment and the 2 s repair that follows it.
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::TurretRepairedFlag>().Has(turret); }, 6 * 60));

    // Round the turret's south side into its entry zone east of it.
    Stick(run, 0, -1);
    ASSERT_TRUE(RunUntil(run, [&] { return Position(run).z < 3.0f; }, 300)) << Position(run).z;
    Stick(run, 1, 0);
    ASSERT_TRUE(RunUntil(run, [&] { return Position(run).x > 17.8f; }, 600)) << Position(run).x;
    Stick(run, 0, 1);
    const Entity player = Player(run);
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::PreparationProgress>().Has(player); }, 300))
        << Position(run).x << " " << Position(run).z;
    // Stopped on the edge of its reach of the zone, the player stays there and keeps preparing.
    Stick(run, 0, 0);
    // The position is compared over 20 frames to show that the player neither drifts nor is pushed
    // out, which would break off the preparation.
    const Engine::Vector3 stopped = Position(run);
    run.engine.RunFrames(20);
    EXPECT_LT(Engine::Vector3::Distance(Position(run), stopped), 0.1f);
    ASSERT_TRUE(world.GetStash<Combat::PreparationProgress>().Has(player)) << "still in the zone";
    const auto opened = [&] {
        const auto& lines = run.console.Lines();
        // Looks for the whole line, not a part of it, so the text must match the log exactly. It
        // is checked as absent before the player sits and as present afterwards.
        return std::find(lines.begin(), lines.end(), "Log: [LOG] Открыт тайл Tile_8 на локации LOC_1") != lines.end();
    };
    EXPECT_FALSE(opened());
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::OperatorInTurretFlag>().Has(player); }, 3 * 60))
        << "a second in the zone, then the jump";
    EXPECT_FALSE(world.GetEvent<Combat::TurretSeatEvent>().IsPublished());
    // The event is not yet published on the frame the flag appears, so one more frame is run.
    // Waiting longer before the check could miss it.
    run.engine.RunFrame();
    EXPECT_EQ(world.GetEvent<Combat::TurretSeatEvent>().Published().size(), 1u) << "published the frame after the jump began";
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::TurretHasOperator>().Has(turret); }, 60));
    EXPECT_TRUE(world.GetStash<Units::ControlledByPlayer>().Has(turret));
    EXPECT_FALSE(world.GetStash<Combat::TurretSeat>().Get(turret).jumpInZone->GetGameObject().ActiveSelf());
    // The seat meets the "turretUsage" condition holding the tile north of the camp.
    EXPECT_TRUE(RunUntil(run, opened, 120));
    run.engine.RunFrames(5);

    // The exit button shows; its tap puts the player out onto the landing point.
    Engine::Button* exit = nullptr;
    for (const Entity view : world.Filter().With<Combat::TurretOperatorView>().Build()) {
        // The button is taken from the view entity. If there were several views, the last one
        // would win, and with none the pointer stays null and the assert below stops the test.
        exit = world.GetStash<Combat::TurretOperatorView>().Get(view).exitTurretButton.Get();
    }
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->GetGameObject().ActiveSelf());
    exit->OnClick().Invoke();
    // The TurretOperator component stays on the player after the exit; it is its seat that becomes
    // null, so the seat is what the wait checks.
    ASSERT_TRUE(RunUntil(run, [&] { return world.GetStash<Combat::TurretOperator>().Get(player).seat.IsNull(); }, 120));
    EXPECT_FALSE(world.GetStash<Combat::TurretHasOperator>().Has(turret));
    EXPECT_FALSE(exit->GetGameObject().ActiveSelf());
    const Engine::Vector3 landing = world.GetStash<Combat::TurretSeat>().Get(turret).jumpOutZone->GetTransform().Position();
    EXPECT_LT(Engine::Vector3::Distance(Position(run), landing), 0.6f);
    // A null parent shows that the player hangs under no other object, the seat included, once it
    // is out.
    EXPECT_EQ(run.PlayerTransform()->Parent(), nullptr);
}

}  // namespace
}  // namespace Cobbleton
