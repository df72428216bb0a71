/*
 * Checks work with tools: which contacts the player works on, when a cycle starts, when it strikes
 * and what breaks it. Contacts are written into the player's collision component, and the perform
 * system picks targets from them and carries performTime01 from 0 to 1. A strike is an entity with
 * PerformAction, which the probe copies before the cleanup system destroys it. Tests pass the
 * frame length by hand, and progress per frame is that length times the tool's speed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/health/IsDeadFlag.h"
#include "items/components/ToolComponent.h"
#include "items/components/ToolStateComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/interaction/PerformSystems.h"
#include "units/wearables/WearableRequests.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/animations/AnimatorClipTimings.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Units {
namespace {

using Ecs::Common::Animations::AnimatorClipTimings;
using Items::ToolPerformType;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// Keeps what the perform system emitted in the frame (it runs right after it, as the container
// systems do).
class StrokeProbe final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override { filter_ = &World()->Filter().With<PerformAction>().Build(); }
    // Copies are added over the whole test and not cleared, so strokes.size() counts the hits
    // since SetUp, not those of the last frame.
    void OnUpdate(float) override {
        for (const Entity event : *filter_) {
            strokes.push_back(World()->GetStash<PerformAction>().Get(event));
        }
    }
    std::vector<PerformAction> strokes;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

class PerformTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = Testing::MakeWorld();
        settings->performDelay = 0.25f;
        auto group = world->CreateSystemsGroup();
        // The preparation runs ahead of the perform system, so a wait that ends in a frame lets
        // work start in that same frame.
        group->AddSystem(std::make_shared<PerformPreparationSystem>(settings));
        group->AddSystem(std::make_shared<PerformSystem>());
        group->AddSystem(probe);
        group->AddSystem(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>());
        world->AddSystemsGroup(0, group);
        // Runs before the player exists, so the group gets its first frame with nothing to work
        // on.
        Testing::RunFrame(*world);

        player = Placed({0, 0, 0});
        AnimatorClipTimings timings;
        // The last value is the hit moment on the 0 to 1 scale of performTime01; both kinds of
        // work strike halfway.
        timings.baseTimings["chop"] = {"chop", 1, 0.5f};
        timings.baseTimings["mine"] = {"mine", 1, 0.5f};
        world->GetStash<AnimatorClipTimings>().Set(player, std::move(timings));
        world->GetStash<PerformComponent>().Set(player, {});
        world->GetStash<CollisionUpdateFrame>().Set(player, CollisionUpdateFrame::Create());
        world->GetStash<CollisionDataReady>().Set(player, {});
        // Tools come last because Tool() adds them to the player's PerformComponent, which must
        // already be set. At speed 2 the pick's cycle takes half as long as the axe's.
        axe = Tool(ToolPerformType::Chop, 1);
        pick = Tool(ToolPerformType::Mine, 2);
    }
    void TearDown() override { world->Dispose(); }

    Entity Placed(Vector3 position) {
        const Entity entity = world->CreateEntity();
        GameObject& object = GameObject::Create("Object");
        object.GetTransform().SetPosition(position);
        world->GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
        return entity;
    }
    // The kind is stored twice, in ToolComponent and as the key in the player's PerformComponent.
    // A test that later replaces the ToolComponent leaves the key as it was.
    Entity Tool(ToolPerformType type, float speed) {
        const Entity tool = world->CreateEntity();
        world->GetStash<Items::ToolComponent>().Set(tool, {type, 1, speed});
        world->GetStash<Items::ToolStateComponent>().Set(tool, {"tool", 0, {}});
        world->GetStash<PerformComponent>().Get(player).AddTool(type, tool);
        return tool;
    }
    // A target needs IsActive to be accepted; a test removes it to get a contact that is passed
    // over.
    Entity Workable(ToolPerformType type, Vector3 position) {
        const Entity target = Placed(position);
        world->GetStash<InteractableComponent>().Set(target, {true, type, 0});
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(target, {});
        return target;
    }
    // Replaces the list inside the existing component. Nothing in this group takes the list or
    // CollisionDataReady away, so the contacts count as fresh in later frames until a test changes
    // them.
    void Contacts(std::vector<Entity> entities) {
        *world->GetStash<CollisionUpdateFrame>().Get(player).activeCollision = std::move(entities);
    }
    PerformComponent& Perform() { return world->GetStash<PerformComponent>().Get(player); }
    bool Performing() { return world->GetStash<IsPerformingFlag>().Has(player); }

    std::shared_ptr<PerformSystemSettings> settings = std::make_shared<PerformSystemSettings>();
    std::shared_ptr<StrokeProbe> probe = std::make_shared<StrokeProbe>();
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity player, axe, pick;
};

TEST_F(PerformTest, ANearerRockAmongTreesIsWorkedAloneWithThePick) {
    // The distances are 3, 1 and 2, and the rock is neither first nor last in the list, so the
    // choice can't come from the order. The nearest target decides the kind of work, and targets
    // of another kind are left out.
    const Entity farTree = Workable(ToolPerformType::Chop, {3, 0, 0});
    const Entity rock = Workable(ToolPerformType::Mine, {0, 0, 1});
    const Entity nearTree = Workable(ToolPerformType::Chop, {0, 2, 0});
    Contacts({farTree, rock, nearTree});
    Testing::RunFrame(*world, 0.1f);
    ASSERT_TRUE(Performing());
    EXPECT_EQ(Perform().tool, pick);
    EXPECT_EQ(Perform().performEntities.Get(), std::vector<Entity>{rock});
    EXPECT_EQ(world->GetStash<ShowWearableRequest>().Get(player).wearable, pick);

    // Speed 2: the hit moment 0.5 is reached after 0.25 s of progress.
    for (int i = 0; i < 3 && probe->strokes.empty(); ++i) {
        // The starting frame added no progress. From here each step adds 0.1 * 2 = 0.2, giving
        // 0.2, 0.4 and 0.6, so the hit at 0.5 falls on the third and last try.
        Testing::RunFrame(*world, 0.1f);
    }
    ASSERT_EQ(probe->strokes.size(), 1u);
    const PerformAction& stroke = probe->strokes[0];
    EXPECT_EQ(stroke.performer, player);
    EXPECT_EQ(stroke.tool, pick);
    EXPECT_TRUE(stroke.targets.Shares(Perform().performEntities));  // the list itself, not a copy
}

TEST_F(PerformTest, WorkWaitsForThePreparationAndForFreshContacts) {
    Contacts({Workable(ToolPerformType::Chop, {1, 0, 0})});
    // The wait starts from 0: 0.1 and 0.2 are short of the 0.25 delay, 0.3 is past it.
    world->GetStash<PerformPreparation>().Set(player, {0});
    Testing::RunFrame(*world, 0.1f);
    Testing::RunFrame(*world, 0.1f);
    EXPECT_FALSE(Performing());
    Testing::RunFrame(*world, 0.1f);  // 0.3 s: the preparation ends just before the perform system
    EXPECT_TRUE(Performing());

    // The player is made idle by hand while the contact stays in the list, so the missing
    // CollisionDataReady is what prevents a new start.
    Perform().performTime01 = 0;
    world->GetStash<IsPerformingFlag>().Remove(player);
    world->GetStash<CollisionDataReady>().Remove(player);
    Testing::RunFrame(*world, 0.1f);
    EXPECT_FALSE(Performing());
}

TEST_F(PerformTest, ACycleEndsAtOneAndAFrameCarryingItPastOneHasNoHit) {
    Contacts({Workable(ToolPerformType::Chop, {1, 0, 0})});
    Testing::RunFrame(*world, 0.1f);  // starts
    ASSERT_TRUE(Performing());
    // This step passes both the hit at 0.5 and the end at 1. The end wins: progress returns to 0
    // without a stroke, and no new cycle begins in the same frame although the contact is still
    // there.
    Testing::RunFrame(*world, 2.0f);  // 0 -> 2 in one step
    EXPECT_FALSE(Performing());
    EXPECT_FLOAT_EQ(Perform().performTime01, 0);
    EXPECT_TRUE(probe->strokes.empty());
}

TEST_F(PerformTest, ABlockBreaksACycleBeforeItsHitButNotAfter) {
    Contacts({Workable(ToolPerformType::Chop, {1, 0, 0})});
    Testing::RunFrame(*world, 0.1f);
    Testing::RunFrame(*world, 0.2f);  // 0.2
    // 0.2 is before the hit at 0.5, so the block cancels the cycle and drops its progress instead
    // of pausing it.
    world->GetStash<PerformBlockFlag>().Set(player, {});
    Testing::RunFrame(*world, 0.1f);
    EXPECT_FALSE(Performing());
    EXPECT_FLOAT_EQ(Perform().performTime01, 0);
    EXPECT_TRUE(probe->strokes.empty());

    world->GetStash<PerformBlockFlag>().Remove(player);
    // The new cycle begins at 0 and its starting frame adds nothing, so the next step of 0.6 lands
    // exactly on 0.6.
    Testing::RunFrame(*world, 0.1f);  // starts again
    Testing::RunFrame(*world, 0.6f);  // 0.6: the hit
    ASSERT_EQ(probe->strokes.size(), 1u);
    // The hit has been made, so the block no longer cancels the cycle: it goes on through 0.6 +
    // 0.2 = 0.8 and ends at 1.1.
    world->GetStash<PerformBlockFlag>().Set(player, {});
    Testing::RunFrame(*world, 0.2f);  // 0.8: runs on
    EXPECT_TRUE(Performing());
    Testing::RunFrame(*world, 0.3f);  // 1.1: the cycle is over
    EXPECT_FALSE(Performing());
    // Still one: progress stays past the hit moment for the rest of the cycle without striking
    // again.
    EXPECT_EQ(probe->strokes.size(), 1u);
}

TEST_F(PerformTest, ToolsThatCannotCycleStartNothingAndAreReportedOnce) {
    struct Case {
        const char* name;
        ToolPerformType type;
        float speed;
        bool withTiming;
        const char* reason;
    };
    // Each row spoils one thing and leaves the rest usable, so the logged reason can be tied to
    // it. The cast makes a kind for which the system has no work.
    const Case cases[] = {
        {"no speed", ToolPerformType::Chop, 0, true, "speed"},
        {"no timing", ToolPerformType::Chop, 1, false, "clip timing"},
        {"no kind", static_cast<ToolPerformType>(7), 1, true, "kind of work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created for each row, so lines logged by an earlier one are not counted again.
        Kestrel::Testing::LogCapture log;
        // Tool and timing are both written for every row, so nothing carries over: the entry
        // erased in the second row is back in the third.
        world->GetStash<Items::ToolComponent>().Set(axe, {c.type, 1, c.speed});
        auto& timings = world->GetStash<AnimatorClipTimings>().Get(player).baseTimings;
        if (c.withTiming) {
            timings["chop"] = {"chop", 1, 0.5f};
        } else {
            timings.erase("chop");
        }
        Contacts({Workable(ToolPerformType::Chop, {1, 0, 0})});
        // The target would do for a working tool, so the reason must come from the tool or its
        // timing. Three frames show that it is logged once and not per frame.
        for (int i = 0; i < 3; ++i) {
            Testing::RunFrame(*world, 0.1f);
        }
        EXPECT_FALSE(Performing());
        int lines = 0;
        for (const auto& entry : log.Entries()) {
            lines += entry.message.find(c.reason) != std::string::npos;
        }
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(PerformTest, DeadContactsAreLoggedAndInactiveOrDeadPerformersDoNothing) {
    Kestrel::Testing::LogCapture log;
    // Disposing the entity leaves a handle that refers to nothing, as when a contact is destroyed
    // after it was collected.
    const Entity gone = world->CreateEntity();
    world->DisposeEntity(gone);
    const Entity idle = Workable(ToolPerformType::Chop, {1, 0, 0});
    // Near and of the right kind, but without IsActive it is no target, so neither contact gives
    // the player any work.
    world->GetStash<Ecs::Common::Activation::IsActive>().Remove(idle);
    Contacts({gone, idle});
    Testing::RunFrame(*world, 0.1f);
    EXPECT_FALSE(Performing());
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "CollisionUpdateFrame содержит невалидную энтити. EntityId"));

    // This contact can be worked on, so here it is the player's IsDeadFlag that prevents the
    // start.
    Contacts({Workable(ToolPerformType::Chop, {1, 0, 0})});
    world->GetStash<Combat::IsDeadFlag>().Set(player, {});
    Testing::RunFrame(*world, 0.1f);
    EXPECT_FALSE(Performing());
}

}  // namespace
}  // namespace Cobbleton::Units
