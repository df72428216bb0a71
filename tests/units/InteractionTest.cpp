/*
 * Runs the interaction systems frame by frame on one unit and one chest, and checks how an
 * interaction starts, approaches, works and ends. A test puts an InteractStartFlag on the unit;
 * the systems turn it into an InteractProcess that first heads for the stand point and then runs a
 * timer, until an InteractFinishFlag closes it. That flag lives within a single frame, so Probe
 * records it from inside the systems group. Tests ask Probe what happened during a frame and the
 * stashes what is left after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/targeting/TargetingComponents.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/nav/engine/NavScene.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "support/LogCapture.h"
#include "units/animation/UnitAnimator.h"
#include "units/fsm/UnitDecisions.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/InteractionSystems.h"
#include "units/movement/MovementComponents.h"
#include "units/wearables/WearableRequests.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/common/UnitAgent.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

// One looping state is enough: the tests read back parameters and triggers, which needs no
// transition between states.
constexpr const char* Controller = R"({
  "parameters": [{"name": "interactTrigger", "type": "Trigger"}, {"name": "stopInteractTrigger", "type": "Trigger"},
                 {"name": "interactVariantInt", "type": "Int"}, {"name": "interactClipInt", "type": "Int"},
                 {"name": "movingToInteractBool", "type": "Bool"}],
  "clips": [{"name": "Idle", "length": 1, "loop": true}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]}]})";

// Holds the joystick the way the joystick system does: moving while held, standing otherwise.
class Stick final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override {}
    // Writes only true. Lowering the flag after a release is left to the other systems in the
    // group.
    void OnUpdate(float) override {
        if (held) {
            World()->GetStash<MovementComponent>().Get(unit).isMoving = true;
        }
    }
    Entity unit;
    bool held = false;
};

// Reads, right after the process system, what a state machine would see.
class Probe final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    void OnAwake() override {}
    // finishedNow, interrupted and objectFrame are rewritten on each update and describe the
    // latest frame, while ended is latched until a test resets it. A missing flag reads as not
    // interrupted, so interrupted == false means a normal finish only together with ended.
    void OnUpdate(float) override {
        auto& world = *World();
        finished.Init(world);
        finishedNow = finished.Decide(world, unit, 0);
        const auto* flag = world.GetStash<InteractFinishFlag>().TryGet(unit);
        interrupted = flag != nullptr && flag->isInterrupted;
        ended = ended || flag != nullptr;
        objectFrame = world.GetStash<InteractedWithObjectFrame>().Has(object);
    }
    Entity unit, object;
    HasInteractionFinishedDecision finished;
    bool finishedNow = false, interrupted = false, ended = false, objectFrame = false;
};

class InteractionTest : public ::testing::Test, protected Kestrel::Nav::Testing::NavScene {
protected:
    void SetUp() override {
        // One variant with two clips. Variants count from 0 but clips from 1: {0, 1} takes 0.1 s,
        // {0, 2} takes 1 s, and {1, 1} has no entry.
        settings->interactTypes = {{"Open", {{0.1f}, {1.0f}}}};
        world = Testing::MakeWorld();
        // The ground has to be there before the scan, and the scan is completed at once so that no
        // test starts with it pending.
        Ground("Ground", -10, -10, 10, 10);
        auto& finder = GameObject::Create("Navigation").AddComponent<Kestrel::Nav::PathFinderComponent>();
        finder.Scan();
        finder.Finder().FinishScan();
        GameObject& object = GameObject::Create("Unit");
        unitTransform = &object.GetTransform();
        follower = &object.AddComponent<Kestrel::Nav::PathFollowerComponent>();
        // The arrival tests depend on this radius: 0.3 from the stand point counts as being there,
        // 3 does not.
        follower->SetRadius(0.5f);
        animator = &object.AddComponent<Kestrel::Engine::Animator>();
        animator->SetRuntimeAnimatorController(
            Kestrel::Engine::RuntimeAnimatorController::FromJson(Controller, "animators/Unit.json", "Unit"));
        unit = world->CreateEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(unit, {unitTransform});
        world->GetStash<MovementComponent>().Set(unit, {});
        world->GetStash<Combat::TargetComponent>().Set(unit, {});
        Ecs::Common::UnitAgent agent;
        agent.settings.aiPath = Kestrel::Engine::Ref<Kestrel::Nav::PathFollowerComponent>(follower);
        world->GetStash<Ecs::Common::UnitAgent>().Set(unit, std::move(agent));
        UnitAnimator unitAnimator;
        unitAnimator.settings.animator = Kestrel::Engine::Ref<Kestrel::Engine::Animator>(animator);
        world->GetStash<UnitAnimator>().Set(unit, std::move(unitAnimator));

        GameObject& chest = GameObject::Create("Chest");
        GameObject& stand = GameObject::Create("Stand", &chest.GetTransform());
        // The unit walks to this point, (0, 0, -1), and not to the chest, which stays at the
        // origin.
        stand.GetTransform().SetPosition({0, 0, -1});
        object_ = world->CreateEntity();
        world->GetStash<InteractClipHolder>().Set(
            object_, InteractClipHolder({0, 2}, &stand.GetTransform(), &chest.GetTransform()));

        // The helpers keep copies of the entity handles, so this comes after both entities are
        // created and before the first frame.
        stick->unit = probe->unit = unit;
        probe->object = object_;
        auto group = world->CreateSystemsGroup();
        // Systems update in the order they are added. Behind the interrupt system, the stick would
        // be noticed a frame late; behind the cleanup, the probe would find the finish flag
        // already gone.
        group->AddSystem(stick);
        group->AddSystem(std::make_shared<InteractionInterruptSystem>());
        group->AddSystem(std::make_shared<InteractionMovementSystem>());
        group->AddSystem(std::make_shared<InteractionProcessSystem>(settings));
        group->AddSystem(probe);
        group->AddSystem(std::make_shared<InteractionAnimationSystem>());
        group->AddSystem(std::make_shared<InteractionCleanupSystem>());
        world->AddSystemsGroup(0, group);
        // A frame with nothing requested, so that a test's own first frame starts with the group
        // already in place.
        Testing::RunFrame(*world);
    }
    void TearDown() override { world->Dispose(); }

    // Only places the request; the process appears in the next frame. A request that can't be
    // served stays on the unit and is tried again.
    void Request() { world->GetStash<InteractStartFlag>().Set(unit, {object_}); }
    // Null when no interaction is running. Fetch it again after a frame, since the systems add and
    // remove the component.
    InteractProcess* Process() { return world->GetStash<InteractProcess>().TryGet(unit); }
    template <class T>
    bool Has(Entity entity) { return world->GetStash<T>().Has(entity); }

    std::shared_ptr<InteractAnimationSettings> settings = std::make_shared<InteractAnimationSettings>();
    std::shared_ptr<Stick> stick = std::make_shared<Stick>();
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    // These pointers own nothing; they refer to parts of the objects made in SetUp.
    Kestrel::Engine::Transform* unitTransform = nullptr;
    Kestrel::Nav::PathFollowerComponent* follower = nullptr;
    Kestrel::Engine::Animator* animator = nullptr;
    Entity unit, object_;
};

TEST_F(InteractionTest, AUnitWithinTheAgentRadiusArrivesTheNextFrameAndPlaysTheClipOnce) {
    // Starting and arriving take a frame each, even though 0.3 is already inside the radius of
    // 0.5. The first frame sets the duration but leaves the clip number at 0; arrival writes it.
    unitTransform->SetPosition({0.3f, 0, -1});
    Request();
    Testing::RunFrame(*world);
    ASSERT_NE(Process(), nullptr);
    EXPECT_TRUE(Process()->isMovingToTarget);
    EXPECT_FLOAT_EQ(Process()->duration, 1.0f);  // type 0, clip 2
    EXPECT_EQ(animator->GetInteger("interactClipInt"), 0);

    Testing::RunFrame(*world);
    EXPECT_FALSE(Process()->isMovingToTarget);
    EXPECT_FLOAT_EQ(Process()->timer, 0.02f);  // the timer already runs in the frame of arrival
    EXPECT_EQ(animator->GetInteger("interactClipInt"), 2);
    EXPECT_TRUE(Has<CloseWearableSlotRequest>(unit));
    EXPECT_FALSE(Has<InteractStartFlag>(unit));  // served: the cleanup took the request
    EXPECT_FALSE(world->GetStash<MovementComponent>().Get(unit).isMoving);
}

TEST_F(InteractionTest, TheStickDoesNotBreakTheApproachButBreaksTheWorkInTheSameFrame) {
    unitTransform->SetPosition({3, 0, -1});
    Request();
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    // Steered toward the stand point as the joystick would (x, z in the point's x, y).
    const MovementComponent& movement = world->GetStash<MovementComponent>().Get(unit);
    EXPECT_TRUE(movement.isMoving);
    // The point is the stand position minus the unit's: 0 - 3 = -3 in x and -1 - (-1) = 0 in z.
    // The unit is still at x 3, as nothing in this group turns the steering into motion.
    EXPECT_FLOAT_EQ(movement.point.x, -3);
    EXPECT_FLOAT_EQ(movement.point.y, 0);
    // The approach raises isMoving by itself, so during it a raised flag can't be taken as the
    // player breaking off.
    stick->held = true;
    Testing::RunFrame(*world);
    ASSERT_NE(Process(), nullptr);
    EXPECT_FLOAT_EQ(Process()->timer, 0);  // approaching: no time runs

    stick->held = false;
    // The unit is put on the stand point by hand, with the stick released so that the work gets
    // one undisturbed frame.
    unitTransform->SetPosition({0, 0, -1});
    Testing::RunFrame(*world);  // arrives
    // Because ended is latched, an earlier finish would otherwise pass for the one the stick is
    // about to cause.
    ASSERT_FALSE(probe->ended);
    stick->held = true;
    Testing::RunFrame(*world);
    EXPECT_TRUE(probe->ended);
    EXPECT_TRUE(probe->interrupted);
    EXPECT_TRUE(probe->objectFrame);
    EXPECT_TRUE(animator->IsTriggerSet(UnitAnimator::StopInteractTrigger));
    EXPECT_TRUE(Has<OpenWearableSlotRequest>(unit));
    EXPECT_EQ(Process(), nullptr);
    EXPECT_FALSE(Has<InteractFinishFlag>(unit));  // gone with the frame
}

TEST_F(InteractionTest, AnEnemyInAttackRangeBreaksTheWorkAndAFinishIsSeenAtOnce) {
    unitTransform->SetPosition({0, 0, -1});
    Request();
    // One frame to start and one to arrive, so the enemy comes into range while the work is
    // running.
    Testing::RunFrame(*world);
    Testing::RunFrame(*world);
    world->GetStash<Combat::TargetComponent>().Get(unit).isInAttackRange = true;
    Testing::RunFrame(*world);
    EXPECT_TRUE(probe->interrupted);

    // Undisturbed, the interaction ends after its timing, not interrupted; the decision sees it
    // in that frame, while the finish flag is still on.
    world->GetStash<Combat::TargetComponent>().Get(unit).isInAttackRange = false;
    // Still latched from the interruption above; left true, it would end the loop before its first
    // frame.
    probe->ended = false;
    Request();
    // Work of 1 s needs about 50 frames of 0.02 s plus the starting one, so 60 is enough and still
    // bounds the loop. Stopping at ended matters: one more frame would overwrite interrupted and
    // finishedNow.
    for (int i = 0; i < 60 && !probe->ended; ++i) {
        Testing::RunFrame(*world);
    }
    EXPECT_TRUE(probe->ended);
    EXPECT_FALSE(probe->interrupted);
    EXPECT_TRUE(probe->finishedNow);
}

TEST_F(InteractionTest, ABlockedApproachWaitsUnsteered) {
    // 0.1 is inside the radius, so without the block the next frame would be the arrival. Five
    // frames without one show that the flag holds it back.
    unitTransform->SetPosition({0.1f, 0, -1});
    Request();
    Testing::RunFrame(*world);
    world->GetStash<InteractBlockFlag>().Set(unit, {});
    for (int i = 0; i < 5; ++i) {
        Testing::RunFrame(*world);
    }
    ASSERT_NE(Process(), nullptr);
    EXPECT_TRUE(Process()->isMovingToTarget);
    EXPECT_FLOAT_EQ(Process()->timer, 0);
}

TEST_F(InteractionTest, AClipOutsideTheSettingsWaitsAndAGoneObjectEndsTheInteraction) {
    Kestrel::Testing::LogCapture log;
    // The settings have no variant 1. The request waits without a process, and this is logged
    // once, not in each of the three frames.
    world->GetStash<InteractClipHolder>().Get(object_).interactClip = {1, 1};
    Request();
    for (int i = 0; i < 3; ++i) {
        Testing::RunFrame(*world);
    }
    EXPECT_EQ(Process(), nullptr);
    EXPECT_TRUE(Has<InteractStartFlag>(unit));
    int lines = 0;
    for (const auto& entry : log.Entries()) {
        lines += entry.message.find("variant 1 clip 1") != std::string::npos;
    }
    EXPECT_EQ(lines, 1);

    // There is no new Request() here: the waiting one is picked up as soon as the clip can be
    // found.
    world->GetStash<InteractClipHolder>().Get(object_).interactClip = {0, 1};
    unitTransform->SetPosition({3, 0, -1});
    Testing::RunFrame(*world);
    ASSERT_NE(Process(), nullptr);
    // The object goes during the approach, so ending the interaction must also stop the steering,
    // or the unit would stay marked as moving.
    world->DisposeEntity(object_);
    Testing::RunFrame(*world);
    EXPECT_TRUE(probe->ended);
    EXPECT_TRUE(probe->interrupted);
    EXPECT_EQ(Process(), nullptr);
    EXPECT_FALSE(world->GetStash<MovementComponent>().Get(unit).isMoving);
}

}  // namespace
}  // namespace Cobbleton::Units
