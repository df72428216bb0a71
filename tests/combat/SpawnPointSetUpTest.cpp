/*
 * Runs the spawn system over one hand-made spawn point and checks which components, handlers and
 * log lines result. The fixture's constructor prepares a valid one-wave model and an empty stage
 * state, which a test then changes by gating the model, emptying its waves or adding a saved
 * record. Load() must come after those changes, since it builds the system, creates the point and
 * runs the frames. The assertions therefore see the world as it stands after the last of those
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/KillEnemyCondition.h"
#include "combat/enemies/SpawnPointSystems.h"
#include "combat/records/KillEnemyConditionState.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/StageStateRepository.h"
#include "stages/StageTestSupport.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/database/MemoryRuntimeDatabase.h"
#include "world/handlers/HandlerComponents.h"
#include "world/uniqueid/UniqueIdComponent.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;

// One placed spawn point of a model whose single wave spawns nobody, set up by the spawn system.
class SpawnPointSetUp : public ::testing::Test {
protected:
    SpawnPointSetUp() {
        ecs->SetDrivenByEngine(false);
        stageProvider->SetStage("LOC_1");
        // This name turns up again in the handler ids, in the saved record and in the log line the
        // last test looks for.
        model->SetName("ESP_TEST");
        // Three cycles leave the record saved at cycle 2 with more to do, so that test can expect
        // no destroy flag.
        model->cycles = 3;
        model->waves.resize(1);
        // The first wave's delay is the maxTime expected of a fresh point.
        model->waves[0].delay = 2;
        // The state is filed under the same stage id that the provider reports, and the saved
        // record is later added under that id too.
        repository->SetStageState(std::make_shared<Stages::ExplorationStageState>("LOC_1"));
    }
    ~SpawnPointSetUp() override {
        // The session is cancelled while the world still exists, because the spawn system in it
        // was given this session's token.
        session.Cancel();
        ecs->Dispose();
    }
    // Puts a goblin kill in front of both the spawning and the aggression. No test kills a goblin,
    // so a flag that appears on a gated point can't come from a met condition.
    void Gate() {
        model->hasSpawnCondition = true;
        model->isPassiveOnSpawn = true;
        for (auto* list : {&model->spawnConditions, &model->aggressionConditions}) {
            // Each list gets its own condition object, so the two handlers share no data.
            auto kill = std::make_shared<Ecs::Enemies::Conditions::KillEnemyConditionData>();
            kill->enemies = {"ENM_GOBLIN"};
            list->push_back(kill);
        }
    }
    // Reads the model and the repository as they are now, so changes to either must be made before
    // the call.
    Entity Load() {
        auto spawn = std::make_shared<EnemySpawnPointSpawnSystem>(conditions, nullptr);
        spawn->Construct(database, registry, repository, stageProvider, session.Token());
        cobble.PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                               .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                               .Update(spawn)
                               .Build());
        auto& object = Kestrel::Engine::GameObject::Create("Camp");
        const Entity point = ecs->CreateEntity();
        EnemySpawnPoint data;
        data.model = model;
        // Only the transform's address is stored, so the game object has to live as long as the
        // point is in use.
        data.point = &object.GetTransform();
        ecs->GetStash<EnemySpawnPoint>().Set(point, data);
        // A saved record belongs to this point when it carries this id together with the model's
        // name.
        ecs->GetStash<Ecs::UniqueId::UniqueIdComponent>().Set(point, {"camp-1"});
        for (int frame = 0; frame < 3; ++frame) {
            Testing::RunFrame(*ecs);
        }
        return point;
    }
    // Lists the ids in the filter's order. The restore test compares the whole list, so a missing,
    // extra or reordered handler fails it.
    std::vector<std::string> Handlers() {
        std::vector<std::string> ids;
        for (const Entity handler : ecs->Filter().With<Ecs::Handlers::HandlerComponent>().Build()) {
            ids.push_back(ecs->GetStash<Ecs::Handlers::HandlerComponent>().Get(handler).id);
        }
        return ids;
    }
    template <class T>
    bool Has(Entity point) {
        return ecs->GetStash<T>().Has(point);
    }

    // Members are built in this order and destroyed in reverse. The save folder has to precede the
    // repository that opens its storage, and the world has to precede the wrapper around it.
    Kestrel::Testing::EngineHarness engine;
    Testing::SaveFolder save;
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<Kestrel::Ecs::World> ecs = Testing::MakeWorld();
    Ecs::CobbleWorld cobble{ecs};
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    std::shared_ptr<Stages::StageStateRepository> repository =
        std::make_shared<Stages::StageStateRepository>(save.OpenStorage());
    std::shared_ptr<Stages::CurrentStageProvider> stageProvider = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditions =
        std::make_shared<Ecs::Conditions::ConditionsFactory>(nullptr);
    std::shared_ptr<EnemySpawnPointModel> model = std::make_shared<EnemySpawnPointModel>();
};

TEST_F(SpawnPointSetUp, WithoutConditionsBothFlagsAreSetAtOnceAndNoHandlerIsMade) {
    const Entity point = Load();
    ASSERT_TRUE(Has<EnemySpawnPointComponent>(point));
    EXPECT_TRUE(Has<CanSpawnWaveFlag>(point));
    EXPECT_TRUE(Has<CanSpawnAggressiveEnemiesFlag>(point));
    EXPECT_TRUE(Handlers().empty());
    const auto& processor = ecs->GetStash<Ecs::Common::ProcessorComponent>().Get(point);
    EXPECT_EQ(processor.tick, 0);
    EXPECT_FLOAT_EQ(processor.maxTime, 2) << "a fresh camp waits the first wave's delay";
}

TEST_F(SpawnPointSetUp, ASavedRecordRestoresItsCycleAndItsPerformedHandlerWithoutAskingItsConditions) {
    Gate();
    auto record = std::make_shared<SpawnPointState>("ESP_TEST", "camp-1");
    record->cycle = 2;
    auto spawned = std::make_shared<World::HandlerState>();
    spawned->id = "ESP_TEST_spawn_handler";
    // Performed in the record although no goblin kill is saved, so the spawn flag can only come
    // from this field.
    spawned->isPerformed = true;
    auto aggression = std::make_shared<World::HandlerState>();
    aggression->id = "ESP_TEST_aggression_handler";
    auto kills = std::make_shared<KillEnemyConditionState>();
    // The gate asks for goblins, so wolf kills leave the aggression condition unmet, and the
    // number 4 can only have come from the record.
    kills->killed["ENM_WOLF"] = 4;
    aggression->conditions.push_back(kills);
    record->handlers = {spawned, aggression};
    // Added before Load(), so the record is already there when the point is set up.
    repository->AddObjectState("LOC_1", record);

    const Entity point = Load();
    ASSERT_TRUE(Has<EnemySpawnPointComponent>(point));
    EXPECT_TRUE(Has<CanSpawnWaveFlag>(point)) << "restored performed, its unmet condition not asked";
    EXPECT_FALSE(Has<CanSpawnAggressiveEnemiesFlag>(point));
    EXPECT_EQ(Handlers(), (std::vector<std::string>{"ESP_TEST_spawn_handler", "ESP_TEST_aggression_handler"}));
    // With one wave to a cycle, the saved cycle 2 puts wave index 2 next, and the expected tick is
    // 2 * 2 = 4. A fresh point starts at 0.
    EXPECT_EQ(ecs->GetStash<Ecs::Common::ProcessorComponent>().Get(point).tick, 4) << "wave index 2 comes next";
    EXPECT_EQ(ecs->GetStash<EnemySpawnPointComponent>().Get(point).spawnedCycle, 2);
    EXPECT_FALSE(Has<SpawnPointDestroyFlag>(point));
    // The aggression tracker goes on from the saved kills.
    int restored = 0;
    for (const Entity handler : ecs->Filter().With<Ecs::Enemies::Conditions::KillEnemyTracker>().Build()) {
        if (ecs->GetStash<Ecs::Handlers::HandlerComponent>().Get(handler).id == "ESP_TEST_aggression_handler") {
            const auto& tracker = ecs->GetStash<Ecs::Enemies::Conditions::KillEnemyTracker>().Get(handler);
            EXPECT_EQ(tracker.state->killed.at("ENM_WOLF"), 4);
            // Counting the matches keeps the test from passing when no aggression tracker exists,
            // and also catches a second one.
            ++restored;
        }
    }
    EXPECT_EQ(restored, 1);
}

TEST_F(SpawnPointSetUp, AModelWithoutWavesIsDroppedNamingItself) {
    model->waves.clear();
    // Capturing starts before Load(), because the line is logged while its frames run.
    Kestrel::Engine::Testing::LogCapture console;
    const Entity point = Load();
    EXPECT_FALSE(Has<EnemySpawnPointComponent>(point));
    bool named = false;
    for (const std::string& line : console.Lines()) {
        // One line containing the model's name is enough, so the rest of the wording may change
        // freely.
        named = named || line.find("ESP_TEST") != std::string::npos;
    }
    EXPECT_TRUE(named) << ::testing::PrintToString(console.Lines());
}

}  // namespace
}  // namespace Cobbleton::Combat
