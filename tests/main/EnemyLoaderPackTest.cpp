/*
 * Boots the whole pack on an earlier run's save, loads enemy kinds through the stage's loader and
 * checks the templates left in the ECS world. A model id and level become a state, LoadAsync turns
 * the state into creation data, and that data points to the template entity whose components are
 * read. Boot has to succeed before any helper is used, because the containers and the world are
 * looked up through the running pack. A load then needs frames to be run before its result can be
 * read.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/models/IModelsRepository.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyDataModels.h"
#include "combat/enemies/EnemyUnits.h"
#include "combat/modifications/StatsModifications.h"
#include "main/PackBoot.h"
#include "main/PackRun.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/TempFolder.h"
#include "stages/loaders/EntityFactoriesInstaller.h"
#include "stages/loaders/LoaderInstaller.h"
#include "units/Unit.h"
#include "units/fsm/UnitFsmState.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton {
namespace {

using Kestrel::Ecs::Entity;

// The pack's enemy kinds built into their templates by the first stage's loader, as a camp builds them.
struct EnemyLoaderPackTest : ::testing::Test {
    // Runs after the members are constructed and before a test calls Boot, so the save is on disk
    // when the pack boots.
    EnemyLoaderPackTest() { Testing::WriteAnEarlierRun(data); }

    Kestrel::Ecs::World& World() { return run.BootContainer()->Resolve<Ecs::ICobbleWorld>()->Get(); }
    std::shared_ptr<Kestrel::Di::Container> Stage() {
        // Scene 0 is the boot scene and scene 1 the stage's, so this needs a finished boot.
        return run.runner.ContainerOf(run.engine.runtime.GetSceneManager().GetSceneAt(1));
    }
    // The loader as the stage's systems get it: bound by the same installers below the stage's container.
    std::shared_ptr<Combat::EnemyUnitStateLoader> Loader() {
        // The fixture holds the sub-container so that it outlives this call; another call replaces
        // it.
        loaders = Stage()->CreateSubContainer();
        loaders->Install<Stages::LoaderInstaller>();
        loaders->Install<Stages::EntityFactoriesInstaller>();
        return loaders->Resolve<Combat::EnemyUnitStateLoader>();
    }
    std::shared_ptr<App::IModelsRepository> Models() { return run.BootContainer()->Resolve<App::IModelsRepository>(); }
    // The id has to name an existing model, since the result is dereferenced at once.
    Combat::EnemyUnitState State(const std::string& model, int level) {
        return Combat::EnemyUnitDataConverter{}.Convert(*Models()->GetModel<Combat::EnemyUnitDataModel>(model),
                                                        level);
    }
    // Runs at most 120 frames and returns early once every load is complete. Running out of frames
    // is not reported here, so callers assert the outcome of each load themselves.
    void Settle(const std::vector<Kestrel::Task<std::shared_ptr<Combat::EnemyUnitCreationData>>*>& loads) {
        for (int frame = 0; frame < 120; ++frame) {
            bool done = true;
            for (const auto* load : loads) {
                done = done && load->IsCompleted();
            }
            if (done) {
                return;
            }
            run.engine.RunFrame();
        }
    }
    // The names of every state the graph reaches from `start`.
    static std::set<std::string> Reachable(const std::shared_ptr<Units::UnitFsmState>& start) {
        // Doubles as the result and the visited mark. States are told apart by id alone, so a
        // second state with the same id is not followed.
        std::set<std::string> seen;
        std::vector<std::shared_ptr<Units::UnitFsmState>> open{start};
        while (!open.empty()) {
            const std::shared_ptr<Units::UnitFsmState> state = open.back();
            open.pop_back();
            // Skips transitions without a next state, and states already seen; without the latter
            // a cycle such as chase to lost to chase would never end.
            if (!state || !seen.insert(state->Id()).second) {
                continue;
            }
            for (const Units::UnitFsmTransition& transition : state->transitions) {
                open.push_back(transition.nextState.Get());
            }
        }
        return seen;
    }

    // Declared before `run`, which takes its path: the folder is created first and destroyed last.
    Kestrel::Engine::Testing::TempFolder data;
    std::shared_ptr<Kestrel::Di::Container> loaders;
    Testing::PackRun run{COBBLETON_ASSETS_DIR, data.Path()};
};

TEST_F(EnemyLoaderPackTest, TwoLevelsOfAKindLoadedTogetherShareOneTemplateWithEachLevelsStatsWeaponAndDrop) {
    ASSERT_TRUE(run.Boot());
    const auto loader = Loader();
    const Combat::EnemyUnitState strong = State("ENM_GOBLIN", 1);
    const Combat::EnemyUnitState weak = State("ENM_GOBLIN", 0);
    // No frame is run between the two calls, so both loads are requested before Settle advances
    // either.
    auto first = loader->LoadAsync(World(), strong, {});
    auto second = loader->LoadAsync(World(), weak, {});
    Settle({&first, &second});
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result()->level, 1);
    EXPECT_EQ(second.Result()->level, 0);
    const Entity kind = first.Result()->Template();
    // The level lives in the creation data, while the template entity is common to both loads.
    ASSERT_EQ(second.Result()->Template(), kind);

    const auto& goblin = World().GetStash<Combat::EnemyUnitTemplate>().Get(kind);
    EXPECT_EQ(goblin.id, "ENM_GOBLIN");
    EXPECT_FALSE(goblin.isBoss);
    EXPECT_EQ(goblin.name, "");
    EXPECT_FLOAT_EQ(goblin.radiusOfAggression, 6);
    EXPECT_FLOAT_EQ(goblin.radiusOfInterest, 9);
    EXPECT_FLOAT_EQ(goblin.chaseTimeAfterHit, 4);
    struct Expected {
        int health;
        int gold;
    };
    // The index is the level: level 0 has 30 health and drops 2 gold, level 1 has 45 and drops 3.
    const std::vector<Expected> levels{{30, 2}, {45, 3}};
    ASSERT_EQ(goblin.levels.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& level = goblin.levels[i];
        EXPECT_EQ(level.stats.health, levels[i].health);
        ASSERT_EQ(level.modifications.size(), 2u) << "the melee weapon and the turret's explosive death";
        // The order matters: the weapon is at index 0 and the explosive death at 1. Another type
        // there gives null, which the next assertion stops on.
        const auto* explosive = dynamic_cast<const Combat::ExplosiveDeathModification*>(level.modifications[1].get());
        ASSERT_NE(explosive, nullptr);
        EXPECT_EQ(*explosive->explosiveKeys, (std::vector<std::string>{"turret"}));
        ASSERT_EQ(level.drop.size(), 1u);
        EXPECT_EQ(level.drop[0].Id(), "RES_GOLD");
        EXPECT_EQ(level.drop[0].count, levels[i].gold);
    }
    EXPECT_FALSE(World().GetStash<Units::UnitTemplate>().Get(kind).unitPrefabVariants.empty());
}

TEST_F(EnemyLoaderPackTest, TheChiefIsABossOfOneLevelOnAGraphOfItsOwn) {
    ASSERT_TRUE(run.Boot());
    const auto loader = Loader();
    const Combat::EnemyUnitState state = State("ENM_CHIEF", 0);
    auto load = loader->LoadAsync(World(), state, {});
    Settle({&load});
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    const Entity kind = load.Result()->Template();
    const auto& chief = World().GetStash<Combat::EnemyUnitTemplate>().Get(kind);
    EXPECT_TRUE(chief.isBoss);
    ASSERT_EQ(chief.levels.size(), 1u);
    EXPECT_EQ(chief.levels[0].stats.health, 120);
    ASSERT_EQ(chief.levels[0].drop.size(), 1u);
    EXPECT_EQ(chief.levels[0].drop[0].count, 10);

    // Its states are its own: a change to the goblins' graph leaves the chief alone.
    const std::set<std::string> states = Reachable(World().GetStash<Units::UnitTemplate>().Get(kind).state);
    // The sets must match exactly: a transition into a goblin state would add its id, and a lost
    // link would drop one.
    EXPECT_EQ(states, (std::set<std::string>{"FSM_ENEMY_CHIEF", "FSM_ENEMY_CHIEF_CHASE", "FSM_ENEMY_CHIEF_ATTACK",
                                             "FSM_ENEMY_CHIEF_LOST", "FSM_ENEMY_CHIEF_SKILL"}));
}

}  // namespace
}  // namespace Cobbleton
