/*
 * Runs debug commands by their console lines and checks what they leave behind: changed
 * components, request components, log lines or a console error. A test fills `commands` first; the
 * first Run then hands them to a service that registers them on the console, and later Runs reuse
 * it. The fixture supplies one player entity in a private ECS world, and results are read from the
 * stashes or collected with All. The comic tests further down use the same fixture with their own
 * asset loader.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/backend/BackendApiSettings.h"
#include "app/models/BaseDataModel.h"
#include "app/models/ModelsRepository.h"
#include "combat/attack/AttackComponent.h"
#include "combat/components/CombatComponents.h"
#include "combat/components/DamageComponents.h"
#include "combat/health/HealthComponent.h"
#include "combat/turrets/TurretComponents.h"
#include "content/comics/ComicsComponent.h"
#include "content/comics/ShowComicsActionData.h"
#include "core/assets/IAssetLoader.h"
#include "platform/engine/objects/GameObject.h"
#include "world/actions/ActionsFactory.h"
#include "debug/DebugCommandService.h"
#include "home/components/AddInhabitantHomeRequest.h"
#include "items/components/ItemDataModels.h"
#include "items/equipment/EquipmentComponent.h"
#include "debug/commands/GameCommands.h"
#include "debug/commands/WorldCommands.h"
#include "platform/console/DebugConsole.h"
#include "platform/ecs/World.h"
#include "stages/entries/StageRequests.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/components/PlayerComponents.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/movement/MovementComponents.h"
#include "units/stats/StatsComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Cheats {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::LogType;

class DebugCommandsTest : public ::testing::Test {
protected:
    // Gives the player the components that the player commands read or change, so a test only adds
    // what is special to it, such as a turret or a spawn point.
    void SetUp() override {
        player = ecs->CreateEntity();
        Set(player, Units::ControlledByPlayer{});
        Set(player, Units::PlayerUnitStateComponent{});
        Set(player, Combat::HealthComponent{100, 80});
        Set(player, Units::MovementComponent{});
        Set(player, Units::UnitStatsComponent{});
        Set(player, Combat::AttackComponent{});
        // Stash changes are committed before a command or a filter looks at them; the tests keep
        // the same order whenever they change entities themselves.
        ecs->Commit();
    }
    template <class T>
    void Set(Entity entity, T value) {
        ecs->GetStash<T>().Set(entity, std::move(value));
    }
    // Registers the commands as the boot context does and runs one console line.
    bool Run(const std::string& line) {
        // Built on the first line run, because tests assign `commands` after SetUp. Initialize
        // happens once per test, so a command added to the list after the first Run is not
        // registered.
        if (!service) {
            service = std::make_unique<DebugCommandService>(console, commands);
            service->Initialize();
        }
        const bool ran = console->ExecuteCommand(line);
        // Commits even when the command failed, so the caller can check for requests right after
        // Run returns.
        ecs->Commit();
        return ran;
    }
    // Returns copies of the components, so the result stays valid when the stash changes later. An
    // empty vector means that no entity carries T.
    template <class T>
    std::vector<T> All() {
        std::vector<T> found;
        for (const Entity entity : ecs->Filter().With<T>().Build()) {
            found.push_back(ecs->GetStash<T>().Get(entity));
        }
        return found;
    }

    // Members are built in this order and destroyed in reverse: `world` needs `ecs` for its
    // initializer, and `service` goes away before the commands and the console it was given. The
    // engine harness comes first and so outlives them.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> ecs = std::make_shared<Kestrel::Ecs::World>("Test World");
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<Kestrel::Console::DebugConsole> console = std::make_shared<Kestrel::Console::DebugConsole>();
    std::vector<std::shared_ptr<IDebugCommand>> commands;
    std::unique_ptr<DebugCommandService> service;
    Entity player;
};

TEST_F(DebugCommandsTest, PlayerComponentsChangeAsTheCommandsSay) {
    commands = {std::make_shared<SetHealthCommand>(world), std::make_shared<ChangeMoveSpeedCommand>(world),
                std::make_shared<ChangeAttackSpeedCommand>(world), std::make_shared<GodModeCommand>(world)};
    EXPECT_TRUE(Run("Game.SetHealth 1"));
    EXPECT_TRUE(Run("Game.MoveSpeed 9"));
    EXPECT_TRUE(Run("Game.AttackSpeed 2"));
    EXPECT_TRUE(Run("Game.GodMode true"));
    // The player starts with the health values 100 and 80; the command changes the current one to
    // 1.
    EXPECT_EQ(ecs->GetStash<Combat::HealthComponent>().Get(player).currentHealth, 1);
    EXPECT_EQ(ecs->GetStash<Units::MovementComponent>().Get(player).speed, 9.0f);
    // A speed of 9 has to arrive in two places, the movement component and the modified stats, and
    // the stats must also be marked as updated in this frame.
    EXPECT_EQ(ecs->GetStash<Units::UnitStatsComponent>().Get(player).modifiedStats.movementSpeed, 9.0f);
    EXPECT_TRUE(ecs->GetStash<Units::UnitStatsUpdatedFrame>().Has(player));
    EXPECT_EQ(ecs->GetStash<Combat::AttackComponent>().Get(player).speed, 2.0f);
    // God mode is checked as a request on the player that carries the wanted state, not as a
    // change to the health component.
    EXPECT_TRUE(ecs->GetStash<Combat::GodModeRequest>().Get(player).isActive);
}

TEST_F(DebugCommandsTest, LevelRequestsAskForAtLeastLevelOne) {
    commands = {std::make_shared<LevelUpCommand>(world), std::make_shared<LevelUpToCommand>(world)};
    struct Row {
        const char* line;
        int level;
    };
    // LevelUpTo raises anything below 1 to 1, so 0 and -3 both ask for level 1 while 4 passes
    // unchanged. LevelUp names no level and its request carries 0, which is the one case where a
    // level below 1 is expected.
    for (const Row row : {Row{"Game.LevelUpTo 0", 1}, Row{"Game.LevelUpTo -3", 1}, Row{"Game.LevelUpTo 4", 4},
                          Row{"Game.LevelUp", 0}}) {
        // Removes the request of the previous row; a leftover would break the count of exactly one
        // below.
        ecs->GetStash<Units::LevelUpCommandRequest>().RemoveAll();
        ecs->Commit();
        EXPECT_TRUE(Run(row.line)) << row.line;
        const auto requests = All<Units::LevelUpCommandRequest>();
        ASSERT_EQ(requests.size(), 1u) << row.line;
        EXPECT_EQ(requests[0].level, row.level) << row.line;
    }
}

TEST_F(DebugCommandsTest, RespawnSwitchesTheCycleLimitOfEverySpawnPoint) {
    commands = {std::make_shared<RespawnEnemiesCommand>(world)};
    const Entity point = ecs->CreateEntity();
    // Starts at 3, a value that neither switch writes, so both results must come from the command:
    // true gives 0 and false gives 1, not the earlier 3.
    Set(point, Combat::EnemySpawnPointComponent{.cycles = 3});
    ecs->Commit();
    Run("Game.RespawnEnemies true");
    EXPECT_EQ(ecs->GetStash<Combat::EnemySpawnPointComponent>().Get(point).cycles, 0);
    Run("Game.RespawnEnemies false");
    EXPECT_EQ(ecs->GetStash<Combat::EnemySpawnPointComponent>().Get(point).cycles, 1);
}

TEST_F(DebugCommandsTest, LoadLocationNeedsAKnownStageAndAPlayerOutsideATurret) {
    auto models = std::make_shared<App::ModelsRepository>();
    auto home = std::make_shared<App::BaseDataModel>();
    // The name is what the console argument is matched against, so LOC_HOME is found and LOC_X is
    // not.
    home->SetName("LOC_HOME");
    models->AddModel(home);
    commands = {std::make_shared<LoadLocationCommand>(world, models)};
    Kestrel::Testing::LogCapture log;

    Run("Game.LoadLocation LOC_X");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Не найдена локация LOC_X"));
    // A refused command must leave no request behind, on any entity.
    EXPECT_TRUE(All<Stages::StageTransitionRequest>().empty());

    // The stage is known this time, so the turret component on the player is the only thing left
    // that can refuse the change.
    Set(player, Combat::TurretComponent{});
    ecs->Commit();
    Run("Game.LoadLocation LOC_HOME");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Неподходящие условия для смены локации"));

    ecs->GetStash<Combat::TurretComponent>().Remove(player);
    ecs->Commit();
    Run("Game.LoadLocation LOC_HOME");
    // The request is expected on the player entity itself. TryGet yields null when it is absent,
    // and the assertion stops the test before the pointer is used.
    const auto* request = ecs->GetStash<Stages::StageTransitionRequest>().TryGet(player);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->entry.id, "LOC_HOME");
    EXPECT_EQ(request->entry.entry, Stages::EntryPoint::Default);
}

TEST_F(DebugCommandsTest, HapticListsTheTypesAndRefusesANumberOutsideThem) {
    // Built with a null argument: listing the types needs nothing else, and both runs below end in
    // a log error.
    auto haptic = std::make_shared<HapticCommand>(nullptr);
    commands = {haptic};
    const std::string description = haptic->Description();
    // rfind with start position 0 can match only at the beginning, so this checks that the
    // description starts with the heading and types 0 and 1.
    EXPECT_EQ(description.rfind("Вызывает хаптик с типом:\n0\t:\tPressButton\n1\t:\tGather\n", 0), 0u);
    EXPECT_NE(description.find("\n16\t:\tCarryItemPlace"), std::string::npos);

    Kestrel::Testing::LogCapture log;
    // 16 is in the list above and 17 is not, so this number is refused as an undefined type.
    Run("Game.Haptic 17");
    EXPECT_TRUE(log.Contains(LogType::Error, "Тип хаптики для 17 не определен"));
    // 7 is a valid type, Attack, so it passes the range check and fails at the next step, where no
    // haptic is set. The two messages tell these cases apart.
    Run("Game.Haptic 7");
    EXPECT_TRUE(log.Contains(LogType::Error, "Не установлен хаптик для типа Attack"));
}

TEST_F(DebugCommandsTest, ThrowErrorsWritesEveryLevelAndTheConsoleReportsTheThrow) {
    auto crash = std::make_shared<CrashReportingCommand>();
    commands = {crash};
    // The command picks its number from 0 to 9999 and appends it to its messages. The test reads
    // it back, since it can't be known beforehand: with 42, the plain line reads "In-game test log
    // 42".
    const int seed = crash->Seed();
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 10000);
    Kestrel::Testing::LogCapture log;
    // The command ends by throwing. The console catches that, returns false and puts the exception
    // text in its last output entry, so the exception doesn't reach the test.
    EXPECT_FALSE(Run("Throw.Errors"));
    const std::string n = std::to_string(seed);
    EXPECT_TRUE(log.Contains(LogType::Log, "In-game test log " + n));
    EXPECT_TRUE(log.Contains(LogType::Warning, "In-game test log warning " + n));
    EXPECT_TRUE(log.Contains(LogType::Error, "In-game test log error " + n));
    EXPECT_TRUE(log.Contains(LogType::Exception, "In-game test log exception " + n));
    EXPECT_NE(console->Output().back().text.find("This is a test exception! " + n), std::string::npos);
}

TEST_F(DebugCommandsTest, ACommandWithoutItsServiceReportsItInsteadOfCrashing) {
    // Both commands are registered normally and only lack the object they work on, so the check
    // for it has to happen when they run.
    commands = {std::make_shared<RemoveResourceCommand>(nullptr), std::make_shared<SetHealthCommand>(nullptr)};
    Kestrel::Testing::LogCapture log;
    Run("Game.RemoveResource RES_GOLD 3");
    Run("Game.SetHealth 1");
    EXPECT_TRUE(log.Contains(LogType::Error, "Game.RemoveResource: no inventory"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Game.SetHealth: no world"));
}

TEST_F(DebugCommandsTest, ModelRequestsAreWrittenOnlyForKnownModels) {
    auto models = std::make_shared<App::ModelsRepository>();
    // AddEquip needs a wearable model, while the inhabitant below is a plain BaseDataModel. The
    // last line of the test relies on that difference.
    auto helmet = std::make_shared<Items::WearableDataModel>();
    helmet->SetName("EQ_HELMET");
    models->AddModel(helmet);
    auto inhabitant = std::make_shared<App::BaseDataModel>();
    inhabitant->SetName("INH_1");
    models->AddModel(inhabitant);
    commands = {std::make_shared<AddEquipCommand>(world, models), std::make_shared<AddInhabitantHomeCommand>(world, models)};

    // Both names are missing from the repository, so no request may be written; this runs first,
    // while the stashes are still empty.
    Run("Game.AddEquip EQ_NONE");
    Run("Game.AddInhabitant INH_NONE");
    EXPECT_TRUE(All<Items::AddEquipRequest>().empty());
    EXPECT_TRUE(All<Home::AddInhabitantHomeRequest>().empty());

    Run("Game.AddEquip EQ_HELMET");
    Run("Game.AddInhabitant INH_1");
    const auto equips = All<Items::AddEquipRequest>();
    ASSERT_EQ(equips.size(), 1u);
    // The equipment request refers to the registered model itself, whereas the inhabitant request
    // carries only the id.
    EXPECT_EQ(equips[0].model, helmet);
    const auto inhabitants = All<Home::AddInhabitantHomeRequest>();
    ASSERT_EQ(inhabitants.size(), 1u);
    EXPECT_EQ(inhabitants[0].inhabitantId, "INH_1");
    // A model of another kind is the console's to report.
    EXPECT_FALSE(Run("Game.AddEquip INH_1"));
}

}  // namespace
}  // namespace Cobbleton::Cheats

namespace Cobbleton::Cheats {
namespace {

// Content for "Comics/..." keys, nothing else.
class ComicAssets final : public Kestrel::IAssetLoader {
protected:
    // Returns tasks that are already finished, so the comic can be requested without running
    // frames. Other keys give an empty std::any instead of an error.
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        if (!guid.starts_with("Comics/")) {
            return Kestrel::Task<std::any>::FromResult(std::any());
        }
        // std::any gives its value back only under the exact stored type, so the pointer is cast
        // to shared_ptr<GameObject> before it is stored.
        auto& root = Kestrel::Engine::GameObject::Create(guid);
        return Kestrel::Task<std::any>::FromResult(
            std::any(std::dynamic_pointer_cast<Kestrel::Engine::GameObject>(root.shared_from_this())));
    }
};

TEST_F(DebugCommandsTest, ShowComicsRequestsTheComicAndAnEmptyIdMeansTheTestOne) {
    auto models = std::make_shared<App::ModelsRepository>();
    for (const char* id : {"CO_TEST", "CO_INTRO"}) {
        auto comics = std::make_shared<Content::ComicsDataModel>();
        comics->SetName(id);
        // The key must start with "Comics/" for ComicAssets to return an object: CO_TEST becomes
        // "Comics/CO_TEST".
        comics->comicsRef.key = std::string("Comics/") + id;
        comics->totalSteps = 3;
        models->AddModel(comics);
    }
    auto actions = std::make_shared<Ecs::Actions::ActionsFactory>(nullptr, std::make_shared<ComicAssets>());
    auto command = std::make_shared<ShowComicsCommand>(models, world, actions);
    commands = {command};
    EXPECT_TRUE(Run("Game.ShowComics CO_INTRO"));
    // Calls the command directly to pass an empty id. This bypasses Run, so the test has to commit
    // by itself before All can collect the result.
    command->ShowComics("");
    ecs->Commit();
    std::vector<std::string> shown;
    for (const auto& comic : All<Content::ComicsComponent>()) {
        shown.push_back(comic.comicsId);
        // The model's data must travel with the request; 3 is the step count set on both models.
        EXPECT_EQ(comic.comicsData.totalSteps, 3);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"CO_INTRO", "CO_TEST"}));
    EXPECT_FALSE(Run("Game.ShowComics CO_NONE")) << "an unknown comic is the console's to report";
}

TEST_F(DebugCommandsTest, OfflineSwitchesTheBackendsLoadingMode) {
    auto settings = std::make_shared<Kestrel::Backend::BackendApiSettings>();
    // Starts in another mode, so that finding Offline afterwards proves the command switched it.
    settings->loadingMode = Kestrel::Backend::LoadingMode::Develop;
    commands = {std::make_shared<OfflineModeCommand>(settings)};
    EXPECT_TRUE(Run("Backend.Offline"));
    EXPECT_EQ(settings->loadingMode, Kestrel::Backend::LoadingMode::Offline);
    EXPECT_TRUE(settings->IsOfflineMode());
}

}  // namespace
}  // namespace Cobbleton::Cheats
