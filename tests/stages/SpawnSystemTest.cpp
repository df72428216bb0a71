/*
 * Drives a spawn system through whole frames against a real world, registry, database and state
 * repository, with a crate type whose template builds a test can hold open. An object placed on
 * the scene is seen by the system in the next frame, waits under a loading flag while its template
 * is built, and spawns in a later update once the template is ready. The tests read the outcome
 * from the components on the entity, from the shared registry and database, and from the error
 * log. Further tests cover saved records, failed builds, and what remains after the system is
 * removed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/records/DisposedWorldObjectState.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/spawn/SpawnSystem.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/actions/ShowMe.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::Engine::LogType;
using Stages::IsLoadingFlag;
using Stages::WorldObjectComponent;
using UniqueIdComponent = Ecs::UniqueId::UniqueIdComponent;

class CrateModel final : public Stages::WorldObjectDataModel {};

// A placed crate, as its provider puts it on the scene entity.
struct Crate final : Stages::IDataComponent, Stages::IPhysicalComponent {
    std::shared_ptr<CrateModel> model;
    std::shared_ptr<App::BaseDataModel> Model() const override { return model; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> Transform() const override { return {}; }
    Kestrel::Engine::Ref<Kestrel::Engine::Collider> Physics() const override { return {}; }
};

struct CrateTemplate {
    std::string modelId;
};

struct CrateComponent {
    std::string templateId;
    // Tells which CreateRuntimeComponent overload ran: true for the one that takes a saved state,
    // false for the one without.
    bool restored = false;
};

class CrateState final : public Cobbleton::World::WorldObjectState {
public:
    // This name turns up in quotes in the error logged when a record of another kind is found for
    // a crate.
    static constexpr std::string_view TypeName = "crate";
    CrateState(std::string modelId, std::string uniqueId)
        : WorldObjectState(std::string(TypeName), std::move(modelId), std::move(uniqueId)) {}
};

// Builds templates at once, or holds each build until the test releases it.
class CrateSpawnSystem final : public Stages::SpawnSystem<Crate, CrateTemplate, CrateComponent, CrateState> {
public:
    // Counts builds started, not builds finished, because it goes up before the coroutine can
    // suspend.
    int builds = 0;
    bool holdBuilds = false;
    // One source per held build, in the order the builds began, so front() belongs to the model
    // seen first and back() to the one seen last.
    std::vector<Kestrel::CompletionSource<CrateTemplate>> pending;

protected:
    // With holdBuilds off the coroutine finishes without suspending, so the template exists within
    // the same update. With it on, the result comes from whatever the test sets on the matching
    // entry of pending, including an exception.
    Kestrel::Task<CrateTemplate> CreateTemplate(Crate data, Kestrel::CancellationToken token) override {
        ++builds;
        if (!holdBuilds) {
            co_return CrateTemplate{data.model->Id()};
        }
        pending.emplace_back();
        // The task is copied into a local before the wait. A later build may grow the vector and
        // move its sources, so the coroutine must not hold a reference into it.
        auto wait = pending.back().Task();
        (void)token;
        CrateTemplate built = co_await wait;
        co_return built;
    }
    void CreateRuntimeComponent(const Crate&, const CrateTemplate& objectTemplate,
                                Kestrel::Ecs::Entity entity) override {
        World()->GetStash<CrateComponent>().Set(entity, CrateComponent{objectTemplate.modelId, false});
    }
    // Takes the saved state only to be selected as the restoring overload; the state's content is
    // not copied into the component.
    void CreateRuntimeComponent(const Crate&, const CrateTemplate& objectTemplate, const CrateState&,
                                Kestrel::Ecs::Entity entity) override {
        World()->GetStash<CrateComponent>().Set(entity, CrateComponent{objectTemplate.modelId, true});
    }
};

class SpawnSystemTest : public ::testing::Test {
protected:
    // The current stage and its state are stored before the system is constructed and pushed, so
    // both are in place when its first update runs.
    SpawnSystemTest() {
        stageProvider->SetStage("LOC_1");
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
        system->Construct(database, registry, repository, stageProvider, session.Token());
        group = GroupBuilder(Ecs::SystemGroupIds::Stage).Update(system).Build();
        cobble.PushSystems(group);
    }
    // Cancels the session before disposing the world, so work bound to the session token is told
    // to stop while the world still exists.
    ~SpawnSystemTest() override {
        session.Cancel();
        world->Dispose();
    }

    // Returns one shared instance per id. The lookup inserts a null pointer on the first request,
    // which is then filled, so two crates placed as "CRATE" point to the same model.
    std::shared_ptr<CrateModel> Model(const std::string& id) {
        auto& model = models[id];
        if (!model) {
            model = std::make_shared<CrateModel>();
            model->SetName(id);
        }
        return model;
    }

    // Puts on the entity just the scene data and its unique id. Nothing spawns here; the system
    // first meets the object in the next Frame().
    Entity Place(const std::string& modelId, const std::string& uniqueId) {
        Entity entity = world->CreateEntity();
        Crate crate;
        crate.model = Model(modelId);
        world->GetStash<Crate>().Set(entity, crate);
        world->GetStash<UniqueIdComponent>().Set(entity, UniqueIdComponent{uniqueId});
        return entity;
    }

    bool Spawned(Entity entity) { return world->GetStash<CrateComponent>().Has(entity); }
    bool Loading(Entity entity) { return world->GetStash<IsLoadingFlag>().Has(entity); }
    void Frame() { RunFrame(*world); }

    Kestrel::Testing::EngineHarness engine;
    // Must stay above repository, whose initialiser opens storage from it. Members are initialised
    // in declaration order, and world has to precede cobble for the same reason.
    SaveFolder save;
    Kestrel::CancellationTokenSource session;
    std::map<std::string, std::shared_ptr<CrateModel>> models;
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider =
        std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<CrateSpawnSystem> system = std::make_shared<CrateSpawnSystem>();
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
};

TEST_F(SpawnSystemTest, ObjectsOfOneModelSeenInOneFrameShareOneTemplateAndSpawnInThePassAfterItIsReady) {
    system->holdBuilds = true;
    const std::vector<Entity> crates{Place("CRATE", "c1"), Place("CRATE", "c2"), Place("CRATE", "c3")};
    // Three objects of one model are met in this update, yet one build starts and the three of
    // them wait on it.
    Frame();
    EXPECT_EQ(system->builds, 1);
    for (Entity crate : crates) {
        EXPECT_TRUE(Loading(crate));
        EXPECT_FALSE(Spawned(crate));
    }

    // Completing the build must not spawn anything by itself: the checks that follow run before
    // another frame.
    system->pending.front().TrySetResult(CrateTemplate{"CRATE"});
    for (Entity crate : crates) {
        EXPECT_FALSE(Spawned(crate)) << "spawns happen only in the system's own update";
    }
    Frame();
    for (Entity crate : crates) {
        EXPECT_TRUE(Spawned(crate));
        EXPECT_FALSE(Loading(crate));
        // The scene component is taken off once the object has spawned, and WorldObjectComponent
        // now carries its model and unique ids.
        EXPECT_FALSE(world->GetStash<Crate>().Has(crate));
        EXPECT_EQ(world->GetStash<WorldObjectComponent>().Get(crate).modelId, "CRATE");
    }
    EXPECT_EQ(world->GetStash<WorldObjectComponent>().Get(crates[1]).uniqueId, "c2");
    const std::vector<Entity>* listed = nullptr;
    ASSERT_TRUE(registry->TryGet("CRATE", listed));
    EXPECT_THAT(*listed, ::testing::UnorderedElementsAreArray(crates));
    EXPECT_TRUE(database->Has("CRATE"));
}

TEST_F(SpawnSystemTest, AnObjectWhoseTemplateIsCachedSpawnsInTheUpdateItIsFirstSeenWithItsShowMeData) {
    // Builds are not held here, so this first frame leaves the CRATE template cached for the
    // second crate.
    Place("CRATE", "c1");
    Frame();
    const Entity late = Place("CRATE", "c2");
    auto& target = Kestrel::Engine::GameObject::Create("Target");
    // Set before the crate's first update, since the spawn has to turn this data into a
    // ShowMeComponent with the same target.
    world->GetStash<Ecs::Actions::ShowMeDataComponent>().Set(late, {&target.GetTransform(), {}});
    Frame();
    EXPECT_TRUE(Spawned(late));
    // Still one build after two frames: the second crate used the cached template.
    EXPECT_EQ(system->builds, 1);
    const auto* showMe = world->GetStash<Ecs::Actions::ShowMeComponent>().TryGet(late);
    ASSERT_NE(showMe, nullptr);
    EXPECT_EQ(showMe->target.Get(), &target.GetTransform());
}

TEST_F(SpawnSystemTest, ASavedRecordSelectsTheRestoringCreationAndNoRecordTheFreshOne) {
    // Only "saved" has a record under LOC_1. Both crates share a model, so the unique id alone
    // decides which creation path each one takes.
    repository->AddObjectState("LOC_1", std::make_shared<CrateState>("CRATE", "saved"));
    const Entity saved = Place("CRATE", "saved");
    const Entity fresh = Place("CRATE", "fresh");
    Frame();
    EXPECT_TRUE(world->GetStash<CrateComponent>().Get(saved).restored);
    EXPECT_FALSE(world->GetStash<CrateComponent>().Get(fresh).restored);
}

TEST_F(SpawnSystemTest, ASpawnedObjectIsNotSpawnedAgainWhenItLosesItsRuntimeComponent) {
    const Entity crate = Place("CRATE", "c1");
    Frame();
    // Removing the runtime component makes the crate look unspawned. The next frame must neither
    // create it again nor list it a second time, so the registry still holds one entry.
    world->GetStash<CrateComponent>().Remove(crate);
    Frame();
    EXPECT_FALSE(Spawned(crate));
    const std::vector<Entity>* listed = nullptr;
    ASSERT_TRUE(registry->TryGet("CRATE", listed));
    EXPECT_EQ(listed->size(), 1u);
}

TEST_F(SpawnSystemTest, DisposeRemovesTemplatesRegistryListsAndSpawnedObjects) {
    const Entity a = Place("CRATE", "c1");
    const Entity b = Place("BARREL", "b1");
    Frame();
    ASSERT_TRUE(Spawned(a) && Spawned(b));

    // Removing the group is what disposes the system in this test; the world itself stays up, so
    // the entities can still be queried afterwards.
    cobble.RemoveSystems(group);

    EXPECT_FALSE(database->Has("CRATE"));
    EXPECT_FALSE(database->Has("BARREL"));
    const std::vector<Entity>* listed = nullptr;
    EXPECT_FALSE(registry->TryGet("CRATE", listed));
    Entity found;
    // The registry must forget both of its lookups, by model id and by unique id.
    EXPECT_FALSE(registry->TryGetByUniqueId("b1", found));
    EXPECT_FALSE(world->IsAlive(a));
    EXPECT_FALSE(world->IsAlive(b));
}

// The counterpart of the previous test: an object still waiting for its template is not destroyed
// on disposal, whereas spawned ones are. No template reaches the database either, because the held
// build had not finished.
TEST_F(SpawnSystemTest, DisposeCancelsABuildStillRunningSoTheNextStageBuildsAgain) {
    system->holdBuilds = true;
    const Entity crate = Place("CRATE", "c1");
    Frame();
    cobble.RemoveSystems(group);
    EXPECT_FALSE(database->Has("CRATE"));
    EXPECT_TRUE(world->IsAlive(crate));
}

TEST_F(SpawnSystemTest, AFailingTemplateDropsEveryObjectWaitingOnItAndTheStageStillLoads) {
    Kestrel::Testing::LogCapture log;
    system->holdBuilds = true;
    const std::vector<Entity> crates{Place("CRATE", "c1"), Place("CRATE", "c2")};
    const Entity barrel = Place("BARREL", "b1");
    Frame();
    // Relies on the crates being placed before the barrel: the first held build is then CRATE's
    // and the last is BARREL's. One fails and the other succeeds before the same update.
    system->pending.front().TrySetException(
        std::make_exception_ptr(Kestrel::InvalidOperationException("no such icon")));
    system->pending.back().TrySetResult(CrateTemplate{"BARREL"});
    Frame();

    for (Entity crate : crates) {
        EXPECT_FALSE(Loading(crate));
        EXPECT_FALSE(Spawned(crate));
        EXPECT_FALSE(world->GetStash<Crate>().Has(crate));
        EXPECT_FALSE(world->GetStash<WorldObjectComponent>().Has(crate));
    }
    EXPECT_TRUE(Spawned(barrel));
    EXPECT_FALSE(database->Has("CRATE"));
    // Counts the error lines that carry the exception text. Two crates wait on one failed build,
    // so two lines are expected, and both must name the stage and the model.
    int lines = 0;
    for (const auto& entry : log.Entries()) {
        if (entry.type == LogType::Error && entry.message.find("no such icon") != std::string::npos) {
            ++lines;
            EXPECT_NE(entry.message.find("LOC_1"), std::string::npos);
            EXPECT_NE(entry.message.find("CRATE"), std::string::npos);
        }
    }
    EXPECT_EQ(lines, 2) << "each waiting object is logged once";
    EXPECT_TRUE(log.Contains(LogType::Error, "\"c1\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "\"c2\""));
    // No entity may keep the loading flag, failed ones included; this is what the test takes as
    // the stage being able to finish loading.
    EXPECT_TRUE(world->Filter().With<IsLoadingFlag>().Build().IsEmpty());
}

TEST_F(SpawnSystemTest, ARecordOfAnotherKindIsReportedAndItsObjectIsNotSpawned) {
    Kestrel::Testing::LogCapture log;
    // Same model id and unique id as the crate, but a different state type, so the lookup finds a
    // record that cannot be used to restore a crate.
    auto record = std::make_shared<Stages::DisposedWorldObjectState>("CRATE", "c1");
    repository->AddObjectState("LOC_1", record);
    const Entity crate = Place("CRATE", "c1");
    Frame();
    EXPECT_FALSE(Spawned(crate));
    EXPECT_FALSE(Loading(crate));
    Entity found;
    EXPECT_FALSE(registry->TryGetByUniqueId("c1", found));
    // The message must quote the type found as well as the type expected, and name the stage.
    EXPECT_TRUE(log.Contains(LogType::Error, "\"disposedWorldObject\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "\"crate\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "LOC_1"));
    const auto& states = repository->GetExplorationStageState("LOC_1")->worldObjectStates;
    ASSERT_EQ(states.size(), 1u);
    // Compares pointers: the mismatched record must stay in the repository as the very same
    // object, neither dropped nor replaced.
    EXPECT_EQ(states[0], record);
}

}  // namespace
}  // namespace Cobbleton::Testing
