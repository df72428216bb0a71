/*
 * Drives enemy waves frame by frame through the spawn, respawn, death and destroy systems. Point()
 * builds a spawn point from a short wave list, Frame() advances the world through one whole frame,
 * and KillAll() flags the living so that the next frame handles their deaths. A wave is first
 * announced by a one-frame marker and its enemies appear in a later frame, so the tests follow
 * both moments. The fake factory and the fake log are shared with the spawn system and hold what
 * it did.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CombatTestSupport.h"
#include "app/interfaces/ILogger.h"
#include "combat/components/CombatComponents.h"
#include "combat/death/DeathComponents.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyDeathSystems.h"
#include "combat/enemies/SpawnPointSystems.h"
#include "combat/health/IsDeadFlag.h"
#include "platform/engine/math/Random.h"
#include "units/fsm/FiniteStateMachine.h"
#include "world/common/EntityRegistry.h"
#include "world/common/ProcessorComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Combat {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector3;

// Makes a bare enemy where the spawn point asks, remembering the yaw it was given.
class FakeEnemyFactory final : public EnemyFactory {
public:
    FakeEnemyFactory() : EnemyFactory(nullptr) {}
    Entity Create(Kestrel::Ecs::World& world, EnemyUnitCreationData& data, Vector3 position, Quaternion rotation,
                  Entity team) override {
        Kestrel::Engine::GameObject& object = Kestrel::Engine::GameObject::Create("Enemy");
        object.GetTransform().SetPosition(position);
        const Entity enemy = world.CreateEntity();
        world.GetStash<Ecs::Common::TransformComponent>().Set(enemy, {&object.GetTransform()});
        world.GetStash<EnemyUnitComponent>().Set(enemy, {data.Template(), data.level});
        world.GetStash<TeamComponent>().Set(enemy, {team});
        float yaw = rotation.EulerAngles().y;
        // Turns the upper half of the circle into negative angles: 350 becomes -10, so a spread to
        // both sides of zero can be compared with signed bounds.
        yaw = yaw > 180 ? yaw - 360 : yaw;
        // Rounded rather than cut off, so a float result such as 8.9999 counts as 9.
        yaws.push_back(static_cast<int>(std::lround(yaw)));
        positions.push_back(position);
        return enemy;
    }
    std::vector<int> yaws;
    std::vector<Vector3> positions;
};

// The spawns the location log was told of: per wave, its number and how many enemies.
class SpawnLog final : public App::ILocationLogger {
public:
    void OnPlayerSpawn() override {}
    void OnEnemiesSpawn(const std::vector<std::pair<EnemyCreationData, int>>& entries, const Entity&,
                        int cycle) override {
        // A wave may hold several entries; their counts are summed, so each log call gives one
        // pair however the wave is made up.
        int total = 0;
        for (const auto& [data, count] : entries) {
            total += count;
        }
        waves.emplace_back(cycle, total);
    }
    void OnTileBuildingZoneShown(std::string_view) override {}
    std::vector<std::pair<int, int>> waves;
};

struct Wave {
    float delay = 0;
    int count = 1;
};

class WavesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = Cobbleton::Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<EnemySpawnPointSystem>(factory, nullptr, log));
        group->AddSystem(std::make_shared<EnemyRespawnSystem>());
        group->AddSystem(std::make_shared<EnemyDeathSystem>(nullptr, nullptr));
        group->AddSystem(std::make_shared<SpawnPointDestroySystem>());
        world->AddSystemsGroup(0, group);
        kind = world->CreateEntity();
        // The kind has a single level, which makes the level 0 used by Point() valid.
        world->GetStash<EnemyUnitTemplate>().Set(kind, {"ENM_TEST", false, {{}}});
    }
    void TearDown() override { world->Dispose(); }

    Entity Point(const std::vector<Wave>& waves, int cycles, float spawnDuration = 0, bool await = false,
                 bool aggressive = true) {
        auto data = std::make_shared<std::vector<EnemyWaveData>>();
        for (const Wave& wave : waves) {
            EnemyWaveData converted;
            converted.delay = wave.delay;
            // The creation data and the log entry get the same count, so the totals in the log
            // match the number of enemies asked for.
            converted.enemies.emplace_back(std::make_shared<EnemyUnitCreationData>(kind, 0), wave.count);
            converted.logEntries.emplace_back(EnemyCreationData{kind, 0}, wave.count);
            data->push_back(std::move(converted));
        }
        Kestrel::Engine::GameObject& object = Kestrel::Engine::GameObject::Create("Camp");
        // The scatter test works out its expected bounds from this position.
        object.GetTransform().SetPosition({10, 0, 20});
        EnemySpawnPointComponent point;
        point.id = "ESP_TEST";
        point.team = world->CreateEntity();
        point.point = &object.GetTransform();
        point.cycles = cycles;
        point.waves = data;
        point.awaitPreviousWaveToDie = await;
        point.spawnDuration = spawnDuration;
        const Entity entity = world->CreateEntity();
        Ecs::Common::ProcessorComponent processor;
        // The timer starts with the first wave's delay. The wave list must not be empty, since
        // front() on an empty vector is undefined.
        processor.maxTime = waves.front().delay;
        world->GetStash<Ecs::Common::ProcessorComponent>().Set(entity, std::move(processor));
        world->GetStash<EnemySpawnPointComponent>().Set(entity, std::move(point));
        world->GetStash<Ecs::Common::Activation::IsActive>().Add(entity);
        world->GetStash<CanSpawnWaveFlag>().Add(entity);
        // Without this flag the point's enemies come out passive, and a test can add it later to
        // wake them.
        if (aggressive) {
            world->GetStash<CanSpawnAggressiveEnemiesFlag>().Add(entity);
        }
        return entity;
    }
    // Enemies that carry the dead flag are left out. The result is a copy, so callers can add
    // components to these enemies without changing a filter while walking it.
    std::vector<Entity> Living() {
        std::vector<Entity> living;
        for (const Entity enemy : world->Filter().With<EnemySpawnPointTenant>().Without<IsDeadFlag>().Build()) {
            living.push_back(enemy);
        }
        return living;
    }
    void KillAll() {
        for (const Entity enemy : Living()) {
            // This only asks for the death; counts and dead flags change when the next frame runs
            // the systems.
            world->GetStash<ShouldDieFlag>().Set(enemy, {});
        }
    }
    // One update; whether it announced a wave; then the rest of the frame.
    bool Frame(float deltaTime = 1) {
        world->Update(deltaTime);
        // The marker lasts one frame, so it is looked for right after the update and before the
        // cleanup phase.
        bool announced = false;
        for (const Entity point : world->Filter().With<EnemyWaveSpawnedFrame>().Build()) {
            // Each match overwrites the last result, so the answer is meant for a world with one
            // active spawn point at a time.
            announced = point.IsAlive();
        }
        world->LateUpdate(deltaTime);
        world->CleanupUpdate(deltaTime);
        return announced;
    }
    bool Completed(Entity point) { return world->GetStash<SpawnPointDestroyFlag>().Has(point); }
    int Count(Entity point) { return world->GetStash<EnemySpawnPointComponent>().Get(point).enemiesCount; }

    Testing::CombatScene scene;
    std::shared_ptr<FakeEnemyFactory> factory = std::make_shared<FakeEnemyFactory>();
    std::shared_ptr<SpawnLog> log = std::make_shared<SpawnLog>();
    std::shared_ptr<Kestrel::Ecs::World> world;
    Entity kind;
};

TEST_F(WavesWorld, CyclesPastTheWavesRepeatTheLastAndCompleteOnceAllAreDead) {
    // Three cycles over two waves: cycle 1 spawns 1, cycle 2 spawns 2 and cycle 3 repeats the last
    // wave with 2, which makes 5 enemies.
    const Entity point = Point({{0, 1}, {0, 2}}, 3);
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    using Spawned = std::vector<std::pair<int, int>>;
    EXPECT_EQ(log->waves, (Spawned{{1, 1}, {2, 2}, {3, 2}}));
    EXPECT_EQ(Count(point), 5);
    EXPECT_FALSE(Completed(point)) << "the living hold the completion";
    // The count stays at 2 although the third wave is out. It moves to 3 only with completion,
    // after the dead have been counted.
    EXPECT_EQ(world->GetStash<EnemySpawnPointComponent>().Get(point).spawnedCycle, 2);

    KillAll();
    // One frame takes the deaths off the count, and the one after it sees the zero and completes
    // the point.
    Frame();
    EXPECT_EQ(Count(point), 0);
    Frame();
    EXPECT_TRUE(Completed(point));
    EXPECT_EQ(world->GetStash<EnemySpawnPointComponent>().Get(point).spawnedCycle, 3);
    EXPECT_EQ(log->waves.size(), 3u);
    // The completing frame's late phase started the destroy animation (0 s); the next one removes it.
    EXPECT_FALSE(world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(point));
    Frame();
    EXPECT_TRUE(world->GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>().Has(point));
}

TEST_F(WavesWorld, NoCyclesNeverCompletesAndKeepsRepeatingTheLastWave) {
    const Entity point = Point({{0, 1}, {0, 3}}, 0);
    // With no delay each wave takes two frames, one to announce and one to spawn, so 40 frames
    // give 20 waves. The first has 1 enemy and the twentieth repeats the last entry with 3.
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        KillAll();
    }
    EXPECT_FALSE(Completed(point));
    // An assertion that stops the test, because front() and back() below need a log that is not
    // empty.
    ASSERT_EQ(log->waves.size(), 20u);
    EXPECT_EQ(log->waves.front(), std::make_pair(1, 1));
    EXPECT_EQ(log->waves.back(), std::make_pair(20, 3));
}

TEST_F(WavesWorld, DelaysAndSpawnDurationsCountInWholeFrames) {
    struct Case {
        float delay;
        float spawnDuration;
        int announceFrame;
        int spawnFrame;
    };
    // Half-second frames.
    for (const Case c : {Case{0, 0, 1, 2}, Case{0, 1, 1, 3}, Case{1, 0, 2, 3}, Case{1, 1.2f, 2, 5}}) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", spawn " << c.spawnDuration);
        // The cases share one world and one log, and an entry left from the previous case would
        // look like an immediate spawn.
        log->waves.clear();
        const Entity point = Point({{c.delay, 1}}, 1, c.spawnDuration);
        int announced = 0;
        int spawned = 0;
        for (int frame = 1; frame <= 6; ++frame) {
            // Frame() must stay on the left of the condition: it advances the world, and behind
            // the check of announced it would be skipped once the announcement was seen.
            if (Frame(0.5f) && announced == 0) {
                announced = frame;
            }
            if (!log->waves.empty() && spawned == 0) {
                spawned = frame;
            }
        }
        EXPECT_EQ(announced, c.announceFrame);
        EXPECT_EQ(spawned, c.spawnFrame);
        // Removes the point so it cannot announce anything during the next case.
        world->DisposeEntity(point);
    }
}

TEST_F(WavesWorld, AwaitingHoldsTheNextDelayUntilTheLastDeath) {
    const Entity point = Point({{0, 2}, {1, 1}}, 2, 0, true);
    Frame();
    Frame();
    ASSERT_EQ(log->waves.size(), 1u);
    // Five frames of 1 s are far more than the second wave's delay of 1 s, so only the living
    // enemies can be holding it back.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(Frame()) << "no announce while the wave lives";
    }
    const std::vector<Entity> living = Living();
    world->GetStash<ShouldDieFlag>().Set(living[0], {});
    Frame();
    EXPECT_FALSE(Frame()) << "one of two dead still holds it";
    world->GetStash<ShouldDieFlag>().Set(living[1], {});
    EXPECT_FALSE(Frame()) << "the delay of 1 s starts only now";
    // The frame that handled the second death started the delay, this one uses up its 1 s, and the
    // next one spawns the wave.
    EXPECT_TRUE(Frame());
    Frame();
    EXPECT_EQ(log->waves.size(), 2u);
    // The two dead have left the count and the single enemy of the second wave has joined it.
    EXPECT_EQ(Count(point), 1);
}

TEST_F(WavesWorld, PassiveEnemiesCountOnceAndWakeTogetherWhenTheSpawnPointTurnsAggressive) {
    // The last argument withholds the aggressive flag, so the three enemies must spawn passive
    // with their state machines blocked.
    const Entity point = Point({{0, 3}}, 1, 0, false, false);
    Frame();
    Frame();
    const std::vector<Entity> spawned = Living();
    ASSERT_EQ(spawned.size(), 3u);
    auto& passive = world->GetStash<IsPassive>();
    auto& blocked = world->GetStash<Units::FiniteStateMachineBlockFlag>();
    for (const Entity enemy : spawned) {
        EXPECT_TRUE(passive.Has(enemy) && blocked.Has(enemy));
    }
    EXPECT_EQ(world->GetStash<Ecs::Common::EntityRegistry>().Get(point).Count(), 3u);

    world->GetStash<ShouldDieFlag>().Set(spawned[0], {});
    Frame();
    Frame();
    EXPECT_EQ(Count(point), 2) << "a passive kill counts once";
    // This enemy vanishes without dying, so waking the group has to cope with a member that no
    // longer exists.
    world->DisposeEntity(spawned[1]);

    world->GetStash<CanSpawnAggressiveEnemiesFlag>().Add(point);
    // Only the update phase runs here, so the waking has to happen within it.
    world->Update(1);
    EXPECT_FALSE(passive.Has(spawned[2]));
    EXPECT_FALSE(blocked.Has(spawned[2]));
    EXPECT_FALSE(passive.Has(spawned[0])) << "the corpse is no longer passive";
    EXPECT_TRUE(blocked.Has(spawned[0])) << "but keeps its death's freeze";
    EXPECT_FALSE(world->GetStash<Ecs::Common::EntityRegistry>().Has(point));
}

TEST_F(WavesWorld, SpawnsScatterOverTheAreaAndTheSpreadExcludesItsUpperBound) {
    // A fixed seed makes the draws repeatable, which the checks for the exact lowest and highest
    // yaw depend on.
    Kestrel::Engine::Random::InitState(7);
    const Entity point = Point({{0, 400}}, 1);
    auto& data = world->GetStash<EnemySpawnPointComponent>().Get(point);
    // A spread of 10 gives whole degrees from -10 to 9. With 400 enemies over 20 possible values,
    // both ends are expected to turn up.
    data.spawnRotationSpread = 10;
    // The offset moves the centre from (10, 20) to (11, 18) on the ground. A width of 4 then gives
    // x from 9 to 13, and a depth of 0 leaves z at exactly 18.
    data.spawnAreaPosition = {1, -2};
    data.spawnAreaSize = {4, 0};
    Frame();
    Frame();
    ASSERT_EQ(factory->yaws.size(), 400u);
    EXPECT_EQ(*std::min_element(factory->yaws.begin(), factory->yaws.end()), -10);
    EXPECT_EQ(*std::max_element(factory->yaws.begin(), factory->yaws.end()), 9);
    for (const Vector3 position : factory->positions) {
        EXPECT_GE(position.x, 9);
        EXPECT_LE(position.x, 13);
        EXPECT_FLOAT_EQ(position.z, 18) << "a depth of 0 spawns on the offset line";
        EXPECT_FLOAT_EQ(position.y, 0);
    }
}

}  // namespace
}  // namespace Cobbleton::Combat
