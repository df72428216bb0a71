/*
 * Checks the entity, world and scene object helpers by running worlds frame by frame. Plain tests
 * build a world on the spot; DisposeHelpersTest adds a stage group with the two dispose systems,
 * and SceneObjectsTest lets the engine harness drive the world, so that object destruction and
 * entity cleanup meet in one frame. Deferred removals are observed after a frame, while disposing
 * an entity directly is checked at once. Several tests compare the idle count of the shared entity
 * list pool before and after a disposal to show that a list came back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "platform/base/CollectionPool.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "world/CobbleWorld.h"
#include "world/common/EntityRegistry.h"
#include "world/common/EntityRegistryDisposeSystem.h"
#include "world/common/GameObjectActivationSystem.h"
#include "world/common/GameObjectDestroyCleanupSystem.h"
#include "world/common/TransformComponent.h"
#include "world/common/TransformComponentProvider.h"
#include "world/common/destroy/AlsoDestroy.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"
#include "world/extensions/GameObjectExtensions.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Testing {
namespace {

using namespace Ecs::Extensions;
using Ecs::SystemGroupIds;
using Ecs::Common::EntityRegistry;
using Ecs::Common::OneFrame::DestroyEntityCleanupSystem;
using Ecs::Common::OneFrame::DestroyEntityFlag;
using EntityList = std::vector<Entity>;

struct HitFrame {};
struct Health {
    int value = 0;
};

std::string Alive(const char* name, const Entity& entity) {
    return std::string(name) + (entity.IsAlive() ? " alive" : " gone");
}

// Frame 2 is the one under test. An Update step marks two entities and creates a one-frame
// request, a Late step withdraws one mark, and observers in three groups record who is still
// alive. The marked entity and the request must outlast the stage and Ui cleanups and go in
// GlobalPostStage.
TEST(EntityHelpersTest, EntitiesMarkedForRemovalGoInTheGlobalPostStageCleanupAfterTheStageSawThem) {
    Events events;
    Events ignored;
    auto world = MakeWorld();
    Ecs::CobbleWorld cobble(world);
    Entity marked;
    Entity request;
    Entity kept;
    int frame = 1;
    // Builds an observer. The entities and the frame number are captured by reference, as they are
    // assigned later; `where` is copied because it is a parameter that ends when `look` returns.
    const auto look = [&](const char* where) {
        return [&, where](World&) {
            if (frame == 2) {
                events.push_back(std::string(where) + ": " + Alive("marked", marked) + ", " +
                                 Alive("request", request) +
                                 (world->GetStash<HitFrame>().Has(request) ? " with its frame" : ""));
            }
        };
    };
    cobble.PushSystems(
        GroupBuilder(SystemGroupIds::Stage)
            .Update(std::make_shared<UpdateStep>(ignored, "mark",
                                                 [&](World& w) {
                                                     if (frame != 2) {
                                                         return;
                                                     }
                                                     RegisterOneFrameFilter<HitFrame>(
                                                         w, Ecs::Common::OneFrame::CleanupOrder::Cleanup);
                                                     marked = w.CreateEntity();
                                                     MarkToRemove(marked);
                                                     // The second mark must change nothing and raise no
                                                     // error.
                                                     MarkToRemove(marked);
                                                     request = CreateOneFrameEntity(w);
                                                     w.GetStash<HitFrame>().Add(request);
                                                     kept = w.CreateEntity();
                                                     MarkToRemove(kept);
                                                 }))
            .Late(std::make_shared<LateStep>(ignored, "stage late", look("stage late")))
            .Late(std::make_shared<LateStep>(ignored, "rescue",
                                             [&](World& w) {
                                                 // Taking the flag off before GlobalPostStage cancels
                                                 // the removal; the mark is a request until that
                                                 // cleanup runs.
                                                 if (frame == 2) {
                                                     w.GetStash<DestroyEntityFlag>().Remove(kept);
                                                 }
                                             }))
            .Cleanup(std::make_shared<CleanupStep>(ignored, "stage cleanup", look("stage cleanup")))
            .Build());
    cobble.PushSystems(GroupBuilder(SystemGroupIds::Ui)
                           .Cleanup(std::make_shared<CleanupStep>(ignored, "ui cleanup", look("ui cleanup")))
                           .Build());
    // The destroying system stands ahead of the observer; in the reverse order the last event
    // would still report both as alive.
    cobble.PushSystems(GroupBuilder(SystemGroupIds::GlobalPostStage)
                           .Cleanup(std::make_shared<DestroyEntityCleanupSystem>())
                           .Cleanup(std::make_shared<CleanupStep>(ignored, "after", look("after")))
                           .Build());

    // Frame 1 runs with nothing marked, and frame 3 gives `kept` another full cleanup to survive.
    // Neither adds events, so the four expected lines come from frame 2.
    for (; frame <= 3; ++frame) {
        RunFrame(*world);
    }
    EXPECT_EQ(events, (Events{"stage late: marked alive, request alive with its frame",
                              "stage cleanup: marked alive, request alive with its frame",
                              "ui cleanup: marked alive, request alive with its frame",
                              "after: marked gone, request gone"}));
    EXPECT_TRUE(kept.IsAlive());
}

// A world whose stage group wakes the dispose helpers, so AlsoDestroy and EntityRegistry are
// disposed when they leave.
class DisposeHelpersTest : public ::testing::Test {
protected:
    // Runs one frame so the stage's initializers are in force before a test body disposes
    // anything.
    void SetUp() override {
        cobble.PushSystems(stage);
        RunFrame(*world);
    }

    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> stage =
        GroupBuilder(SystemGroupIds::Stage)
            .Initializer(std::make_shared<Ecs::Common::EntityRegistryDisposeSystem>())
            .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
            .Build();
};

TEST_F(DisposeHelpersTest, DestroyingAnOwnerDestroysItsLiveMembersOnlyAndReturnsTheSet) {
    const Entity owner = world->CreateEntity();
    const Entity member = DestroyWith(world->CreateEntity(), owner);
    const Entity early = world->CreateEntity();
    DestroyWith(early, owner);
    // A repeated pair is stored once: `member` and `early` make 2, not 3.
    DestroyWith(early, owner);
    EXPECT_EQ(world->GetStash<Ecs::Common::Destroy::AlsoDestroy>().Get(owner).entities->size(), 2u);
    // Disposing the member leaves its stale handle in the owner's set, and the commit frees its
    // slot for reuse.
    world->DisposeEntity(early);
    world->Commit();
    // The freed slot goes to a new entity: the stale member must not reach it.
    const Entity successor = world->CreateEntity();
    // Without slot reuse the check on `successor` would prove nothing, so the test stops here if
    // the index differs.
    ASSERT_EQ(successor.index, early.index);
    // Taken right before the disposal, so the set going back to the pool shows up as exactly one
    // more idle list.
    const std::size_t idle = Kestrel::CollectionPool<EntityList>::IdleCount();

    world->DisposeEntity(owner);

    EXPECT_FALSE(member.IsAlive());
    EXPECT_TRUE(successor.IsAlive());
    EXPECT_EQ(Kestrel::CollectionPool<EntityList>::IdleCount(), idle + 1);
}

// `tied` has been through a frame before the group is removed and `late` has not; both must go.
// `free` is the control: an untied entity outlives the systems.
TEST_F(DisposeHelpersTest, EntitiesTiedToTheSystemsGoWithTheStageGroup) {
    const Entity tied = DestroyWithSystems(world->CreateEntity());
    const Entity free = world->CreateEntity();
    RunFrame(*world);
    // Tied between frames, with no commit since.
    const Entity late = DestroyWithSystems(world->CreateEntity());

    cobble.RemoveSystems(stage);

    EXPECT_FALSE(tied.IsAlive());
    EXPECT_FALSE(late.IsAlive());
    EXPECT_TRUE(free.IsAlive());
}

// One call on the registry; `target` is an index, 0 or 1, into the test's pair of target entities.
struct RegistryStep {
    enum Kind { Add, Remove, RemoveAndDestroyEmpty } kind;
    int target;
};

struct RegistryCase {
    const char* name;
    std::vector<RegistryStep> steps;
    // The registry's targets at the end; null when the entity has no registry.
    std::vector<int> expected;
    bool hasRegistry;
};

TEST_F(DisposeHelpersTest, RegistryOperations) {
    using S = RegistryStep;
    // The second case fixes which entry goes: adding 0, 1, 0 and removing 0 must leave {1, 0}, so
    // the first match is taken out and the rest keep their order. Removing the last match, or
    // filling the gap with the last entry, would give {0, 1}. The sixth case removes a target that
    // is not listed, yet the registry goes because it is already empty.
    const RegistryCase cases[] = {
        {"a target added twice is held twice", {{S::Add, 0}, {S::Add, 0}}, {0, 0}, true},
        {"one removal leaves one", {{S::Add, 0}, {S::Add, 1}, {S::Add, 0}, {S::Remove, 0}}, {1, 0}, true},
        {"removing a target not listed changes nothing", {{S::Add, 0}, {S::Remove, 1}}, {0}, true},
        {"an emptied registry is kept without destroyEmpty", {{S::Add, 0}, {S::Remove, 0}}, {}, true},
        {"destroyEmpty drops the emptied registry", {{S::Add, 0}, {S::RemoveAndDestroyEmpty, 0}}, {}, false},
        {"destroyEmpty drops an already empty registry",
         {{S::Add, 0}, {S::Remove, 0}, {S::RemoveAndDestroyEmpty, 1}},
         {},
         false},
        {"destroyEmpty keeps a registry that still lists others",
         {{S::Add, 0}, {S::Add, 1}, {S::RemoveAndDestroyEmpty, 0}},
         {1},
         true},
        {"removing from an entity without a registry does nothing",
         {{S::RemoveAndDestroyEmpty, 0}},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity entity = world->CreateEntity();
        const Entity targets[] = {world->CreateEntity(), world->CreateEntity()};
        std::size_t idleBeforeLastStep = 0;
        for (const auto& step : c.steps) {
            // Refreshed before each step, so after the loop it holds the count from just before
            // the last one. An earlier reading would not do: Add can take a list out of the pool,
            // which would hide the later return.
            idleBeforeLastStep = Kestrel::CollectionPool<EntityList>::IdleCount();
            switch (step.kind) {
                case S::Add:
                    EXPECT_EQ(AddRegistry(entity, targets[step.target]), entity);
                    break;
                case S::Remove:
                    RemoveRegistry(entity, targets[step.target], false);
                    break;
                case S::RemoveAndDestroyEmpty:
                    RemoveRegistry(entity, targets[step.target], true);
                    break;
            }
        }
        const auto* registry = world->GetStash<EntityRegistry>().TryGet(entity);
        ASSERT_EQ(registry != nullptr, c.hasRegistry);
        std::vector<int> listed;
        for (std::size_t i = 0; registry != nullptr && i < registry->Count(); ++i) {
            listed.push_back((*registry)[i] == targets[0] ? 0 : 1);
        }
        EXPECT_EQ(listed, c.expected);
        EXPECT_EQ(HasInRegistry(entity, targets[0]),
                  std::find(c.expected.begin(), c.expected.end(), 0) != c.expected.end());
        // A registry that went away gave its list back.
        const bool created = !c.steps.empty() && c.steps.front().kind == S::Add;
        if (created && !c.hasRegistry) {
            EXPECT_EQ(Kestrel::CollectionPool<EntityList>::IdleCount(), idleBeforeLastStep + 1);
        }
    }
}

// Covers the other way a registry ends: its entity is disposed while the list still holds a
// target. The idle count is read after AddRegistry, when the list is already in use.
TEST_F(DisposeHelpersTest, ARegistryDisposedWithItsEntityGivesItsListBack) {
    const Entity entity = AddRegistry(world->CreateEntity(), world->CreateEntity());
    const std::size_t idle = Kestrel::CollectionPool<EntityList>::IdleCount();
    world->DisposeEntity(entity);
    EXPECT_EQ(Kestrel::CollectionPool<EntityList>::IdleCount(), idle + 1);
}

// Add, TryAdd and Set differ on a component that is already there. Starting from Health 3, TryAdd
// leaves it at 3, Add with 9 leaves it too but logs an error, and Set overwrites it with 7.
TEST(EntityHelpersTest, ChainedSettersAndDirtyFlags) {
    Kestrel::Testing::LogCapture log;
    auto world = MakeWorld();
    auto& health = world->GetStash<Health>();
    const Entity entity =
        SetComponentChained(AddComponentChained<HitFrame>(world->CreateEntity()), Health{3});

    EXPECT_EQ(TryAddComponentChained<Health>(entity), entity);
    EXPECT_EQ(health.Get(entity).value, 3);
    AddComponentChained(entity, Health{9});
    EXPECT_EQ(health.Get(entity).value, 3);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "already has component"));
    SetComponentChained(entity, Health{7});
    EXPECT_EQ(health.Get(entity).value, 7);
    EXPECT_FALSE(world->GetStash<HitFrame>().Has(RemoveComponentChained<HitFrame>(entity)));

    EXPECT_EQ(SetDirty(SetDirty(entity)), entity);
    // Setting the flag twice leaves a single one: the first removal reports true and the second
    // false.
    EXPECT_TRUE(RemoveDirty(entity));
    EXPECT_FALSE(RemoveDirty(entity));
    EXPECT_FALSE(HasTimer(entity));

    world->DisposeEntity(entity);
    // On a disposed entity, setting the flag throws while removing it merely reports false.
    EXPECT_THROW(SetDirty(entity), Kestrel::InvalidOperationException);
    EXPECT_FALSE(RemoveDirty(entity));
}

class Marker final : public Kestrel::Engine::Component {};

class SceneObjectsTest : public ::testing::Test {
protected:
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};

    void SetUp() override {
        // From here on engine.RunFrame also runs the world's groups, so the tests of this fixture
        // do not step the world themselves.
        world->SetDrivenByEngine(true);
        cobble.PushSystems(GroupBuilder(SystemGroupIds::Stage)
                               .Cleanup(std::make_shared<Ecs::Common::GameObjectDestroyCleanupSystem>())
                               .Cleanup(std::make_shared<Ecs::Common::GameObjectActivationSystem>())
                               .Build());
        cobble.PushSystems(GroupBuilder(SystemGroupIds::GlobalPostStage)
                               .Cleanup(std::make_shared<DestroyEntityCleanupSystem>())
                               .Build());
        engine.RunFrame();
    }
};

TEST_F(SceneObjectsTest, ActivationRequestsSwitchTheObjectAndGoInTheSameCleanup) {
    Kestrel::Testing::LogCapture log;
    auto& object = Kestrel::Engine::GameObject::Create("door");
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> gone(&Kestrel::Engine::GameObject::Create("gone"));
    Kestrel::Engine::Object::Destroy(gone.Get());
    // Lets the destruction take effect, so `gone` no longer refers to a live object when the
    // request is made.
    engine.RunFrame();
    auto& requests = world->GetStash<Ecs::Common::GameObjectActivationRequest>();
    const Entity request = world->CreateEntity();
    requests.Set(request, {&object, false});
    const Entity stale = world->CreateEntity();
    requests.Set(stale, {gone, true});
    engine.RunFrame();

    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FALSE(request.IsAlive());
    // The request of an object destroyed meanwhile goes too, without an error.
    EXPECT_FALSE(stale.IsAlive());
    EXPECT_TRUE(log.Entries().empty());
}

// The flag ties the object to the entity. The stage cleanup can act on it while the marked entity
// is still alive, since marked entities go later, in GlobalPostStage; one frame therefore ends
// both.
TEST_F(SceneObjectsTest, AnObjectTiedToAMarkedEntityIsDestroyedWithIt) {
    auto& object = Kestrel::Engine::GameObject::Create("crate");
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> handle(&object);
    const Entity entity = world->CreateEntity();
    world->GetStash<Ecs::Common::GameObjectDestroyFlag>().Set(entity, {&object});
    MarkToRemove(entity);
    engine.RunFrame();

    EXPECT_FALSE(handle);
    EXPECT_FALSE(entity.IsAlive());
}

TEST_F(SceneObjectsTest, TransformComponentDestroyDestroysTheObjectOnce) {
    auto& object = Kestrel::Engine::GameObject::Create("unit");
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> handle(&object);
    Ecs::Common::TransformComponent component{&object.GetTransform()};
    component.Destroy();
    EXPECT_EQ(component.Transform(), nullptr);
    // The first call cleared the transform, so this one must do nothing. The object itself is
    // checked after the next engine frame.
    component.Destroy();
    engine.RunFrame();
    EXPECT_FALSE(handle);
}

TEST_F(SceneObjectsTest, TheProviderLinksTheObjectsEntityToItsOwnTransform) {
    // The provider is given no world, so the lookups below hold only if the default world is the
    // fixture's.
    ASSERT_EQ(Kestrel::Ecs::World::Default(), world.get());
    auto& object = Kestrel::Engine::GameObject::Create("unit");
    auto& provider = object.AddComponent<Ecs::Common::TransformComponentProvider>();
    const Entity entity = provider.GetEntity();
    ASSERT_TRUE(entity.IsAlive());
    EXPECT_EQ(world->GetStash<Ecs::Common::TransformComponent>().Get(entity).Transform(),
              &object.GetTransform());

    Kestrel::Engine::Object::Destroy(&object);
    engine.RunFrame();
    EXPECT_FALSE(entity.IsAlive());
}

TEST_F(SceneObjectsTest, TryGetComponentInParentWalksUpToTheRoot) {
    auto& root = Kestrel::Engine::GameObject::Create("root");
    auto& parent = Kestrel::Engine::GameObject::Create("parent", &root.GetTransform());
    auto& child = Kestrel::Engine::GameObject::Create("child", &parent.GetTransform());
    auto& marker = root.AddComponent<Marker>();
    // The walk goes child, parent, root, and must find the marker although its object is inactive.
    root.SetActive(false);

    Marker* found = nullptr;
    EXPECT_TRUE(TryGetComponentInParent(child.GetTransform(), found));
    EXPECT_EQ(found, &marker);

    auto& lonely = Kestrel::Engine::GameObject::Create("lonely");
    // `found` still points at the marker from the search above; a failed search must reset it to
    // null rather than leave it.
    EXPECT_FALSE(TryGetComponentInParent(lonely.GetTransform(), found));
    EXPECT_EQ(found, nullptr);
}

}  // namespace
}  // namespace Cobbleton::Testing
