/*
 * Runs ECS worlds through whole frames or single phases and compares the strings their systems log
 * with an exact expected sequence. A group is created by its world, filled while still asleep,
 * then handed over under an order number; it waits there until an Update wakes its members and
 * lets it run. Most tests therefore run one frame to let groups join, clear the log and check what
 * follows. The later tests leave the fixture and cover plugins, disposal, the default world and
 * worlds hooked to an engine frame loop, where the order in which objects end matters.
 */
#include "platform/ecs/SystemsGroup.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EcsTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "support/FrameHarness.h"

namespace Kestrel::Ecs {
namespace {

using Testing::LambdaSystem;
using Testing::MakeSystem;
using Testing::RunFrame;
using Testing::ScopedLog;

struct Request {};
struct Seen {};

// Supplies the phase part of the expected strings, so a change of wording here breaks the literals
// in the tests. The return after the switch covers a value outside the four enumerators.
const char* PhaseName(SystemPhase phase) {
    switch (phase) {
        case SystemPhase::Update:
            return "update";
        case SystemPhase::Fixed:
            return "fixed";
        case SystemPhase::Late:
            return "late";
        case SystemPhase::Cleanup:
            return "cleanup";
    }
    return "?";
}

class SystemsGroupTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;  // outlives the world, whose end disposes the systems
    World world;

    // A group with one system per phase, each writing "<name>:<phase>".
    std::shared_ptr<SystemsGroup> PhaseGroup(const std::string& name) {
        auto group = world.CreateSystemsGroup();
        for (SystemPhase phase :
             {SystemPhase::Update, SystemPhase::Fixed, SystemPhase::Late, SystemPhase::Cleanup}) {
            // Name and phase are copied into the lambda because it runs long after this loop and
            // the caller's string have ended.
            group->AddSystem(MakeSystem(
                phase, [this, name, phase](float) { calls.push_back(name + ":" + PhaseName(phase)); }));
        }
        return group;
    }

    // A system that records its lifecycle as "<name>.<step>".
    std::shared_ptr<LambdaSystem> Recording(const std::string& name,
                                            SystemPhase phase = SystemPhase::Update) {
        auto system = std::make_shared<LambdaSystem>(phase);
        // The system is captured as a raw pointer: a shared_ptr to it inside its own callback
        // would be a cycle that keeps it alive for good. The suffix " without world" makes a
        // test's comparison fail if a system is woken before its world is set.
        system->onAwake = [this, name, system = system.get()] {
            calls.push_back(name + ".awake" + (system->World() == &world ? "" : " without world"));
        };
        system->onUpdate = [this, name](float) { calls.push_back(name + ".update"); };
        system->onDispose = [this, name] { calls.push_back(name + ".dispose"); };
        return system;
    }
};

// Orders are pushed as 3, 1, 0, 2 and must run as 0, 1, 2, 3. The plugin group has no order number
// and runs after order 3, although it was added before the ui group.
TEST_F(SystemsGroupTest, GroupsRunInAscendingOrderInEveryPhaseWhateverThePushOrder) {
    world.AddSystemsGroup(3, PhaseGroup("post"));
    world.AddSystemsGroup(1, PhaseGroup("stage"));
    world.AddSystemsGroup(0, PhaseGroup("pre"));
    auto plugin = PhaseGroup("plugin");
    world.AddPluginSystemsGroup(plugin);
    world.AddSystemsGroup(2, PhaseGroup("ui"));
    RunFrame(world);  // joins at this update: the fixed steps come before it
    // Drops what the groups logged in the frame in which they joined, so the list below describes
    // one complete frame.
    calls.clear();
    // The argument asks for one fixed step, which gives the fixed row at the head of the list.
    // Frames run without it log no fixed entries in these tests.
    RunFrame(world, 1);
    const std::vector<std::string> expected = {
        "pre:fixed",   "stage:fixed",   "ui:fixed",   "post:fixed",   "plugin:fixed",
        "pre:update",  "stage:update",  "ui:update",  "post:update",  "plugin:update",
        "pre:late",    "stage:late",    "ui:late",    "post:late",    "plugin:late",
        "pre:cleanup", "stage:cleanup", "ui:cleanup", "post:cleanup", "plugin:cleanup",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(SystemsGroupTest, APendingGroupJoinsAtTheNextUpdateAfterItsMembersAwake) {
    auto group = world.CreateSystemsGroup();
    auto initializer = std::make_shared<LambdaSystem>();
    initializer->onAwake = [this] { calls.push_back("init.awake"); };
    group->AddInitializer(initializer);
    group->AddSystem(Recording("late", SystemPhase::Late));
    group->AddSystem(Recording("update"));
    group->AddSystem(Recording("fixed", SystemPhase::Fixed));

    // Pushed from a late system: nothing of it runs in this frame.
    auto pusher = world.CreateSystemsGroup();
    // The pusher runs in both late phases of this test. The condition lets it push once:
    // afterwards the log holds "pushed", and by the second late phase the group is awake.
    pusher->AddSystem(MakeSystem(SystemPhase::Late, [&](float) {
        if (!group->IsAwake() && calls.empty()) {
            world.AddSystemsGroup(5, group);
            calls.push_back("pushed");
        }
    }));
    world.AddSystemsGroup(0, pusher);
    RunFrame(world);
    world.FixedUpdate(0.02f);  // the next frame's fixed step still comes before the join
    world.Update(0.016f);
    world.LateUpdate(0.016f);
    // The initializer wakes first, then the systems in the order they were added, whatever their
    // phase: late, update, fixed. There is no "fixed.update", since the fixed step ran while the
    // group was still pending.
    EXPECT_EQ(calls, std::vector<std::string>({"pushed", "init.awake", "late.awake", "update.awake",
                                               "fixed.awake", "update.update", "late.update"}));
    // Membership is closed once a group is awake; a late addition throws instead of being woken on
    // its own.
    EXPECT_THROW(group->AddSystem(Recording("tooLate")), InvalidOperationException);
}

// An order can be taken in two ways, and each is refused differently: by a group still pending,
// which throws at the call, or by a running one, which is noticed at the join.
TEST_F(SystemsGroupTest, ASecondGroupOfAnOrderIsRejected) {
    ScopedLog log;
    world.AddSystemsGroup(1, PhaseGroup("first"));
    EXPECT_THROW(world.AddSystemsGroup(1, PhaseGroup("waiting")), ArgumentException);
    RunFrame(world);

    // One whose order is already running is refused when it would join: logged, never woken.
    auto second = world.CreateSystemsGroup();
    second->AddSystem(Recording("second"));
    // This call does not throw, because the first group has already left the pending list and now
    // runs under order 1. The refusal comes with the next update.
    world.AddSystemsGroup(1, second);
    calls.clear();
    RunFrame(world);
    EXPECT_EQ(calls, std::vector<std::string>({"first:update", "first:late", "first:cleanup"}));
    EXPECT_FALSE(second->IsAwake());
    EXPECT_EQ(log.recorder->Count(Engine::LogType::Exception), 1u);
    RunFrame(world);
    // The count stays at 1 after another frame: a refused group is dropped, not tried again at
    // each update.
    EXPECT_EQ(log.recorder->Count(Engine::LogType::Exception), 1u);
}

TEST_F(SystemsGroupTest, RemovalDisposesEveryMemberOfARunningOrPendingGroup) {
    auto running = world.CreateSystemsGroup();
    auto initializer = std::make_shared<LambdaSystem>();
    initializer->onDispose = [this] { calls.push_back("init.dispose"); };
    running->AddInitializer(initializer);
    running->AddSystem(Recording("a"));
    running->AddSystem(Recording("b", SystemPhase::Cleanup));
    world.AddSystemsGroup(1, running);
    RunFrame(world);
    calls.clear();

    world.RemoveSystemsGroup(*running);
    // Initializers are disposed before systems, and systems in the order they were added, here
    // across two phases. All of it has happened by the time the removal call returns.
    EXPECT_EQ(calls, std::vector<std::string>({"init.dispose", "a.dispose", "b.dispose"}));
    world.RemoveSystemsGroup(*running);  // no longer there: nothing happens
    RunFrame(world);
    EXPECT_EQ(calls.size(), 3u);

    auto pending = world.CreateSystemsGroup();
    pending->AddSystem(Recording("p"));
    world.AddSystemsGroup(1, pending);  // the order is free again
    calls.clear();
    // The group has not joined yet, so "p" is disposed without ever having been woken, and the log
    // holds no "p.awake".
    world.RemoveSystemsGroup(*pending);
    RunFrame(world);
    EXPECT_EQ(calls, std::vector<std::string>({"p.dispose"}));
}

// Removal takes effect inside the running phase. The system after the remover is disposed on the
// spot and gets no update, while the group of order 2 carries on with the same frame.
TEST_F(SystemsGroupTest, AGroupRemovedByItsOwnSystemStopsAtOnce) {
    auto stage = world.CreateSystemsGroup();
    stage->AddSystem(MakeSystem(SystemPhase::Update, [&](float) {
        calls.push_back("remover");
        // The group is removed while one of its own systems is still on the call stack. The local
        // pointer "stage" keeps the group alive during that call.
        world.RemoveSystemsGroup(*stage);
    }));
    stage->AddSystem(Recording("afterRemover"));
    world.AddSystemsGroup(1, stage);
    world.AddSystemsGroup(2, PhaseGroup("ui"));
    RunFrame(world);
    EXPECT_EQ(calls, std::vector<std::string>({"afterRemover.awake", "remover", "afterRemover.dispose",
                                               "ui:update", "ui:late", "ui:cleanup"}));
    // The order can be taken again.
    world.AddSystemsGroup(1, PhaseGroup("next"));
    calls.clear();
    RunFrame(world);
    // The new group takes the freed order 1 and so runs before "ui" in all three phases, although
    // it was added later.
    EXPECT_EQ(calls, std::vector<std::string>(
                         {"next:update", "ui:update", "next:late", "ui:late", "next:cleanup", "ui:cleanup"}));
}

// Filters see changes at a commit, and one follows each system. The counts 0, 1, 0 trace it: the
// first system adds a request but does not see it yet, the second sees it and removes it, the
// third finds none.
TEST_F(SystemsGroupTest, TheWorldCommitsAfterEverySystem) {
    auto& requests = world.GetStash<Request>();
    auto& seen = world.GetStash<Seen>();
    Filter& filter = world.Filter().With<Request>().Build();
    std::vector<std::size_t> counts;
    auto group = world.CreateSystemsGroup();
    group->AddSystem(MakeSystem(SystemPhase::Update, [&](float) {
        requests.Add(world.CreateEntity());
        counts.push_back(filter.Count());  // not yet: this system has not returned
    }));
    group->AddSystem(MakeSystem(SystemPhase::Update, [&](float) {
        counts.push_back(filter.Count());
        // The loop removes the very component the filter selects by. The change waits for the
        // commit after this system, as the first count of 0 shows for additions.
        for (Entity entity : filter) {
            seen.Add(entity);
            requests.Remove(entity);
        }
    }));
    group->AddSystem(MakeSystem(SystemPhase::Update, [&](float) { counts.push_back(filter.Count()); }));
    world.AddSystemsGroup(1, group);
    // One update is enough, and a second would add another request and three more counts.
    world.Update(0.016f);
    EXPECT_EQ(counts, std::vector<std::size_t>({0, 1, 0}));
    EXPECT_EQ(seen.Count(), 1u);
}

TEST_F(SystemsGroupTest, ChangesMadeOutsideSystemsAreCommittedWhenAPhaseStarts) {
    auto& requests = world.GetStash<Request>();
    Filter& filter = world.Filter().With<Request>().Build();
    std::size_t count = 0;
    auto group = world.CreateSystemsGroup();
    group->AddSystem(MakeSystem(SystemPhase::Late, [&](float) { count = filter.Count(); }));
    world.AddSystemsGroup(1, group);
    // Lets the group join before the entity exists. Without this update the late system would not
    // be awake at LateUpdate and the count would stay 0.
    world.Update(0.016f);
    requests.Add(world.CreateEntity());  // say from a button callback between phases
    world.LateUpdate(0.016f);
    EXPECT_EQ(count, 1u);
}

TEST_F(SystemsGroupTest, AFailingSystemIsLoggedAndThePhaseGoesOn) {
    ScopedLog log;
    auto group = world.CreateSystemsGroup();
    auto failingAwake = Recording("failingAwake");
    // Replaces the callback set by Recording, so "failingAwake.awake" is not logged. The system
    // still gets its update afterwards: a failed awake does not switch it off.
    failingAwake->onAwake = [] { throw InvalidOperationException("awake failed"); };
    group->AddSystem(failingAwake);
    group->AddSystem(
        MakeSystem(SystemPhase::Update, [](float) { throw InvalidOperationException("update failed"); }));
    group->AddSystem(Recording("next"));
    world.AddSystemsGroup(1, group);
    world.Update(0.016f);
    EXPECT_EQ(calls, std::vector<std::string>({"next.awake", "failingAwake.update", "next.update"}));
    // An ASSERT, because the next lines index two entries and must not run with fewer.
    ASSERT_EQ(log.recorder->Count(Engine::LogType::Exception), 2u);
    EXPECT_NE(log.recorder->entries[0].message.find("awake failed"), std::string::npos);
    EXPECT_NE(log.recorder->entries[1].message.find("update failed"), std::string::npos);
}

TEST_F(SystemsGroupTest, DisabledSystemsAwakeAndDisposeButNeverRun) {
    auto group = world.CreateSystemsGroup();
    // The second argument adds the system disabled. It still takes part in waking and disposal, so
    // what it sets up in awake is matched by its dispose.
    group->AddSystem(Recording("off"), false);
    world.AddSystemsGroup(1, group);
    RunFrame(world);
    world.RemoveSystemsGroup(*group);
    EXPECT_EQ(calls, std::vector<std::string>({"off.awake", "off.dispose"}));
}

// A plugin that logs its own start and end and adds one cleanup system to each world it is given.
// That system's lambda holds the plugin's address, so the plugin has to live as long as the system
// can run.
class RecordingPlugin final : public IWorldPlugin {
public:
    explicit RecordingPlugin(std::vector<std::string>& calls) : calls_(calls) {}
    void Initialize(World& world) override {
        calls_.push_back("initialize " + world.Name());
        auto group = world.CreateSystemsGroup();
        group->AddSystem(
            MakeSystem(SystemPhase::Cleanup, [this](float) { calls_.push_back("plugin:cleanup"); }));
        world.AddPluginSystemsGroup(group);
    }
    void Deinitialize(World& world) override { calls_.push_back("deinitialize " + world.Name()); }

private:
    // A reference to the test's vector, which therefore has to be declared before the plugin and
    // outlive it.
    std::vector<std::string>& calls_;
};

// A plugin reaches the worlds created while it is registered: "before" came too early and "later"
// too late, so neither logs anything. In "after" the game's group of order 3 runs before the
// plugin's, although Initialize added the plugin's group first.
TEST(WorldPluginTest, PluginsExtendTheWorldsCreatedAfterThem) {
    std::vector<std::string> calls;
    World before("before");
    auto plugin = std::make_shared<RecordingPlugin>(calls);
    World::AddPlugin(plugin);
    {
        World after("after");
        auto group = after.CreateSystemsGroup();
        group->AddSystem(MakeSystem(SystemPhase::Cleanup, [&](float) { calls.push_back("game:cleanup"); }));
        after.AddSystemsGroup(3, group);
        RunFrame(after);
        RunFrame(before);
    }
    // The plugin list is static and shared by the tests of this process; a plugin left in it would
    // also extend the worlds of later tests.
    World::RemovePlugin(plugin.get());
    World later("later");
    RunFrame(later);
    EXPECT_EQ(calls, std::vector<std::string>(
                         {"initialize after", "game:cleanup", "plugin:cleanup", "deinitialize after"}));
}

TEST(WorldTest, DisposalEndsGroupsThenPluginsThenEntities) {
    std::vector<std::string> calls;
    // The log pointer starts as null and Dispose dereferences it, so the component is added below
    // with the pointer already set.
    struct Resource {
        std::vector<std::string>* calls = nullptr;
        void Dispose() { calls->push_back("component"); }
    };
    auto plugin = std::make_shared<RecordingPlugin>(calls);
    World::AddPlugin(plugin);
    auto world = std::make_unique<World>("w");
    // Unregistering stops the plugin for new worlds only. This one has already been initialized
    // with it and still calls Deinitialize at its end, as the expected list shows.
    World::RemovePlugin(plugin.get());
    auto& resources = world->GetStash<Resource>();
    resources.MakeDisposing();
    const Entity entity = world->CreateEntity();
    resources.Add(entity, Resource{&calls});
    auto group = world->CreateSystemsGroup();
    auto system = std::make_shared<LambdaSystem>();
    // Records whether entities still exist when systems are disposed. They must, since a system
    // may want to use its entities one last time.
    system->onDispose = [&] { calls.push_back(entity.IsAlive() ? "system (entity alive)" : "system"); };
    group->AddSystem(system);
    world->AddSystemsGroup(1, group);
    RunFrame(*world);
    calls.clear();

    world->Dispose();
    EXPECT_EQ(calls, std::vector<std::string>({"system (entity alive)", "deinitialize w", "component"}));
    EXPECT_TRUE(world->IsDisposed());
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_THROW(world->CreateEntity(), InvalidOperationException);
    RunFrame(*world);  // a disposed world runs nothing
    world->Dispose();
    // Neither the frame nor the second Dispose adds to the three entries, so disposing twice has
    // no further effect.
    EXPECT_EQ(calls.size(), 3u);
}

TEST(WorldTest, ASystemMayDisposeItsWorld) {
    auto world = std::make_unique<World>();
    std::vector<std::string> calls;
    auto group = world->CreateSystemsGroup();
    // Disposes the world but does not destroy the object: its Update is still on the call stack
    // and has to return through it.
    group->AddSystem(MakeSystem(SystemPhase::Update, [&](float) { world->Dispose(); }));
    group->AddSystem(MakeSystem(SystemPhase::Update, [&](float) { calls.push_back("after"); }));
    world->AddSystemsGroup(1, group);
    auto ui = world->CreateSystemsGroup();
    ui->AddSystem(MakeSystem(SystemPhase::Update, [&](float) { calls.push_back("ui"); }));
    world->AddSystemsGroup(2, ui);
    RunFrame(*world);
    EXPECT_TRUE(world->IsDisposed());
    // Disposal stops the rest of the running phase, both the next system of the same group and the
    // whole group of order 2.
    EXPECT_TRUE(calls.empty());
}

TEST(WorldTest, TheDefaultWorldIsTheFirstCreatedWhileThereWasNone) {
    // A world left over from an earlier test would already hold the default place and make the
    // checks below meaningless, so the test stops here in that case.
    ASSERT_EQ(World::Default(), nullptr);
    auto first = std::make_unique<World>();
    World second;
    EXPECT_EQ(World::Default(), first.get());
    first->Dispose();
    // The place is emptied by Dispose, before the object is destroyed, and is not passed on to
    // "second", which still exists. The next world created takes it.
    EXPECT_EQ(World::Default(), nullptr);
    World third;
    EXPECT_EQ(World::Default(), &third);
}

TEST(WorldEngineHookTest, ADrivenWorldRunsItsPhasesFromTheFrameLoop) {
    // Frames of 0.04 s with a fixed step of 0.02 s give two fixed steps per frame, hence "fixed
    // 20" twice before "update 40".
    Kestrel::Testing::FrameHarness harness(0.04f);
    harness.Time().SetFixedDeltaTime(0.02f);
    World world;
    std::vector<std::string> calls;
    auto group = world.CreateSystemsGroup();
    for (SystemPhase phase :
         {SystemPhase::Update, SystemPhase::Fixed, SystemPhase::Late, SystemPhase::Cleanup}) {
        // Logs the delta in whole milliseconds. Adding 0.5 before the cast rounds: a product of
        // 19.9999 would otherwise be cut to 19.
        group->AddSystem(MakeSystem(phase, [&calls, phase](float deltaTime) {
            calls.push_back(std::string(PhaseName(phase)) + " " +
                            std::to_string(static_cast<int>(deltaTime * 1000 + 0.5f)));
        }));
    }
    world.AddSystemsGroup(1, group);
    world.SetDrivenByEngine(true);
    harness.RunFrame();  // joins at this frame's update
    calls.clear();
    harness.RunFrame();
    EXPECT_EQ(calls,
              std::vector<std::string>({"fixed 20", "fixed 20", "update 40", "late 40", "cleanup 40"}));

    world.SetDrivenByEngine(false);
    calls.clear();
    harness.RunFrame();
    EXPECT_TRUE(calls.empty());
}

// Worlds driven by a loop that goes first: unhooking them afterwards, by hand or by their own end,
// must not reach the freed loop.
TEST(WorldEngineHookTest, DrivenWorldsOutlivingTheirLoopEndSafely) {
    auto loop = std::make_unique<Engine::FrameLoop>();
    auto unhooked = std::make_unique<World>();
    auto disposed = std::make_unique<World>();
    int updates = 0;
    auto group = unhooked->CreateSystemsGroup();
    group->AddSystem(MakeSystem(SystemPhase::Update, [&updates](float) { ++updates; }));
    unhooked->AddSystemsGroup(1, group);
    unhooked->SetDrivenByEngine(true);
    // This world has no groups; it is here for its hooks, which it must give up through Dispose
    // and the destructor, while the other world gives them up through SetDrivenByEngine.
    disposed->SetDrivenByEngine(true);
    loop->RunFrame(0.02f);
    ASSERT_EQ(updates, 1);
    // The loop ends while both worlds are still hooked to it, which is the order of ends this test
    // is about.
    loop.reset();
    unhooked->SetDrivenByEngine(false);
    disposed->Dispose();
    disposed.reset();
    // Still usable by hand.
    unhooked->Update(0.02f);
    EXPECT_EQ(updates, 2);
    unhooked.reset();
}

}  // namespace
}  // namespace Kestrel::Ecs
