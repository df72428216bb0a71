/*
 * Checks the concrete decisions and actions one at a time, without a state machine. The fixture
 * owns a world and one unit; a test puts components on the unit and its targets, then Ask or Act
 * initialises the kind under test and runs it on that unit, and the test looks at the answer or at
 * the components left behind. Components stay between calls, so later steps of a test build on
 * earlier ones and their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/attack/AttackProcess.h"
#include "combat/enemies/EnemyChaseComponents.h"
#include "combat/skills/SkillComponents.h"
#include "combat/targeting/LookAtTargetFlag.h"
#include "combat/targeting/TargetingComponents.h"
#include "combat/weapons/BoomerangWeaponWearer.h"
#include "items/components/ToolStateComponent.h"
#include "items/containers/ResourceContainerComponents.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/collision/CollisionComponents.h"
#include "units/fsm/UnitActions.h"
#include "units/fsm/UnitDecisions.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/InteractionComponents.h"
#include "units/interaction/PerformComponent.h"
#include "units/movement/MovementComponents.h"
#include "units/wearables/WearableRequests.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/handlers/HandlerComponents.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Ecs::World;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;
using Items::ToolPerformType;

class FsmKindsTest : public ::testing::Test {
protected:
    FsmKindsTest() : world(Testing::MakeWorld()) { unit = world->CreateEntity(); }
    ~FsmKindsTest() override { world->Dispose(); }

    template <class T>
    bool Has(Entity entity) { return world->GetStash<T>().Has(entity); }

    // A null entity, the default, means that a new one is created; a given one, such as the unit,
    // receives the transform itself. The component stores a pointer to the game object's
    // transform, not a copy of the position.
    Entity Placed(Vector3 position, Entity entity = {}) {
        if (entity.IsNull()) {
            entity = world->CreateEntity();
        }
        GameObject& object = GameObject::Create("Object");
        object.GetTransform().SetPosition(position);
        world->GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
        return entity;
    }
    // Sets the unit's whole contact list at once. The list is reached through a pointer in the
    // frame, so the frame is made with Create before the list is written.
    void Contacts(std::vector<Entity> entities) {
        auto frame = CollisionUpdateFrame::Create();
        *frame.activeCollision = std::move(entities);
        world->GetStash<CollisionUpdateFrame>().Set(unit, std::move(frame));
    }
    // The level sits on the tool entity, while the unit's PerformComponent only links the work
    // type to that entity. A decision has to follow the link to learn the level.
    Entity Tool(ToolPerformType type, int level) {
        const Entity tool = world->CreateEntity();
        world->GetStash<Items::ToolStateComponent>().Set(tool, {"tool", level, {}});
        world->GetStash<PerformComponent>().TryAdd(unit).AddTool(type, tool);
        return tool;
    }
    // Makes a target that is interactable and active, so whether it can be worked depends on the
    // unit's tool for this type and on the two levels.
    Entity Workable(ToolPerformType type, int level, bool container = true) {
        const Entity target = world->CreateEntity();
        world->GetStash<InteractableComponent>().Set(target, {true, type, level});
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(target, {});
        if (container) {
            world->GetStash<Items::ResourceContainerComponent>().Set(target, {});
        }
        return target;
    }

    // Takes the decision by reference, so settings made by the test, such as frontDot, are kept.
    // Init runs again before each question.
    template <class TDecision>
    bool Ask(TDecision& decision, float deltaTime = 0.02f) {
        decision.Init(*world);
        return decision.Decide(*world, unit, deltaTime);
    }
    // Each call builds a new action, so one call can affect the next only through the world and
    // not through fields of the action.
    template <class TAction>
    void Act() {
        TAction action;
        action.Init(*world);
        action.Act(*world, unit);
    }

    // Declared before the world, so it is built first and destroyed last.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    Entity unit;
};

TEST_F(FsmKindsTest, FlagActionsAddAndRemoveAsTheirKindSays) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> holds;
    };
    // Gives "work opens" a block to remove. Without it, that half of the check would pass even for
    // an action that removes nothing.
    world->GetStash<PerformBlockFlag>().Set(unit, {});
    const Case cases[] = {
        {"idle on", [&] { Act<AddIdleStateAction>(); }, [&] { return Has<InIdleStateFlag>(unit); }},
        {"idle off", [&] { Act<RemoveIdleStateAction>(); }, [&] { return !Has<InIdleStateFlag>(unit); }},
        {"work opens", [&] { Act<AddPerformPreparationAction>(); },
         [&] { return Has<PerformPreparation>(unit) && !Has<PerformBlockFlag>(unit); }},
        {"work closes", [&] { Act<RemovePerformPreparationAction>(); },
         [&] { return !Has<PerformPreparation>(unit) && Has<PerformBlockFlag>(unit); }},
        {"interact blocked", [&] { Act<BlockInteractAction>(); }, [&] { return Has<InteractBlockFlag>(unit); }},
        {"interact allowed", [&] { Act<AllowInteractAction>(); }, [&] { return !Has<InteractBlockFlag>(unit); }},
        {"movement blocked", [&] { Act<BlockMovementAction>(); }, [&] { return Has<MovementBlockFlag>(unit); }},
        {"movement allowed", [&] { Act<AllowMovementAction>(); }, [&] { return !Has<MovementBlockFlag>(unit); }},
        {"attack blocked", [&] { Act<BlockAttackAction>(); }, [&] { return Has<Combat::AttackBlockFlag>(unit); }},
        {"attack allowed", [&] { Act<AllowAttackAction>(); }, [&] { return !Has<Combat::AttackBlockFlag>(unit); }},
        {"look at target", [&] { Act<StartLookAtTargetAction>(); },
         [&] { return Has<Combat::LookAtTargetFlag>(unit) && !world->GetStash<Combat::LookAtTargetFlag>().Get(unit).isComplete; }},
        {"weapon hidden", [&] { Act<HideWeaponAction>(); }, [&] { return Has<CloseWearableSlotRequest>(unit); }},
        {"skills allowed", [&] { Act<AllowSkillAction>(); }, [&] { return Has<Combat::AllowSkillUsageFlag>(unit); }},
    };
    // The cases run in table order on the same unit. Each removing case needs the adding case
    // before it, or it would pass without doing anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_TRUE(c.holds());
    }
}

TEST_F(FsmKindsTest, AddKeepsAPresentComponentAndReportsIt) {
    world->GetStash<PerformPreparation>().Set(unit, {0.2f});
    Act<AddPerformPreparationAction>();
    // Add if absent: the running preparation keeps its time.
    EXPECT_FLOAT_EQ(world->GetStash<PerformPreparation>().Get(unit).time, 0.2f);

    // Capture starts after the preparation action, so just the two idle adds are counted: the
    // first is silent, the second finds the flag and logs one entry.
    Kestrel::Testing::LogCapture log;
    Act<AddIdleStateAction>();
    Act<AddIdleStateAction>();
    EXPECT_TRUE(Has<InIdleStateFlag>(unit));
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(FsmKindsTest, BlockSkillClearsTheCastMarkersWithThePermission) {
    world->GetStash<Combat::AllowSkillUsageFlag>().Set(unit, {});
    world->GetStash<Combat::InvokedSkillFlag>().Set(unit, {});
    world->GetStash<Combat::UsedSkillFlag>().Set(unit, {});
    Act<BlockSkillAction>();
    EXPECT_FALSE(Has<Combat::AllowSkillUsageFlag>(unit) || Has<Combat::InvokedSkillFlag>(unit) ||
                 Has<Combat::UsedSkillFlag>(unit));
}

TEST_F(FsmKindsTest, LostTargetIsAnnouncedOnlyForALiveTargetAndItsFrameLastsOneFrame) {
    const Entity target = world->CreateEntity();
    world->GetStash<Combat::TargetComponent>().Set(unit, {target, {}, false, false});
    // The unit's component still names the disposed entity, so the action has to test that the
    // target is alive and not merely set.
    world->DisposeEntity(target);
    Act<AnnounceLostTargetAction>();
    EXPECT_FALSE(Has<Combat::UnitLostTargetFrame>(unit));

    world->GetStash<Combat::TargetComponent>().Get(unit).current = world->CreateEntity();
    Act<AnnounceLostTargetAction>();
    EXPECT_TRUE(Has<Combat::UnitLostTargetFrame>(unit));
    Testing::RunFrame(*world);
    EXPECT_FALSE(Has<Combat::UnitLostTargetFrame>(unit));
}

TEST_F(FsmKindsTest, ComponentDecisions) {
    HasBoomerangReturnedDecision returned;
    EXPECT_TRUE(Ask(returned));  // no boomerang at all
    // Having the component is not enough for a yes: with false inside, the answer changes from
    // true to false.
    world->GetStash<Combat::BoomerangWeaponWearer>().Set(unit, {false});
    EXPECT_FALSE(Ask(returned));

    HasInteractionFinishedDecision finished;
    world->GetStash<InteractStartFlag>().Set(unit, {});
    EXPECT_FALSE(Ask(finished));
    world->GetStash<InteractStartFlag>().Remove(unit);
    EXPECT_TRUE(Ask(finished));

    IsAnySkillReadyDecision skills;
    EXPECT_FALSE(Ask(skills));

    TargetInAttackRangeDecision inRange;
    const Entity enemy = world->CreateEntity();
    // The last value, true, is what makes the first answer yes. It stays true after the enemy is
    // disposed, so the decision must also check that the target lives.
    world->GetStash<Combat::TargetComponent>().Set(unit, {enemy, {}, false, true});
    EXPECT_TRUE(Ask(inRange));
    world->DisposeEntity(enemy);
    EXPECT_FALSE(Ask(inRange));
}

TEST_F(FsmKindsTest, InteractTargetNeedsAStandingUnitAndAnUnperformedHandler) {
    // The third value is isMoving. The contact is in place before the first question, so movement
    // alone holds the answer back.
    world->GetStash<MovementComponent>().Set(unit, {{}, 0, true});
    const Entity plain = world->CreateEntity();
    world->GetStash<InteractClipHolder>().Set(plain, {});
    Contacts({plain});
    HasInteractTargetDecision decision;
    EXPECT_FALSE(Ask(decision));  // moving
    world->GetStash<MovementComponent>().Get(unit).isMoving = false;
    EXPECT_TRUE(Ask(decision));  // no handler component: always a target

    const Entity handler = world->CreateEntity();
    // One handler without the performed flag keeps the target valid; once that handler is flagged,
    // the answer turns to no.
    world->GetStash<Ecs::Handlers::HandlerOwnerComponent>().Set(plain, {{handler}});
    EXPECT_TRUE(Ask(decision));
    world->GetStash<Ecs::Handlers::HandlerPerformedFlag>().Set(handler, {});
    EXPECT_FALSE(Ask(decision));
}

TEST_F(FsmKindsTest, WorkDecisionsShareTheWorkTest) {
    HasPerformTargetDecision hasTarget;
    LostAllResourceContainersDecision lostAll;
    EXPECT_FALSE(Ask(lostAll));  // no frame
    world->GetStash<PerformComponent>().Set(unit, {});
    EXPECT_FALSE(Ask(hasTarget));

    Tool(ToolPerformType::Chop, 1);
    const Entity tree = Workable(ToolPerformType::Chop, 2);
    // The null entity comes first on purpose: the decision has to step over it and still find the
    // tree behind it.
    Contacts({Entity{}, tree});
    // The tree needs level 2 while the axe has 1: not a target, all containers count as lost.
    EXPECT_FALSE(Ask(hasTarget));
    EXPECT_TRUE(Ask(lostAll));

    // Equal levels are enough: tool level 1 passes against 1 where it failed against 2.
    world->GetStash<InteractableComponent>().Get(tree).toolLevel = 1;
    EXPECT_TRUE(Ask(hasTarget));
    EXPECT_FALSE(Ask(lostAll));

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The tool case stands last because the loop restores the interactable value and the active
    // tag but not the tool.
    const Case lost[] = {
        {"not interactable", [&] { world->GetStash<InteractableComponent>().Get(tree).canInteractWith = false; }},
        {"not active", [&] { world->GetStash<Ecs::Common::Activation::IsActive>().Remove(tree); }},
        {"tool gone", [&] {
             // PerformComponent still lists the disposed entity, so a dead tool has to count as no
             // tool.
             world->DisposeEntity(world->GetStash<PerformComponent>().Get(unit).GetTool(ToolPerformType::Chop));
         }},
    };
    for (const Case& c : lost) {
        SCOPED_TRACE(c.name);
        world->GetStash<InteractableComponent>().Get(tree).canInteractWith = true;
        world->GetStash<Ecs::Common::Activation::IsActive>().Set(tree, {});
        // Shows that the restored tree is a target again, so the change below is the cause of the
        // lost one. A failure here ends the test.
        ASSERT_TRUE(Ask(hasTarget));
        c.change();
        EXPECT_FALSE(Ask(hasTarget));
        EXPECT_TRUE(Ask(lostAll));
    }
}

TEST_F(FsmKindsTest, TargetInFrontAndLookAtTarget) {
    Placed({0, 0, 0}, unit);
    const Entity target = Placed({0, 0, 0});
    world->GetStash<Combat::TargetComponent>().Set(unit, {target, {}, false, false});
    TargetInFrontDecision front;
    // The limit equals the dot of 0 and the answer is still no, so the dot has to be greater than
    // frontDot.
    front.frontDot = 0;
    EXPECT_FALSE(Ask(front));  // the same position: the dot is 0

    world->GetStash<Ecs::Common::TransformComponent>().Get(target).SetPosition({1, 0, 0});
    // The turning speed in radians per second: 1.0 for 0.5 seconds turns the unit by 0.5 radians
    // per question.
    world->GetStash<RotationComponent>().Set(unit, {1.0f});
    LookAtTargetDecision look;
    // Inside an And whose first condition fails, the unit still turns.
    auto never = std::make_shared<IsAwokenDecision>();
    never->SetName("Never");
    auto lookLink = std::make_shared<LookAtTargetDecision>();
    lookLink->SetName("Look");
    AndUnitDecision both;
    both.conditions.push_back(Condition{true, App::ModelLink<UnitDecision>(never)});
    both.conditions.push_back(Condition{true, App::ModelLink<UnitDecision>(lookLink)});
    const auto& transform = world->GetStash<Ecs::Common::TransformComponent>().Get(unit);
    // The And has to ask Look although Never has already failed; stopping at the first no would
    // leave the unit unturned. The sine of 0.5 is about 0.479, which lies between the two bounds
    // below.
    EXPECT_FALSE(Ask(both, 0.5f));
    const Vector3 turned = transform.Forward();
    EXPECT_GT(turned.x, 0.4f);  // half a radian toward +x
    EXPECT_LT(turned.x, 0.5f);
    // A quarter turn is about 1.571 radians and 0.5 is done, so three more questions bring it to
    // 1.0, 1.5 and the full turn. The body is empty because asking does the turning, and the limit
    // of 4 ends the loop if the answer stays no. Progress is kept in the transform, so this
    // separate decision object continues the turn.
    for (int i = 0; i < 4 && !Ask(look, 0.5f); ++i) {
    }
    EXPECT_TRUE(Ask(look, 0.5f));
    EXPECT_GT(transform.Forward().x, 0.999f);
}

}  // namespace
}  // namespace Cobbleton::Units
