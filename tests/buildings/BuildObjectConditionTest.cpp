/*
 * Checks a condition that is met once a listed set of objects has been reported built, and the
 * action that swaps one world object for another. The fixture puts a condition on a holder entity.
 * Completed repairs enter the world as one-frame entities, the track system turns them into
 * recorded ids, and the condition is then evaluated against them. That order matters: a completion
 * that has not passed through the system cannot affect the result. The last tests drive the
 * transform action, its cleanup system and its data loading directly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "buildings/conditions/BuildObjectCondition.h"
#include "buildings/conditions/TransformObjectAction.h"
#include "buildings/repair/RepairCompleteFrame.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/json/Json.h"
#include "stages/components/AddObjectRequest.h"
#include "support/EngineHarness.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/conditions/IConditionStateProvider.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Buildings {
namespace {

using Kestrel::Ecs::Entity;

// A handler entity with a build-object condition and the track system over the world.
struct BuildObject : ::testing::Test {
    // The system gets its world before OnAwake, so the world is already there when it wakes.
    BuildObject() {
        system.SetWorld(&world);
        system.OnAwake();
    }
    // Builds a condition and evaluates it once, so a caller can read IsMet straight away without a
    // frame of completions. With no saved state the provider gets an empty list, not a null entry.
    std::shared_ptr<Ecs::Conditions::ICondition> Add(std::vector<std::string> models,
                                                     std::shared_ptr<BuildObjectConditionState> saved = nullptr) {
        const BuildObjectConditionSpecification blueprint(models, nullptr);
        std::vector<std::shared_ptr<World::ConditionState>> states;
        if (saved) {
            states.push_back(saved);
        }
        auto condition = blueprint.Create("handler", Ecs::Conditions::SimpleConditionStateProvider(std::move(states)));
        condition->OnAdd(world, holder);
        world.Commit();
        condition->UpdateIsMet(world, holder);
        return condition;
    }
    // One frame's completed repairs, tracked, then the condition evaluated as the conditions system does.
    void Complete(std::vector<std::string> ids, const std::shared_ptr<Ecs::Conditions::ICondition>& condition) {
        // An entity is made for each id, so one id can be reported twice within the same frame.
        std::vector<Entity> frames;
        for (const auto& id : ids) {
            const Entity frame = world.CreateEntity();
            world.GetStash<RepairCompleteFrame>().Set(frame, {id});
            frames.push_back(frame);
        }
        world.Commit();
        system.OnUpdate(0.02f);
        condition->UpdateIsMet(world, holder);
        // The frames live for a single call. If they stayed, the next call would feed the same
        // completions to the system again.
        for (const Entity frame : frames) {
            world.DisposeEntity(frame);
        }
        world.Commit();
    }
    // The reference cast throws std::bad_cast if the condition keeps no tracker, while the pointer
    // cast gives null if the holder's state is of another type. That is why the caller asserts on
    // the result.
    std::shared_ptr<BuildObjectConditionState> State(const std::shared_ptr<Ecs::Conditions::ICondition>& condition) {
        return std::dynamic_pointer_cast<BuildObjectConditionState>(
            dynamic_cast<Ecs::Conditions::IConditionWithTracker&>(*condition).GetCurrentState(holder));
    }

    Kestrel::Testing::EngineHarness engine;
    Kestrel::Ecs::World world;
    // Initialised from the world, so it has to stay declared after it.
    Entity holder = world.CreateEntity();
    BuildObjectConditionTrackSystem system;
};

TEST_F(BuildObject, RecordsEveryCompletionOnceUntilMetAndSavesTheIdlessOneAsNull) {
    // The list names WO_BRIDGE twice, yet one recorded entry covers both: the condition is met
    // below with a single WO_BRIDGE in the set.
    auto condition = Add({"WO_BRIDGE", "WO_MILL", "WO_BRIDGE"});
    auto state = State(condition);
    ASSERT_NE(state, nullptr);
    Complete({"WO_BRIDGE", "WO_BRIDGE", ""}, condition);
    EXPECT_FALSE(condition->IsMet());
    EXPECT_TRUE(world.GetStash<Ecs::Database::IsDirtyFlag>().Has(holder));
    // The vector compares in order: the first completion leads, its repeat adds nothing, and the
    // one without an id follows as nullopt.
    EXPECT_EQ(state->built, (std::vector<BuildObjectConditionState::Id>{"WO_BRIDGE", std::nullopt}))
        << "a repeat is held once; the saved state is the tracker's own set";
    Complete({"WO_OTHER", "WO_MILL"}, condition);
    EXPECT_TRUE(condition->IsMet()) << "two in one frame are both recorded";
    Complete({"WO_LATE"}, condition);
    EXPECT_FALSE(state->Contains("WO_LATE")) << "nothing is recorded once met";

    std::string text;
    Kestrel::Json::Writer writer(text);
    writer.Object(*state);
    // The match stops at the comma after null, so the order of the later ids is left open here.
    // The round trip below compares the whole set.
    EXPECT_NE(text.find(R"("built":["WO_BRIDGE",null,)"), std::string::npos) << text;
    BuildObjectConditionState read;
    read.ReadJson(Kestrel::Json::Reader(Kestrel::Json::OrderedJson::parse(text), Kestrel::Json::DefaultSettings));
    EXPECT_EQ(read.built, state->built);
}

TEST_F(BuildObject, AnEmptyListOrARestoredStateThatCoversItIsMetAtOnce) {
    // No completion has been tracked at this point; the evaluation inside Add is enough.
    EXPECT_TRUE(Add({})->IsMet());
    auto saved = std::make_shared<BuildObjectConditionState>();
    saved->Add("WO_BRIDGE");
    auto condition = Add({"WO_BRIDGE"}, saved);
    EXPECT_TRUE(condition->IsMet());
    // The condition is already met, so this completion must leave the saved state as it was.
    Complete({"WO_MILL"}, condition);
    EXPECT_FALSE(saved->Contains("WO_MILL"));
}

TEST_F(BuildObject, TheTransformActionRequestsTheNewObjectAndMarksTheOldOnceAndCleanupDestroysItsObject) {
    TransformObjectAction action(nullptr, "Buildings/Bridge", 90);
    auto& object = Kestrel::Engine::GameObject::Create("Old");
    const Entity old = world.CreateEntity();
    world.GetStash<Ecs::Common::TransformComponent>().Set(old, {&object.GetTransform()});
    // Two calls on the same entity give two requests, and marking an entity that already carries
    // the flag must do no harm.
    action.DoAction(world, old);
    action.DoAction(world, old);
    world.Commit();
    int requests = 0;
    auto& stash = world.GetStash<Stages::AddObjectRequest>();
    for (const Entity entity : world.Filter().With<Stages::AddObjectRequest>().Build()) {
        const auto& request = stash.Get(entity);
        ++requests;
        EXPECT_EQ(request.from, old);
        EXPECT_EQ(request.prefabRef, "Buildings/Bridge");
        EXPECT_EQ(request.rotationY, 90);
    }
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(old));

    TransformDestroySystem cleanup;
    cleanup.SetWorld(&world);
    cleanup.OnAwake();
    // The commit comes between marking the old entity and the cleanup's update, which acts on that
    // mark.
    world.Commit();
    cleanup.OnUpdate(0);
    // The component is still on the entity; what has gone is the transform it pointed to.
    EXPECT_EQ(world.GetStash<Ecs::Common::TransformComponent>().Get(old).Transform(), nullptr);
}

TEST(TransformObjectActionData, AnEmptyKeyFailsTheCreationNamingIt) {
    TransformObjectActionData data;
    // The failure arrives through the returned task, not as an exception from the call itself, so
    // it is rethrown with Result to read the message.
    auto task = data.CreateAsync(nullptr, nullptr, {});
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("\"\""), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Cobbleton::Buildings
