/*
 * Exercises a harvestable container from stroke to save: a stroke advances its stage and requests
 * drops, a consumed container waits out a countdown, and its record is rewritten as the stage
 * changes. Most cases build a small world, push just the systems under test as one stage group,
 * and step frames by hand, because results pass between phases as components that last a single
 * frame. One rig drives whole update-to-cleanup frames over a real save, another calls the restore
 * operation directly against a controlled clock. The remaining cases set up engine objects
 * themselves to check the countdown bar, materials, pushing units out, tween levels and failure
 * paths.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "items/ItemsTestSupport.h"
#include "items/containers/ResourceContainer.h"
#include "items/containers/ResourceContainerPerformSystem.h"
#include "items/containers/ResourceContainerSpawnSystem.h"
#include "items/containers/ResourceContainerSystems.h"
#include "items/containers/ResourceContainerViewSystems.h"
#include "items/pickups/PickupComponents.h"
#include "items/tools/ToolComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/rendering/Shader.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/common/CommonControls.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/records/ExplorationStageState.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "platform/engine/physics/Collider.h"
#include "platform/nav/engine/PathFinderComponent.h"
#include "platform/nav/engine/PathFollowerComponent.h"
#include "units/Unit.h"
#include "units/collision/CollisionSystems.h"
#include "world/common/UnitAgent.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// The product of multiplier and count is rounded, not truncated. 2.5 x 1 must give 3, which tells
// rounding halves away from zero apart from rounding to even, where it would be 2. A negative
// product ends at 0, so a count can't go below zero.
TEST(ResourceContainerTest, StrokePickupCountRoundsHalvesAwayFromZero) {
    struct Case {
        float multiplier;
        int pickupCount;
        int expected;
    };
    const Case cases[] = {{1.5f, 1, 2}, {1.2f, 1, 1}, {0.4f, 1, 0}, {2.5f, 1, 3}, {1.0f, 3, 3}, {-2.0f, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ResourceContainerPerformSystem::PickupCount(c.multiplier, c.pickupCount), c.expected)
            << c.multiplier << " x " << c.pickupCount;
    }
}

class CountingLogger final : public Testing::QuietGameLogger {
public:
    std::vector<std::string> fullyHarvested;
    // The id arrives as a view, so it is copied into an owned string that stays valid after the
    // call returns.
    void LogFullPerformedResourceContainer(std::string_view id) override { fullyHarvested.emplace_back(id); }
};

// A stage world with the container systems of the update and late phases over a real save.
struct ContainerRun {
    // The members below are already built when this body runs. The stage state is stored and made
    // current under the same id before the systems start, since the serialization system gets both
    // objects and Record later looks under that id.
    ContainerRun() {
        stages->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        currentStage->SetStage("LOC_1");
        items.cobble->PushSystems(
            Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                .Update(std::make_shared<ResourceContainerPerformSystem>(logger, analytics))
                .Update(std::make_shared<ResourceContainerRespawnSystem>())
                .Late(std::make_shared<ResourceContainerLockSystem>())
                .Late(std::make_shared<ResourceContainerSerializationSystem>(currentStage, stages))
                .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                .Build());
        items.Frame();
        wood = items.Template("RES_WOOD");
    }
    // A destructor's body runs before its members are destroyed, so the systems are popped while
    // the world, repository and logger they use still exist.
    ~ContainerRun() { items.cobble->PopSystems(); }

    // Builds a container that can be struck: it is a collision target, can be interacted with, and
    // has a transform and a world object id. The default tool requirement is the zero value of the
    // enum at level 0. The unique id separates the saved records of containers that share the same
    // object id.
    Entity Container(const std::string& uniqueId, int steps, bool respawns, ToolPerformType tool = {},
                     int toolLevel = 0) {
        Kestrel::Ecs::World& world = *items.world;
        const Entity entity = world.CreateEntity();
        GameObject& object = GameObject::Create(uniqueId);
        object.GetTransform().SetPosition({2, 0, 3});
        world.GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
        world.GetStash<Stages::WorldObjectComponent>().Set(entity, {"RC_TREE", uniqueId});
        world.GetStash<Units::CollisionTarget>().Set(entity, {});
        world.GetStash<Units::InteractableComponent>().Set(entity, {true, tool, toolLevel});
        ResourceContainerComponent component;
        component.id = "RC_TREE";
        component.reward = wood;
        component.respawnTime = 10;
        component.dropRadius = 1.5f;
        // Every step is identical, so a test picks only how many strokes the container takes.
        // Stages run from 0 to the number of steps, and the container is consumed when the stage
        // equals that number: with one step, stage 1 is already the end.
        component.stages.assign(static_cast<std::size_t>(steps), ResourceContainerStage{"", 1, 2});
        component.shouldRespawn = respawns;
        world.GetStash<ResourceContainerComponent>().Set(entity, component);
        return entity;
    }
    // The kind and multiplier live in one component and the level in another, so a test can raise
    // the level later without rebuilding the tool.
    Entity Tool(ToolPerformType type, int level, float multiplier = 1) {
        const Entity tool = items.world->CreateEntity();
        items.world->GetStash<ToolComponent>().Set(tool, ToolComponent{type, multiplier, 1});
        items.world->GetStash<ToolStateComponent>().Set(tool, ToolStateComponent{"TOOL", level, {}});
        return tool;
    }
    // A stroke for this frame's update (its entity goes in the cleanup).
    void Stroke(Entity tool, Units::PerformTargets targets) {
        const Entity action = Ecs::Extensions::CreateOneFrameEntity(*items.world);
        items.world->GetStash<Units::PerformAction>().Set(action, Units::PerformAction{{}, tool, std::move(targets)});
    }
    const ResourceContainerComponent& Of(Entity entity) {
        return items.world->GetStash<ResourceContainerComponent>().Get(entity);
    }
    // Returns null both when nothing was saved for this container and when the saved object is of
    // another type. The stage and object ids are fixed to the ones the constructor and Container
    // use, so change them together.
    std::shared_ptr<ResourceContainerState> Record(const std::string& uniqueId) {
        std::shared_ptr<World::WorldObjectState> found;
        if (!stages->TryGetObjectState("LOC_1", "RC_TREE", uniqueId, found)) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<ResourceContainerState>(found);
    }
    // The drops requested by this frame's strokes (seen before the cleanup).
    std::vector<SpawnPickup> drops;
    // Runs the four phases one by one in place of a whole frame, because the requested drops exist
    // only between the update that creates them and the cleanup that removes them. The late phase
    // still runs here, so the saved record is up to date when this returns.
    void FrameCollectingDrops() {
        Kestrel::Ecs::World& world = *items.world;
        world.FixedUpdate(0.02f);
        world.Update(0.02f);
        world.GetStash<SpawnPickup>();
        for (const Entity entity : world.Filter().With<SpawnPickup>().Build()) {
            // The request is copied out before its entity is marked, and marking it keeps the next
            // call from collecting it again. Results are appended, so a test that strokes twice
            // clears the list in between.
            drops.push_back(world.GetStash<SpawnPickup>().Get(entity));
            Ecs::Extensions::MarkToRemove(entity);
        }
        world.LateUpdate(0.02f);
        world.CleanupUpdate(0.02f);
    }

    // Declaration order matters: members are built from top to bottom and destroyed in reverse.
    // The engine harness comes first so that it outlives everything made on it, and the save
    // folder must exist before the repository opens its storage.
    Kestrel::Testing::EngineHarness harness;
    Testing::SaveFolder save;
    Testing::ItemWorld items;
    std::shared_ptr<Stages::StageStateRepository> stages =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> currentStage = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<CountingLogger> logger = std::make_shared<CountingLogger>();
    std::shared_ptr<Testing::QuietAnalyticEventsSender> analytics = std::make_shared<Testing::QuietAnalyticEventsSender>();
    Entity wood;
};

TEST(ResourceContainerTest, AStrokeDropsTheStepsPickupsAndAWeakToolDropsNoneButStillAdvances) {
    ContainerRun run;
    const Entity tree = run.Container("tree-1", 3, true);
    // A multiplier of 1.5 on a step count of 1 gives 1.5, which rounds to 2, hence the two entries
    // expected in the drop.
    run.Stroke(run.Tool(ToolPerformType::Chop, 0, 1.5f), {tree});
    run.FrameCollectingDrops();
    ASSERT_EQ(run.drops.size(), 1u);
    const SpawnPickup& drop = run.drops[0];
    ASSERT_EQ(drop.items.size(), 2u);
    EXPECT_EQ(drop.items[0].item, run.wood);
    EXPECT_EQ(drop.items[0].count, 2);
    // The container's drop radius spreads only the target side of the request. The source side has
    // radius 0, so the pickups start from a single point.
    EXPECT_FLOAT_EQ(drop.targetOrigin.radius, 1.5f);
    EXPECT_FLOAT_EQ(drop.sourceOrigin.radius, 0);
    EXPECT_EQ(drop.source, tree);
    EXPECT_EQ(drop.sourceType, ItemSourceType::ResourceContainer);
    EXPECT_EQ(drop.originId, "RC_TREE");
    EXPECT_EQ(run.Of(tree).stage, 1);
    ASSERT_NE(run.Record("tree-1"), nullptr);
    EXPECT_EQ(run.Record("tree-1")->stage, 1);

    run.drops.clear();
    // 0.4 x 1 rounds to 0. The request is still raised, but with an empty item list, and the stage
    // moves from 1 to 2: a weak tool uses up the step without a reward.
    run.Stroke(run.Tool(ToolPerformType::Chop, 0, 0.4f), {tree});
    run.FrameCollectingDrops();
    ASSERT_EQ(run.drops.size(), 1u);
    EXPECT_TRUE(run.drops[0].items.empty());
    EXPECT_EQ(run.Of(tree).stage, 2);
}

TEST(ResourceContainerTest, TheLastStrokeWithoutRespawnEndsTargetingForGoodAndADoubleStrokeChangesNothing) {
    ContainerRun run;
    const Entity tree = run.Container("tree-1", 1, false);
    const Entity axe = run.Tool(ToolPerformType::Chop, 0);
    // Both strokes land in the same update on a container with one step. The first takes it from
    // stage 0 to 1 and consumes it, so the second must find nothing left: one drop, one log entry,
    // and a stage that stays at 1 instead of running past the end.
    run.Stroke(axe, {tree});
    run.Stroke(axe, {tree});
    run.FrameCollectingDrops();
    EXPECT_EQ(run.drops.size(), 1u);
    EXPECT_EQ(run.Of(tree).stage, 1);
    EXPECT_FALSE(run.items.world->GetStash<Units::CollisionTarget>().Has(tree));
    EXPECT_EQ(run.logger->fullyHarvested, std::vector<std::string>{"RC_TREE"});
    // At 0.02 s a frame this is 14 s, well past the 10 s respawn time, so a countdown started by
    // mistake would have finished and brought the target back.
    for (int i = 0; i < 700; ++i) {
        run.items.Frame();
    }
    EXPECT_FALSE(run.items.world->GetStash<Units::CollisionTarget>().Has(tree));
    EXPECT_FALSE(run.items.world->GetStash<ResourceContainerRespawning>().Has(tree));
    ASSERT_NE(run.Record("tree-1"), nullptr);
    EXPECT_EQ(run.Record("tree-1")->stage, 1);
}

TEST(ResourceContainerTest, AConsumedContainerComesBackAfterItsRespawnTimeAndRewritesItsRecord) {
    ContainerRun run;
    const Entity tree = run.Container("tree-1", 1, true);
    run.Stroke(run.Tool(ToolPerformType::Chop, 0), {tree});
    run.FrameCollectingDrops();
    ASSERT_TRUE(run.items.world->GetStash<ResourceContainerRespawning>().Has(tree));
    EXPECT_EQ(run.Record("tree-1")->stage, 1);
    // 9.9 s of scaled time: still consumed.
    for (int i = 0; i < 495; ++i) {
        run.items.Frame();
    }
    EXPECT_EQ(run.Of(tree).stage, 1);
    EXPECT_FALSE(run.items.world->GetStash<Units::CollisionTarget>().Has(tree));
    // Ten more frames add 0.2 s and carry the total past 10 s. The margin on both sides of the
    // limit keeps the check independent of the exact frame in which the countdown starts or ends.
    for (int i = 0; i < 10; ++i) {
        run.items.Frame();
    }
    EXPECT_EQ(run.Of(tree).stage, 0);
    EXPECT_TRUE(run.items.world->GetStash<Units::CollisionTarget>().Has(tree));
    EXPECT_FALSE(run.items.world->GetStash<ResourceContainerRespawning>().Has(tree));
    // The return has to reach the save too, otherwise the record would still describe a consumed
    // container.
    EXPECT_EQ(run.Record("tree-1")->stage, 0);
}

TEST(ResourceContainerTest, LocksFollowTheNewUnitsToolsAndUpgradesUnlockOnlyTheirKindWhereTheLevelReaches) {
    ContainerRun run;
    Kestrel::Ecs::World& world = *run.items.world;
    // Three requirements tell the two lock rules apart: the tall tree differs from the first only
    // in level, the rock only in kind. A container opens when the unit has a tool of its kind
    // whose level is at least the required one.
    const Entity tree = run.Container("tree-1", 3, true, ToolPerformType::Chop, 0);
    const Entity tallTree = run.Container("tree-2", 3, true, ToolPerformType::Chop, 1);
    const Entity rock = run.Container("rock-1", 3, true, ToolPerformType::Mine, 0);
    const Entity unit = world.CreateEntity();
    world.GetStash<Units::PerformComponent>().Set(unit, {});
    world.GetStash<Units::UnitCreatedFrame>().Set(unit, {false});
    // The new unit carries no tools, so even the containers that ask for level 0 become locked.
    run.items.Frame();
    EXPECT_TRUE(run.Of(tree).isLocked);
    EXPECT_TRUE(run.Of(tallTree).isLocked);
    EXPECT_TRUE(run.Of(rock).isLocked);

    // The axe picked up: trees of level 0 open, the tall tree and the rock stay locked.
    const Entity axe = run.Tool(ToolPerformType::Chop, 0);
    // The tool joins the unit's set before the store event is raised, so the lock pass of the
    // coming frame already finds it there.
    world.GetStash<Units::PerformComponent>().Get(unit).AddTool(ToolPerformType::Chop, axe);
    const Entity store = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<StoreToolItem>().Set(store, StoreToolItem{axe});
    run.items.Frame();
    EXPECT_FALSE(run.Of(tree).isLocked);
    EXPECT_TRUE(run.Of(tallTree).isLocked);
    EXPECT_TRUE(run.Of(rock).isLocked);

    // The axe upgraded to level 1.
    world.GetStash<ToolStateComponent>().Get(axe).level = 1;
    world.GetStash<ToolUpgradeFrame>().Set(unit, ToolUpgradeFrame{axe, nullptr});
    run.items.Frame();
    // Removed by hand so that the following frame does not see the same upgrade again.
    world.GetStash<ToolUpgradeFrame>().Remove(unit);
    EXPECT_FALSE(run.Of(tallTree).isLocked);
    EXPECT_TRUE(run.Of(rock).isLocked);

    // A respawned unit without tools re-evaluates nothing.
    const Entity respawned = world.CreateEntity();
    world.GetStash<Units::PerformComponent>().Set(respawned, {});
    world.GetStash<Units::UnitCreatedFrame>().Set(respawned, {true});
    run.items.Frame();
    // The new unit has no tools, yet the tree opened earlier stays open. The true flag on the
    // created frame marks a respawn, in contrast to the false used for the first unit, which did
    // lock everything.
    EXPECT_FALSE(run.Of(tree).isLocked);
    EXPECT_FALSE(world.GetStash<Ecs::Database::IsDirtyFlag>().Has(tree));
}

// The spawn's restore, reached through its protected operations.
class RestoringSpawn final : public ResourceContainerSpawnSystem {
public:
    // The three collaborators are null, so tests built on this class may only take paths that do
    // not use them.
    RestoringSpawn() : ResourceContainerSpawnSystem(nullptr, nullptr, nullptr) {}
    using ResourceContainerSpawnSystem::CreateRuntimeComponent;
    using ResourceContainerSpawnSystem::CreateTemplate;
};

// Holds a model and a matching template with three steps and a 10 s respawn, and restores entities
// from records made on the spot. The model is shared with the spawn data, so a change to it is
// seen by template creation, while the ready template keeps its own copy of the stages.
struct RestoreRig {
    RestoreRig() {
        spawn->SetWorld(items.world.get());
        spawn->OnAwake();
        model->SetName("RC_TREE");
        model->stages.assign(3, ResourceContainerStage{});
        data.model = model;
        objectTemplate.id = "RC_TREE";
        objectTemplate.stages = model->stages;
        objectTemplate.respawnTime = 10;
        objectTemplate.shouldRespawn = true;
    }

    // The saved date is the harness clock's present minus the given age, so no real time has to
    // pass. A negative age puts the date in the future.
    Entity Restore(int stage, std::chrono::seconds savedAgo) {
        const Entity entity = items.world->CreateEntity();
        ResourceContainerState record("RC_TREE", "tree-1");
        record.stage = stage;
        record.respawnTimeDate = Kestrel::Json::ToUtcDateTime(harness.frames.clock->UtcNow() - savedAgo);
        spawn->CreateRuntimeComponent(data, objectTemplate, record, entity);
        return entity;
    }
    template <class T>
    bool Has(Entity entity) {
        return items.world->GetStash<T>().Has(entity);
    }

    Kestrel::Testing::EngineHarness harness;
    Testing::ItemWorld items;
    std::shared_ptr<RestoringSpawn> spawn = std::make_shared<RestoringSpawn>();
    std::shared_ptr<ResourceContainerDataModel> model = std::make_shared<ResourceContainerDataModel>();
    ResourceContainer data;
    ResourceContainerTemplate objectTemplate;
};

TEST(ResourceContainerTest, RestoreShowsTheSavedStepAtOnceAndCountsARunningRespawnByWallClock) {
    struct Case {
        const char* name;
        int stage;
        int secondsAgo;
        bool respawns;
        int expectedStage;
        bool target;
        float remaining;  // < 0: no countdown
        bool frame;
        bool consumed;
    };
    // The countdown left is the respawn time minus the age of the record: 10 - 6 leaves 4 s. After
    // 12 s nothing is left, so the container returns whole at stage 0. A date 60 s ahead would
    // give 70 s, but the wait is capped at the full 10 s. Without respawn the age is ignored and
    // the container stays consumed.
    const Case cases[] = {
        {"fresh", 0, 0, true, 0, true, -1, false, false},
        {"step 2 of 3", 2, 0, true, 2, true, -1, true, false},
        {"consumed with 4 s left", 3, 6, true, 3, false, 4, true, true},
        {"consumed 12 s ago", 3, 12, true, 0, true, -1, false, false},
        {"a date in the future", 3, -60, true, 3, false, 10, true, true},
        {"no respawn", 3, 600, false, 3, false, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so components and clock state from one restore can't leak
        // into the next.
        RestoreRig rig;
        rig.objectTemplate.shouldRespawn = c.respawns;
        const Entity tree = rig.Restore(c.stage, std::chrono::seconds(c.secondsAgo));
        Kestrel::Ecs::World& world = *rig.items.world;
        EXPECT_EQ(world.GetStash<ResourceContainerComponent>().Get(tree).stage, c.expectedStage);
        EXPECT_EQ(rig.Has<Units::CollisionTarget>(tree), c.target);
        EXPECT_EQ(rig.Has<ResourceContainerRespawning>(tree), c.remaining >= 0);
        if (c.remaining >= 0) {
            EXPECT_NEAR(world.GetStash<ResourceContainerRespawning>().Get(tree).remainTime, c.remaining, 1e-3);
            EXPECT_TRUE(rig.Has<ResourceContainerRespawnStartFrame>(tree));
        }
        // The frame component tells the visuals to show a saved step, so it is absent when the
        // container ends up at stage 0. This is an assert because the reads below need the
        // component to be there.
        ASSERT_EQ(rig.Has<ResourceContainerLevelChangedFrame>(tree), c.frame);
        if (c.frame) {
            const auto& frame = world.GetStash<ResourceContainerLevelChangedFrame>().Get(tree);
            EXPECT_EQ(frame.level, c.stage);
            EXPECT_EQ(frame.consumed, c.consumed);
            EXPECT_TRUE(frame.isRestored);
        }
    }
}

TEST(ResourceContainerTest, AModelWithoutStagesFailsItsTemplateNamingTheModel) {
    RestoreRig rig;
    rig.model->stages.clear();
    auto task = rig.spawn->CreateTemplate(rig.data, {});
    // The failure is expected when the task's result is read, not when the task is created, so
    // only the read sits inside the try. The name searched for in the message is the one the rig
    // gave the model.
    try {
        (void)task.Result();
        FAIL() << "a template was built";
    } catch (const Kestrel::InvalidOperationException& failure) {
        EXPECT_NE(std::string(failure.what()).find("RC_TREE"), std::string::npos);
    }
}

TEST(ResourceContainerTest, TheBarFillsFromItsRemainingTimeAndMaterialsChangeOnlyWithTheLock) {
    Kestrel::Testing::EngineHarness harness;
    Testing::ItemWorld items;
    items.cobble->PushSystems(
        Testing::GroupBuilder(Ecs::SystemGroupIds::Stage).Late(std::make_shared<ResourceContainerViewSystem>()).Build());
    items.Frame();
    Kestrel::Ecs::World& world = *items.world;
    GameObject& tree = GameObject::Create("Tree");
    auto& renderer = tree.AddComponent<Kestrel::Engine::MeshRenderer>();
    const auto bark = std::make_shared<Kestrel::Engine::Material>(Kestrel::Engine::Shader::Find("Unlit"));
    // Both materials use the same shader but are separate objects, and the checks below compare
    // pointers, so they can tell which one is in place.
    const auto locked = std::make_shared<Kestrel::Engine::Material>(Kestrel::Engine::Shader::Find("Unlit"));
    renderer.SetSharedMaterials({bark});
    GameObject& bar = GameObject::Create("Countdown");
    auto& canvas = bar.AddComponent<Kestrel::Engine::Canvas>();
    auto& fill = GameObject::Create("Fill", &bar.GetTransform()).AddComponent<Kestrel::Engine::Image>();
    auto& progress = bar.AddComponent<Ui::TimedProgressBar>();
    progress.progressBar = &fill;

    const Entity entity = world.CreateEntity();
    ResourceContainerComponent container;
    container.respawnTime = 10;
    container.stages.resize(3);
    container.stage = 3;
    world.GetStash<ResourceContainerComponent>().Set(entity, container);
    ResourceContainerView view;
    view.canvas = &canvas;
    view.timedProgressBar = &progress;
    view.visualStages = {&renderer};
    // The current materials are stored per renderer while it still wears the unlocked look, so
    // this has to come before any lock is shown.
    view.unlockedMaterials.emplace(&renderer, renderer.SharedMaterials());
    view.lockedMaterials = {locked};
    view.Initialize(false);
    world.GetStash<ResourceContainerView>().Set(entity, std::move(view));
    world.GetStash<ShouldShowRespawnProgressBar>().Set(entity, {});
    world.GetStash<ResourceContainerRespawning>().Set(entity, ResourceContainerRespawning{4});
    world.GetStash<ResourceContainerRespawnStartFrame>().Set(entity, {});
    items.Frame();
    EXPECT_TRUE(bar.ActiveSelf());
    // The fill is the part of the wait already over: 1 - 4 / 10 = 0.6. No respawn system runs in
    // this world, so the remaining time stays at 4 and the value is exact.
    EXPECT_NEAR(fill.FillAmount(), 0.6f, 1e-5);

    world.GetStash<ResourceContainerComponent>().Get(entity).isLocked = true;
    items.Frame();
    EXPECT_EQ(renderer.SharedMaterials().front(), locked);
    // A look set by someone else stays while the lock does not change.
    renderer.SetSharedMaterials({bark});
    // The container is still locked here. If the system applied materials on each frame instead of
    // on a change of the lock, this frame would put the locked one back.
    items.Frame();
    EXPECT_EQ(renderer.SharedMaterials().front(), bark);
    world.GetStash<ResourceContainerComponent>().Get(entity).isLocked = false;
    world.GetStash<ResourceContainerRespawning>().Remove(entity);
    world.GetStash<ResourceContainerRespawnFinishFrame>().Set(entity, {});
    items.Frame();
    EXPECT_EQ(renderer.SharedMaterials().front(), bark);
    EXPECT_FALSE(bar.ActiveSelf());
    items.cobble->PopSystems();
}

TEST(ResourceContainerTest, AUnitInsideAContainerThatComesBackStandsOnTheRingOfItsColliderAfterThePhysicsStep) {
    Kestrel::Testing::EngineHarness harness;
    Testing::ItemWorld items;
    items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                  .Initializer(std::make_shared<Units::CollisionDisposeInitializer>())
                                  .Fixed(std::make_shared<Units::FrameCollisionDetectionSystem>())
                                  .Update(std::make_shared<ResourceContainerPushSystem>(nullptr))
                                  .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                  .Build());
    items.Frame();
    Kestrel::Ecs::World& world = *items.world;
    Kestrel::Engine::GameObject::Create("Stage").AddComponent<Kestrel::Nav::PathFinderComponent>();
    const Kestrel::Engine::Vector3 center{2, 0, 3};
    // The layer the container pushes out.
    constexpr int UnitLayer = 9;
    GameObject& unitObject = GameObject::Create("Unit");
    // The object stays inactive until its layer, position, collider and components are in place,
    // so that it becomes active fully configured.
    unitObject.SetActive(false);
    unitObject.SetLayer(UnitLayer);
    unitObject.GetTransform().SetPosition(center);
    unitObject.AddComponent<Kestrel::Engine::CapsuleCollider>();
    auto& follower = unitObject.AddComponent<Kestrel::Nav::PathFollowerComponent>();
    auto& target = unitObject.AddComponent<Units::CollisionTargetProvider>();
    unitObject.SetActive(true);
    world.Commit();
    const Entity unit = target.GetEntity();
    Ecs::Common::UnitAgent agent;
    agent.settings.aiPath = &follower;
    world.GetStash<Ecs::Common::UnitAgent>().Set(unit, agent);

    GameObject& treeObject = GameObject::Create("Tree");
    treeObject.GetTransform().SetPosition(center);
    const Entity tree = world.CreateEntity();
    ResourceContainerComponent container;
    // The mask has one bit per layer, so shifting 1 by 9 selects only the unit's layer.
    container.pushOutMask = Kestrel::Engine::LayerMask(1 << UnitLayer);
    world.GetStash<ResourceContainerComponent>().Set(tree, container);
    world.GetStash<Ecs::Common::TransformComponent>().Set(tree, {&treeObject.GetTransform()});
    // The 1.5 is the collider radius that the final distance is checked against.
    world.GetStash<Ecs::Common::PhysicsComponent>().Set(tree, Ecs::Common::PhysicsComponent{{}, 2, 1.5f});
    world.GetStash<ResourceContainerRespawnFinishFrame>().Set(tree, {});
    auto& pushers = world.Filter().With<Pusher>().Build();
    items.Frame();
    // The push takes two frames: the first only leaves a pusher with its detector, and the unit
    // can be moved once a physics step has reported who is inside.
    EXPECT_FALSE(pushers.IsEmpty()) << "a detector waits for the physics step";
    // Taken off before the second frame, so the container isn't treated as having just come back
    // again, which would leave a new pusher behind.
    world.GetStash<ResourceContainerRespawnFinishFrame>().Remove(tree);
    items.Frame();
    harness.RunFrame();
    const Kestrel::Engine::Vector3 moved = follower.Position();
    const float dx = moved.x - center.x;
    const float dz = moved.z - center.z;
    // Distance is measured on the ground plane only. The unit began exactly at the center, where
    // there is no direction to push along, and must still end on the ring.
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 1.5f, 1e-3);
    EXPECT_TRUE(pushers.IsEmpty());
    items.cobble->PopSystems();
}

TEST(ResourceContainerTest, ATweenLevelWithoutSettingsKeepsTheLookAndAForcedOneShowsAtOnce) {
    Kestrel::Testing::EngineHarness harness;
    GameObject& object = GameObject::Create("Tree");
    auto& animator = object.AddComponent<ResourceContainerTweenAnimator>();
    GameObject& root = GameObject::Create("Root", &object.GetTransform());
    animator.root = &root.GetTransform();
    for (int i = 0; i < 3; ++i) {
        animator.levels.emplace_back(&GameObject::Create("Level", &root.GetTransform()));
    }
    ResourceContainerLevelSettings second;
    second.level = 1;
    for (auto* curve : {&second.scale.x, &second.scale.y, &second.scale.z}) {
        // Each axis runs from scale 2 at time 0 to 0.5 at time 1, so the start, the end and the
        // untouched scale of 1 can all be told apart.
        curve->SetKeys({{0, 2}, {1, 0.5f}});
    }
    // The only entry sits at index 0 but is meant for level 1, so settings must be matched by
    // their level value, not by position in the list.
    animator.levelSettings = {second};
    animator.SetLevelActive(0);

    // Level 2 has no settings, so even a forced change leaves the old level visible and the scale
    // untouched.
    animator.ChangeLevel(2, true);
    EXPECT_TRUE(animator.levels[0]->ActiveSelf());
    EXPECT_FALSE(animator.levels[2]->ActiveSelf());
    EXPECT_EQ(root.GetTransform().LocalScale(), Kestrel::Engine::Vector3::One());

    animator.ChangeLevel(1, true);
    EXPECT_FALSE(animator.levels[0]->ActiveSelf());
    EXPECT_TRUE(animator.levels[1]->ActiveSelf());
    // A forced change jumps to the end of the curve, 0.5, without waiting for frames to play it.
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 0.5f);
}

TEST(ResourceContainerTest, MissingVisualStagesAreLookedUpWithAWarningAndNoneFoundIsAnError) {
    Kestrel::Testing::EngineHarness harness;
    for (const bool withRenderer : {true, false}) {
        // Created anew for each pass, so messages from the first can't satisfy the checks of the
        // second.
        Kestrel::Testing::LogCapture log;
        GameObject& object = GameObject::Create("Tree_A");
        object.SetActive(false);
        auto& tween = object.AddComponent<ResourceContainerTweenAnimator>();
        GameObject& level = GameObject::Create("Level", &object.GetTransform());
        // The level is inactive, so the lookup has to find renderers on hidden objects too.
        level.SetActive(false);
        if (withRenderer) {
            level.AddComponent<Kestrel::Engine::MeshRenderer>();
        }
        tween.levels.emplace_back(&level);
        auto& provider = object.AddComponent<ResourceContainerProvider>();
        provider.GetData().animationSettings.type = ResourceContainerAnimationType::Tween;
        provider.GetData().animationSettings.tweenAnimator = &tween;
        provider.EnsureVisualStage();
        EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning,
                                 "Не настроено поле ResourceContainerProvider.visualStages для объекта Tree_A. "
                                 "Попытка определеить в рантайме, но нужно запечь в редакторе!"));
        EXPECT_EQ(provider.GetData().visualStages.size(), withRenderer ? 1u : 0u);
        // The warning appears in both passes because the field was empty at the start. The error
        // is added only when the lookup finds no renderer, and the list then stays empty.
        EXPECT_EQ(log.Contains(Kestrel::Engine::LogType::Error,
                               "Не удалось проинициализировать поле ResourceContainerProvider.visualStages для "
                               "объекта Tree_A"),
                  !withRenderer);
    }
}

TEST(ResourceContainerTest, AnUnknownAnimationTypeIsOutOfRange) {
    ResourceContainerAnimator animator;
    // The cast produces a value that no supported animation type has. Both entry points must
    // reject it with an exception instead of silently doing nothing.
    animator.settings.type = static_cast<ResourceContainerAnimationType>(2);
    EXPECT_THROW(ResourceContainerAnimationSystem::ChangeLevel(animator, 1, false), Kestrel::ArgumentOutOfRangeException);
    EXPECT_THROW(ResourceContainerAnimationSystem::Respawn(animator), Kestrel::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Cobbleton::Items
