/*
 * Drives a world through whole frames to check its two message channels and its component views.
 * Events queued with NextFrame become readable in the following frame, requests wait until Consume
 * takes them or the end of a frame drops them, and an aspect supplies both filter terms and access
 * to the stashes behind them. The event tests share a fixture whose systems write what they read,
 * with the frame number, into one list, so comparing that list checks delivery, order and expiry
 * together.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EcsTestSupport.h"
#include "platform/ecs/Aspect.h"
#include "platform/ecs/World.h"
#include "platform/ecs/WorldEvent.h"

namespace Kestrel::Ecs {
namespace {

using Testing::MakeSystem;
using Testing::RunFrame;

struct Feedback {
    int id = 0;
};

// Publishes and reads events from systems of given phases, frame by frame.
class WorldEventTest : public ::testing::Test {
protected:
    World world;
    std::vector<std::string> reads;
    int frame = 0;

    void AddReader(SystemPhase phase, const std::string& name, std::shared_ptr<SystemsGroup>& group) {
        // The system runs long after this call returns, so the name is captured by copy; a
        // reference could point at a temporary string already destroyed.
        group->AddSystem(MakeSystem(phase, [this, name](float) {
            for (const auto& event : world.GetEvent<Feedback>()) {
                reads.push_back(std::to_string(frame) + " " + name + " " + std::to_string(event.id));
            }
        }));
    }
};

TEST_F(WorldEventTest, EventsOfAFrameAreReadThroughoutTheNextFrameInPublishOrder) {
    auto group = world.CreateSystemsGroup();
    AddReader(SystemPhase::Fixed, "fixed", group);
    AddReader(SystemPhase::Update, "update", group);
    AddReader(SystemPhase::Cleanup, "cleanup", group);
    group->AddSystem(MakeSystem(SystemPhase::Late, [this](float) {
        if (frame == 1) {
            world.GetEvent<Feedback>().NextFrame(Feedback{1});
            world.GetEvent<Feedback>().NextFrame(Feedback{2});
        }
    }));
    world.AddSystemsGroup(1, group);
    for (frame = 1; frame <= 3; ++frame) {
        RunFrame(world, 1);
        if (frame == 2) {
            world.GetEvent<Feedback>().NextFrame(Feedback{3});  // after the cleanup: still "next frame"
        }
    }
    // The cleanup reader runs after the publisher in frame 1 yet logs nothing for it. Events 1 and
    // 2 fill frame 2 only, and event 3, queued between frames, fills frame 3 only.
    EXPECT_EQ(reads,
              std::vector<std::string>({"2 fixed 1", "2 fixed 2", "2 update 1", "2 update 2", "2 cleanup 1",
                                        "2 cleanup 2", "3 fixed 3", "3 update 3", "3 cleanup 3"}));
    RunFrame(world);
    EXPECT_FALSE(world.GetEvent<Feedback>().IsPublished());
}

TEST_F(WorldEventTest, SubscribersGetEachFramesBatchBeforeItsSystems) {
    std::vector<std::vector<int>> batches;
    auto subscription = world.GetEvent<Feedback>().Subscribe([&](std::span<const Feedback> events) {
        std::vector<int> ids;
        for (const auto& event : events) {
            ids.push_back(event.id);
        }
        batches.push_back(ids);
    });
    auto group = world.CreateSystemsGroup();
    // The -1 marks where the system ran, so the list also shows whether a batch came before or
    // after it.
    group->AddSystem(MakeSystem(SystemPhase::Update, [&](float) { batches.push_back({-1}); }));
    world.AddSystemsGroup(1, group);
    world.GetEvent<Feedback>().NextFrame(Feedback{7});
    world.GetEvent<Feedback>().NextFrame(Feedback{8});
    RunFrame(world);
    RunFrame(world);  // nothing published: no call
    EXPECT_EQ(batches, std::vector<std::vector<int>>({{7, 8}, {-1}, {-1}}));

    subscription->Dispose();
    world.GetEvent<Feedback>().NextFrame(Feedback{9});
    RunFrame(world);
    // Event 9 reaches no callback once the subscription is disposed, but the system still adds its
    // marker: 3 + 1 = 4.
    EXPECT_EQ(batches.size(), 4u);
}

TEST(WorldEventSubscriptionTest, DisposingAfterTheWorldIsGoneIsSafe) {
    std::shared_ptr<IDisposable> subscription;
    {
        World world;
        subscription = world.GetEvent<Feedback>().Subscribe([](std::span<const Feedback>) {});
    }
    // The world ended with the inner scope while the subscription was still held, so this call
    // must not rely on the channel it came from.
    subscription->Dispose();
}

struct PinRequest {
    int owner = 0;
};

TEST(WorldRequestTest, RequestsAreConsumedInOrderOrLapseAtTheEndOfTheirFrame) {
    World world;
    auto& requests = world.GetRequest<PinRequest>();
    std::vector<int> served;
    auto serve = [&] { requests.Consume([&](PinRequest& request) { served.push_back(request.owner); }); };

    requests.Publish(PinRequest{1});
    requests.Publish(PinRequest{2});
    serve();
    // The first call emptied the queue, so this one adds nothing; otherwise the list would read 1,
    // 2, 1, 2.
    serve();
    EXPECT_EQ(served, std::vector<int>({1, 2}));

    requests.Publish(PinRequest{3});                           // unserved: gone after this frame
    requests.Publish(PinRequest{4}, /*allowNextFrame=*/true);  // kept for one more frame
    RunFrame(world);
    EXPECT_EQ(requests.Count(), 1u);
    RunFrame(world);
    EXPECT_TRUE(requests.IsEmpty());

    requests.Publish(PinRequest{5});
    requests.Publish(PinRequest{6});
    requests.Drain();
    EXPECT_TRUE(requests.IsEmpty());

    // A request published while serving waits for the next Consume.
    served.clear();
    requests.Publish(PinRequest{7});
    // If request 8 were served by this same Consume, the callback would publish another 8 each
    // time and the call would never end.
    requests.Consume([&](PinRequest& request) {
        served.push_back(request.owner);
        requests.Publish(PinRequest{8});
    });
    serve();
    EXPECT_EQ(served, std::vector<int>({7, 8}));
}

struct Speed {
    float value = 1;
};
struct Agent {
    float destination = 0;
};

// A view over an agent's speed and destination.
struct MovementAspect : Aspect {
    Stash<Speed>* speeds = nullptr;
    Stash<Agent>* agents = nullptr;
    // Requires both components, so each entity listed by a filter extended with this aspect has
    // what the accessors below read.
    static void Extend(FilterBuilder& builder) { builder.With<Speed>().With<Agent>(); }
    void OnGetAspectFactory(World& world) {
        speeds = &world.GetStash<Speed>();
        agents = &world.GetStash<Agent>();
        ++*factoriesMade;
    }
    // Returns a reference into the stash, so writing through a view changes the component itself,
    // even though the view is held by value.
    float& SpeedValue() { return speeds->Get(entity).value; }
    bool Arrived() { return agents->Get(entity).destination <= 0; }

    static inline int made = 0;
    int* factoriesMade = &made;
};

TEST(AspectTest, FactoriesArePerWorldAndExtendFilters) {
    // The counter is static and outlives a single test run, so it is reset before counting.
    MovementAspect::made = 0;
    World world;
    const Entity agent = world.CreateEntity();
    world.GetStash<Speed>().Add(agent, Speed{3});
    world.GetStash<Agent>().Add(agent, Agent{5});
    // Holds Speed alone, so a filter that took only half of the aspect's terms would list it.
    world.GetStash<Speed>().Add(world.CreateEntity());  // not an agent

    auto& factory = world.GetAspectFactory<MovementAspect>();
    EXPECT_EQ(&factory, &world.GetAspectFactory<MovementAspect>());
    Filter& agents = world.Filter().Extend<MovementAspect>().Build();
    world.Commit();
    std::vector<Entity> members;
    for (Entity entity : agents) {
        members.push_back(entity);
        MovementAspect view = factory.Get(entity);
        EXPECT_EQ(view.entity, agent);
        view.SpeedValue() *= 2;
        EXPECT_FALSE(view.Arrived());
    }
    EXPECT_EQ(members, std::vector<Entity>({agent}));
    EXPECT_EQ(world.GetStash<Speed>().Get(agent).value, 6);

    World other;
    other.GetAspectFactory<MovementAspect>();
    // The first world asked for its factory twice but counts once; the second world adds one more,
    // giving 2.
    EXPECT_EQ(MovementAspect::made, 2);
}

}  // namespace
}  // namespace Kestrel::Ecs
