#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "combat/components/CombatComponents.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/health/IsDeadFlag.h"
#include "combat/modifications/AddModifications.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "items/pickups/PickupComponents.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/ecs/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/Transform.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/PlayerComponents.h"
#include "units/fsm/FiniteStateMachine.h"
#include "world/common/TransformComponent.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton {
namespace {

namespace Engine = Kestrel::Engine;
using Kestrel::Ecs::Entity;
using Testing::PackRun;

const std::string FirstWave = "Log: [LOG] LOC_1 (Tile_7): Спаун Врагов: Melee: 2;  Спавн поинт ESP_LOC1_CAMP, цикл 1";
const std::string SecondWave = "Log: [LOG] LOC_1 (Tile_7): Спаун Врагов: ";

// The camp on LOC_1's east tile, fought by the player's unit with a melee weapon in hand.
struct CampFightPackTest : ::testing::Test {
    // Seeded as the player seeds a run (--seed 0), whatever ran before in this process: the camp's
    // spawn spots and rolls, and so the fight, are the same each time.
    CampFightPackTest() {
        Engine::Random::InitState(0);
        Testing::WriteAnEarlierRun(data);
    }
    // The first run ends (its world disposed) before a next one starts on its save.
    void EndTheRun() { holder.reset(); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    Entity Player() {
        for (const Entity entity : World().Filter().With<Units::ControlledByPlayer>().Build()) {
            return entity;
        }
        return {};
    }
    std::vector<Entity> Enemies(bool living) {
        std::vector<Entity> found;
        for (const Entity entity : World().Filter().With<Combat::EnemyUnitComponent>().Build()) {
            if (!living || !World().GetStash<Combat::IsDeadFlag>().Has(entity)) {
                found.push_back(entity);
            }
        }
        return found;
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            run.engine.RunFrame();
            campSpawning = campSpawning || CampPlays("Spawn");
            campEnding = campEnding || CampPlays("Destroy");
            if (done()) {
                return true;
            }
        }
        return false;
    }
    long Lines(const std::string& prefix) {
        const auto& lines = run.console.Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }
    void Stick(float x, float y) { run.engine.events.Enqueue(Engine::StickEvent{"left", x, y}); }
    // Steers the player's unit until it stands within `reach` of the point (flat distance).
    bool WalkTo(const std::function<Engine::Vector3()>& point, float reach, int frames) {
        return RunUntil(
            [&] {
                const Engine::Vector3 to = point() - Position();
                const float length = std::sqrt(to.x * to.x + to.z * to.z);
                Stick(length > reach ? to.x / length : 0, length > reach ? to.z / length : 0);
                return length <= reach;
            },
            frames);
    }
    // Steers towards the nearest living enemy, to swing at it, until none is left alive.
    bool FightUntilAllAreDead(int frames) {
        auto& transforms = World().GetStash<Ecs::Common::TransformComponent>();
        return RunUntil(
            [&] {
                const std::vector<Entity> living = Enemies(true);
                float nearest = 1e9f;
                Engine::Vector3 to{};
                for (const Entity enemy : living) {
                    const Engine::Vector3 step = transforms.Get(enemy).Position() - Position();
                    const float length = std::sqrt(step.x * step.x + step.z * step.z);
                    if (length < nearest) {
                        nearest = length;
                        to = step;
                    }
                }
                const bool walk = !living.empty() && nearest > 1.0f;
                Stick(walk ? to.x / nearest : 0, walk ? to.z / nearest : 0);
                return living.empty();
            },
            frames);
    }
    // The camp's spawn points in the world (Tile_2's guard has one of its own).
    static int Camps(Kestrel::Ecs::World& world) {
        int count = 0;
        auto& points = world.GetStash<Combat::EnemySpawnPointComponent>();
        for (const Entity point : world.Filter().With<Combat::EnemySpawnPointComponent>().Build()) {
            count += points.Get(point).id == "ESP_LOC1_CAMP" ? 1 : 0;
        }
        return count;
    }
    // Whether the camp's model plays the state now; false once the camp is gone.
    bool CampPlays(std::string_view state) {
        Engine::GameObject* camp = Engine::GameObject::Find("ESP_LOC1_CAMP");
        Engine::Animator* animator = camp != nullptr ? camp->GetComponentInChildren<Engine::Animator>() : nullptr;
        return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // The gold the camp's enemies dropped, still lying.
    std::vector<Entity> DroppedGold() {
        std::vector<Entity> found;
        for (const Entity entity : World().Filter().With<Items::Pickup>().Build()) {
            const Items::PickupInfo& info = World().GetStash<Items::Pickup>().Get(entity).info;
            if (info.sourceType == Items::ItemSourceType::EnemyDrop &&
                World().GetStash<Units::CollisionTarget>().Has(entity)) {
                found.push_back(entity);
            }
        }
        return found;
    }
    Engine::Vector3 Position() { return run.PlayerTransform()->Position(); }
    ::testing::AssertionResult Boot() {
        run.engine.runtime.GetSceneManager().LoadScene(0);
        run.engine.RunFrame();
        if (!Testing::RunUntilTheFirstStageIsReady(run.engine, run.runner)) {
            return ::testing::AssertionFailure() << "no first stage";
        }
        RunUntil([] { return false; }, 60);
        return Player().IsNull() ? ::testing::AssertionFailure() << "no player" : ::testing::AssertionSuccess();
    }
    // A bat of 5 damage, two swings a second, in a narrow swing: one goblin of the pair at a time.
    void GiveTheBat() {
        const Entity player = Player();
        const Entity request = Ecs::Extensions::CreateOneFrameEntity(World());
        World().GetStash<Combat::AddModifications>().Set(
            request, {player, request,
                      {std::make_shared<Combat::MeleeWeaponModification>(5, 2.0f, 1.2f, 20, Combat::AttachmentList{})}});
        run.engine.RunFrame();
    }

    // Whether the camp's model has played its spawn and its destroy clip, seen each frame.
    bool campSpawning = false;
    bool campEnding = false;
    Engine::Testing::TempFolder data;
    std::optional<PackRun> holder{std::in_place, COBBLETON_ASSETS_DIR, data.Path()};
    PackRun& run = *holder;
};

TEST_F(CampFightPackTest, OnTheCampTileTheWavesSpawnFightAndDieDroppingGoldUntilTheCampIsGone) {
    ASSERT_TRUE(Boot()) << ::testing::PrintToString(run.console.Lines());
    // Seeded again once the stage is up: what the boot draws (its content, the save it finds) does
    // not change the fight.
    Engine::Random::InitState(0);
    GiveTheBat();
    EXPECT_TRUE(Enemies(false).empty()) << "nothing spawns before the player reaches the camp tile";

    // North of the east teleport's zone, then east onto the camp tile.
    const float startZ = Position().z;
    Stick(0, 1);
    ASSERT_TRUE(RunUntil([&] { return Position().z > 3.5f; }, 600)) << startZ << " " << Position().z;
    Stick(1, 0);
    ASSERT_TRUE(RunUntil([&] { return Position().x > 15.5f; }, 600)) << Position().x << " " << Position().z;
    Stick(0, 0);
    ASSERT_TRUE(RunUntil([&] { return Lines(FirstWave) > 0; }, 6 * 60))
        << ::testing::PrintToString(run.console.Lines());
    EXPECT_TRUE(campSpawning) << "the camp plays its spawn clip before the wave stands";
    EXPECT_FALSE(campEnding);
    const std::vector<Entity> first = Enemies(true);
    ASSERT_EQ(first.size(), 2u);
    for (const Entity goblin : first) {
        EXPECT_TRUE(World().GetStash<Combat::IsPassive>().Has(goblin));
        EXPECT_TRUE(World().GetStash<Units::FiniteStateMachineBlockFlag>().Has(goblin));
    }

    // Up to the nearer goblin: in reach, the player's unit takes it as target and swings.
    const Entity victim = first.front();
    auto& transforms = World().GetStash<Ecs::Common::TransformComponent>();
    ASSERT_TRUE(WalkTo([&] { return transforms.Get(victim).Position(); }, 1.2f, 600));
    ASSERT_TRUE(RunUntil([&] { return World().GetStash<Combat::AggressionEffectComponent>().Has(victim); }, 300))
        << "the struck goblin wakes";
    EXPECT_FALSE(World().GetStash<Units::FiniteStateMachineBlockFlag>().Has(victim));
    ASSERT_TRUE(RunUntil([&] { return World().GetStash<Combat::IsDeadFlag>().Has(victim); }, 600));
    // Its 2 gold lands around the corpse (up to 2 m off): the player walks over it.
    ASSERT_TRUE(RunUntil([&] { return !DroppedGold().empty(); }, 120));
    const Entity gold = DroppedGold().front();
    WalkTo([&] { return World().GetStash<Items::Pickup>().Get(gold).transform.Get()->Position(); }, 0.3f, 300);
    Stick(0, 0);
    ASSERT_TRUE(RunUntil([&] { return Lines("Log: [LOG] Добавлен ресурс (RES_GOLD: 2)") > 0; }, 300))
        << ::testing::PrintToString(run.console.Lines());

    // The kill meets the camp's aggression: the other goblin wakes and fights; the player answers.
    const Entity other = first.back();
    ASSERT_TRUE(RunUntil([&] { return !World().GetStash<Combat::IsPassive>().Has(other); }, 60));
    EXPECT_FALSE(World().GetStash<Units::FiniteStateMachineBlockFlag>().Has(other));
    // The corpse freezes, sinks and is gone with its canvas after the corpse time (3 s).
    EXPECT_TRUE(World().GetStash<Units::FiniteStateMachineBlockFlag>().Has(victim));
    Engine::Transform* corpse = transforms.Get(victim).Transform();
    const auto* canvas = World().GetStash<Units::UnitCanvasComponent>().TryGet(victim);
    ASSERT_NE(canvas, nullptr);
    const Engine::Ref<Units::UnitCanvasView> view = canvas->view;
    RunUntil([] { return false; }, 90);
    ASSERT_TRUE(victim.IsAlive());
    EXPECT_LT(corpse->Position().y, -0.2f);
    EXPECT_GT(corpse->Position().y, -1.2f);
    ASSERT_TRUE(RunUntil([&] { return !victim.IsAlive(); }, 100)) << "gone 3 s after the death";
    EXPECT_EQ(view.Get(), nullptr) << "the canvas goes with the unit";
    ASSERT_TRUE(FightUntilAllAreDead(20 * 60));
    EXPECT_TRUE(World().GetStash<Combat::IsDeadFlag>().Has(other));
    EXPECT_EQ(Lines(SecondWave), 1) << "the next wave waits for the last death";

    // The second wave after its delay: a goblin of level 2, the chief and the archer, aggressive at once.
    ASSERT_TRUE(RunUntil([&] { return Lines(SecondWave) == 2; }, 6 * 60));
    EXPECT_EQ(Lines("Log: [LOG] LOC_1 (Tile_7): Спаун Врагов: Melee: 1; Boss: 1; Range: 1;  Спавн поинт "
                    "ESP_LOC1_CAMP, цикл 2"),
              1);
    const std::vector<Entity> second = Enemies(true);
    ASSERT_EQ(second.size(), 3u);
    for (const Entity enemy : second) {
        EXPECT_FALSE(World().GetStash<Combat::IsPassive>().Has(enemy));
    }
    ASSERT_TRUE(FightUntilAllAreDead(60 * 60))
        << World().GetStash<Combat::HealthComponent>().Get(Player()).currentHealth;
    auto health = [&] { return World().GetStash<Combat::HealthComponent>().Get(Player()); };
    EXPECT_GT(health().currentHealth, 0);
    // Out of battle the player regenerates to full, the log telling the start and the end.
    ASSERT_TRUE(RunUntil([&] { return health().currentHealth == health().maxHealth; }, 60 * 60));
    RunUntil([] { return false; }, 2);
    EXPECT_GE(Lines("Log: [LOG] LOC_1 (Tile_7): Реген здоровья (hp: "), 2);
    // At the full health of its level and helmet (the chief's gold paid a level meanwhile).
    EXPECT_GE(Lines("Log: [LOG] LOC_1 (Tile_7): Реген здоровья (hp: " + std::to_string(health().maxHealth) + ") окончен"),
              1)
        << ::testing::PrintToString(run.console.Lines());

    // Both waves dead: the camp plays its end and is gone; the focus loss saves it completed.
    ASSERT_TRUE(RunUntil([&] { return Camps(World()) == 0; }, 5 * 60));
    EXPECT_TRUE(campEnding) << "the camp plays its destroy clip before it goes";
    run.LoseFocus();
    std::string record;
    for (const auto& file : std::filesystem::recursive_directory_iterator(data.Path())) {
        if (!file.is_regular_file()) {
            continue;
        }
        std::ifstream in(file.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The camp's record among the stage's spawn points.
        for (std::size_t start = text.find("\"type\": \"spawnPoint\""); start != std::string::npos;
             start = text.find("\"type\": \"spawnPoint\"", start + 1)) {
            const std::string candidate = text.substr(start, text.find("\"isCompleted\"", start) + 24 - start);
            if (candidate.find("\"modelId\": \"ESP_LOC1_CAMP\"") != std::string::npos) {
                record = candidate;
            }
        }
    }
    EXPECT_NE(record.find("\"modelId\": \"ESP_LOC1_CAMP\""), std::string::npos) << record;
    EXPECT_NE(record.find("\"isCompleted\": true"), std::string::npos) << record;
    EXPECT_NE(record.find("\"ENM_GOBLIN\": 1\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\"isPerformed\": true"), std::string::npos) << record;
    EXPECT_EQ(record.find("\"isPerformed\": false"), std::string::npos) << record;

    // The next run on that save spawns nothing at the camp.
    EndTheRun();
    PackRun next(COBBLETON_ASSETS_DIR, data.Path());
    ASSERT_TRUE(next.Boot());
    Kestrel::Ecs::World& nextWorld = next.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get();
    for (int frame = 0; frame < 6 * 60; ++frame) {
        next.engine.RunFrame();
    }
    EXPECT_EQ(Camps(nextWorld), 0);
    EXPECT_TRUE(nextWorld.Filter().With<Combat::EnemyUnitComponent>().Build().IsEmpty());
}

}  // namespace
}  // namespace Cobbleton
