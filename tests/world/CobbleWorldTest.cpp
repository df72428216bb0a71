/*
 * Pins down the order in which CobbleWorld runs, adds and removes groups of systems, and how it
 * reports readiness and finds the player's transform. Step objects append their name to a shared
 * event list when they wake, run or are disposed, and a test compares that list with the exact
 * sequence it expects. A pushed group waits until the next update to join, while removal disposes
 * its members during the call itself. Most tests therefore spend one frame on joining before they
 * check a normal one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldReadyFlag.h"
#include "world/common/TransformComponent.h"
#include "world/common/destroy/DestroyOnDisposeFlag.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"

namespace Cobbleton::Testing {
namespace {

using Ecs::SystemGroupIds;

// The switch has no default, so compilers that check enum switches can warn when an id is added
// without a name. The last return covers values outside the enumeration.
const char* Name(SystemGroupIds id) {
    switch (id) {
        case SystemGroupIds::GlobalPreStage:
            return "pre";
        case SystemGroupIds::Stage:
            return "stage";
        case SystemGroupIds::Ui:
            return "ui";
        case SystemGroupIds::GlobalPostStage:
            return "post";
    }
    return "?";
}

// A group with one member in each list, named "<group> <list>".
std::shared_ptr<Ecs::Systems::WorldSystemGroup> FullGroup(SystemGroupIds id, Events& events) {
    // Steps build their events on this name: the update step of the Ui group writes "ui update"
    // when it runs, "ui update awake" when it wakes and "ui update dispose" when it is removed.
    const std::string name = Name(id);
    return GroupBuilder(id)
        .Initializer(std::make_shared<UpdateStep>(events, name + " init"))
        .Update(std::make_shared<UpdateStep>(events, name + " update"))
        .Fixed(std::make_shared<FixedStep>(events, name + " fixed"))
        .Late(std::make_shared<LateStep>(events, name + " late"))
        .Cleanup(std::make_shared<CleanupStep>(events, name + " cleanup"))
        .Build();
}

class CobbleWorldTest : public ::testing::Test {
protected:
    Events events;  // first: the world's members still write to it while the world goes
    std::shared_ptr<World> world = MakeWorld();
    // Wraps the world declared above it, so the two must stay in this order.
    Ecs::CobbleWorld cobble{world};

    // Runs a frame and returns what it did.
    Events Frame() {
        // Drops what was written between frames, such as disposals, so the result holds this frame
        // alone. It also resets the list after the previous call moved its contents out.
        events.clear();
        RunFrame(*world);
        return std::move(events);
    }
};

TEST_F(CobbleWorldTest, GroupsRunInAscendingIdInEveryPhaseWhateverThePushOrder) {
    // Pushed in the order post, ui, pre, stage, which is neither the ascending nor the descending
    // order of the expected result.
    for (SystemGroupIds id : {SystemGroupIds::GlobalPostStage, SystemGroupIds::Ui,
                              SystemGroupIds::GlobalPreStage, SystemGroupIds::Stage}) {
        cobble.PushSystems(FullGroup(id, events));
    }
    // The groups join and wake in this frame; its events are not compared.
    Frame();

    // The phases run as fixed, update, late, cleanup, and the groups run in id order within each
    // phase. The "init" steps are missing although they are UpdateSteps, because a member listed
    // just as an initializer is woken but not updated.
    EXPECT_EQ(Frame(), (Events{"pre fixed", "stage fixed", "ui fixed", "post fixed",      //
                               "pre update", "stage update", "ui update", "post update",  //
                               "pre late", "stage late", "ui late", "post late",          //
                               "pre cleanup", "stage cleanup", "ui cleanup", "post cleanup"}));
}

TEST_F(CobbleWorldTest, AGroupPushedDuringAFrameFirstRunsInTheNextUpdateAfterItsMembersAwoke) {
    auto ui = FullGroup(SystemGroupIds::Ui, events);
    cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage)
                           .Late(std::make_shared<LateStep>(events, "stage late",
                                                            [&](World&) {
                                                                // Pushes ui once, in the second frame. In the first
                                                                // frame "stage late awake" comes before "stage
                                                                // late", so the size is 2. In the second, "stage
                                                                // late" stands alone. In the third, ui's own events
                                                                // come first and the size is well above 1, which
                                                                // keeps the group from being pushed twice.
                                                                if (events.size() == 1) {
                                                                    cobble.PushSystems(ui);
                                                                }
                                                            }))
                           .Build());
    Frame();

    // Pushed in the late phase: not run in that frame's cleanup.
    EXPECT_EQ(Frame(), (Events{"stage late"}));
    // Joins at the next update: every member wakes first (initializers, then the update, fixed, late
    // and cleanup lists), then the group runs; the fixed step before that update did not run it.
    EXPECT_EQ(Frame(), (Events{"ui init awake", "ui update awake", "ui fixed awake", "ui late awake",
                               "ui cleanup awake", "ui update", "stage late", "ui late", "ui cleanup"}));
}

TEST_F(CobbleWorldTest, AnInstanceListedSeveralTimesIsOneMember) {
    // As BindInterfacesTo lists a late system under IInitializer, ISystem and ILateSystem.
    auto late = std::make_shared<LateStep>(events, "late");
    // Both instances appear in several lists, and update is even listed twice in the same one. The
    // expected events show each waking, running and being disposed a single time, with late
    // running in the late phase even though it is also in the update list.
    auto update = std::make_shared<UpdateStep>(events, "update");
    auto group = GroupBuilder(SystemGroupIds::Stage)
                     .Initializer(late)
                     .Initializer(update)
                     .Update(update)
                     .Update(late)
                     .Late(late)
                     .Update(update)
                     .Build();
    cobble.PushSystems(group);
    EXPECT_EQ(Frame(), (Events{"update awake", "late awake", "update", "late"}));
    EXPECT_EQ(Frame(), (Events{"update", "late"}));
    events.clear();
    cobble.RemoveSystems(group);
    // No frame is needed for this: the disposals are written during RemoveSystems.
    EXPECT_EQ(events, (Events{"update dispose", "late dispose"}));
}

TEST_F(CobbleWorldTest, ASecondGroupOfAnIdIsRejected) {
    Kestrel::Testing::LogCapture log;
    // A duplicate id is caught at two different moments. While the first group still waits to
    // join, the push itself throws; once the first group runs, the push returns normally and the
    // conflict is logged in the next update.
    auto first = FullGroup(SystemGroupIds::Stage, events);
    cobble.PushSystems(first);

    // Still waiting to join: rejected at once, and not listed as loaded.
    EXPECT_THROW(cobble.PushSystems(FullGroup(SystemGroupIds::Stage, events)), Kestrel::ArgumentException);
    Frame();
    // Takes off the first group, after which nothing runs. Had the rejected group been listed as
    // loaded, this pop would have taken that one and left the first running.
    cobble.PopSystems();
    EXPECT_EQ(Frame(), Events{});

    // Already running: rejected (logged) when it would join; the running group goes on alone.
    cobble.PushSystems(first = FullGroup(SystemGroupIds::Stage, events));
    // Lets the new group join, so that the next push meets a running group instead of a waiting
    // one.
    Frame();
    cobble.PushSystems(
        GroupBuilder(SystemGroupIds::Stage).Update(std::make_shared<UpdateStep>(events, "second")).Build());
    // The step named "second" neither wakes nor runs.
    EXPECT_EQ(Frame(), (Events{"stage fixed", "stage update", "stage late", "stage cleanup"}));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Exception, "already running"));
}

TEST_F(CobbleWorldTest, RemovalDisposesEveryMemberAndLeavesTheOtherGroupsRunning) {
    cobble.PushSystems(FullGroup(SystemGroupIds::GlobalPreStage, events));
    auto stage = FullGroup(SystemGroupIds::Stage, events);
    auto ui = FullGroup(SystemGroupIds::Ui, events);
    cobble.PushSystems(stage);
    cobble.PushSystems(ui);
    Frame();

    events.clear();
    // Removed in the order ui, stage, and the events follow the calls, not the ids. Within a group
    // the members are disposed in the order initializers, update, fixed, late, cleanup.
    cobble.RemoveSystems(ui);
    cobble.RemoveSystems(stage);
    EXPECT_EQ(events, (Events{"ui init dispose", "ui update dispose", "ui fixed dispose", "ui late dispose",
                              "ui cleanup dispose", "stage init dispose", "stage update dispose",
                              "stage fixed dispose", "stage late dispose", "stage cleanup dispose"}));
    // Neither a group that is no longer loaded nor one never pushed is removed again.
    events.clear();
    cobble.RemoveSystems(stage);
    // This group shares its id with the removed one but is another object and was not pushed, so
    // the call must not dispose its members.
    cobble.RemoveSystems(FullGroup(SystemGroupIds::Stage, events));
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(Frame(), (Events{"pre fixed", "pre update", "pre late", "pre cleanup"}));

    // The next stage's groups take the freed ids.
    cobble.PushSystems(FullGroup(SystemGroupIds::Stage, events));
    Frame();
    EXPECT_EQ(Frame(), (Events{"pre fixed", "stage fixed", "pre update", "stage update", "pre late",
                               "stage late", "pre cleanup", "stage cleanup"}));

    // Pop takes the most recent push, down to none; then it does nothing.
    events.clear();
    // Two groups are loaded at this point, pre and the new stage. The first pop takes stage, the
    // second takes pre, and the third finds none.
    cobble.PopSystems();
    cobble.PopSystems();
    cobble.PopSystems();
    EXPECT_EQ(events.front(), "stage init dispose");
    EXPECT_EQ(events.back(), "pre cleanup dispose");
    EXPECT_EQ(Frame(), Events{});
}

// Readiness hangs on an entity that carries WorldReadyFlag. The stage group owns that entity's
// end: the DestroyOnDisposeSystem in it destroys flagged entities when the group is disposed.
TEST_F(CobbleWorldTest, TheWorldIsReadyFromTheReadiedStageUntilItsGroupIsRemoved) {
    auto stage = GroupBuilder(SystemGroupIds::Stage)
                     .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                     .Build();
    cobble.PushSystems(stage);
    Frame();
    EXPECT_FALSE(cobble.IsWorldReady());

    // As the stage loader readies a stage.
    const Entity ready = world->CreateEntity();
    world->GetStash<Ecs::WorldReadyFlag>().Add(ready);
    world->GetStash<Ecs::WorldReadyFrame>().Add(ready);
    // Ties the entity to the stage group. Without this flag it would survive the removal, and its
    // WorldReadyFlag with it.
    world->GetStash<Ecs::Common::Destroy::DestroyOnDisposeFlag>().Add(ready);
    Frame();
    EXPECT_TRUE(cobble.IsWorldReady());

    // Not ready from the removal on, before any commit of the next frame.
    cobble.RemoveSystems(stage);
    // The entity is gone as soon as RemoveSystems returns, before a frame has run.
    EXPECT_FALSE(ready.IsAlive());
    EXPECT_FALSE(cobble.IsWorldReady());
    Frame();
    EXPECT_FALSE(cobble.IsWorldReady());

    // The same through PopSystems.
    cobble.PushSystems(stage =
                           GroupBuilder(SystemGroupIds::Stage)
                               .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                               .Build());
    Frame();
    const Entity again = world->CreateEntity();
    world->GetStash<Ecs::WorldReadyFlag>().Add(again);
    world->GetStash<Ecs::Common::Destroy::DestroyOnDisposeFlag>().Add(again);
    // A commit without a frame is enough for the new flag to count. WorldReadyFrame is left out
    // this time, so readiness rests on WorldReadyFlag alone.
    world->Commit();
    EXPECT_TRUE(cobble.IsWorldReady());
    cobble.PopSystems();
    EXPECT_FALSE(cobble.IsWorldReady());
}

TEST(CobbleWorldPlayerTest, ThePlayerTransformIsTheFirstMatchInFilterOrder) {
    Kestrel::Testing::EngineHarness engine;
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    auto& transforms = world->GetStash<Ecs::Common::TransformComponent>();
    auto& players = world->GetStash<Units::ControlledByPlayer>();
    // With no matching entity the result is an empty reference, not a failure.
    EXPECT_FALSE(cobble.GetPlayerTransform());

    auto& notPlayer = Kestrel::Engine::GameObject::Create("not player");
    // One entity has just a transform and the next just the player mark. Neither matches, because
    // both components have to be on the same entity.
    transforms.Set(world->CreateEntity(), {&notPlayer.GetTransform()});
    players.Add(world->CreateEntity());  // a player without a transform
    world->Commit();
    EXPECT_FALSE(cobble.GetPlayerTransform());

    auto& first = Kestrel::Engine::GameObject::Create("first");
    auto& second = Kestrel::Engine::GameObject::Create("second");
    const Entity a = world->CreateEntity();
    const Entity b = world->CreateEntity();
    // Entity b gets its components before a, yet a is expected. The order follows the entities, of
    // which a was created first, and not the order in which components were added.
    transforms.Set(b, {&second.GetTransform()});
    players.Add(b);
    transforms.Set(a, {&first.GetTransform()});
    players.Add(a);
    world->Commit();
    EXPECT_EQ(cobble.GetPlayerTransform().Get(), &first.GetTransform());

    // Once a is gone the next match takes its place, so the result is looked up anew and not
    // remembered from the earlier call.
    world->DisposeEntity(a);
    world->Commit();
    EXPECT_EQ(cobble.GetPlayerTransform().Get(), &second.GetTransform());
}

}  // namespace
}  // namespace Cobbleton::Testing
