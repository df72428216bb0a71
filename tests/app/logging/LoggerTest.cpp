/*
 * Checks the logger's lines word for word. The logger takes the stage id from a provider and the
 * player's tile from the ECS world, and passes the finished text to a client logger, which here
 * keeps it in a list. A table pairs calls with the text expected with and without a player tile,
 * and two tests run the whole table, each on its own fixture. Further tests cover a player whose
 * tile is not known yet, a ranged weapon, a world replaced between two lines and the container's
 * bindings.
 */
#include "app/logging/Logger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/logging/LoggerInstaller.h"
#include "combat/components/CombatComponents.h"
#include "core/storage/StorageTestSupport.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemTemplate.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "units/components/PlayerComponents.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton::App {
namespace {

using Kestrel::Ecs::Entity;

// A ranged weapon as the log tells it apart: by its kind only.
class TestRangeWeapon final : public Combat::IRangeWeaponModification {
public:
    // These methods do nothing because the logger looks only at the type of a modification and
    // does not run it.
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    void Modify(Kestrel::Ecs::World&, Entity) override {}
    // There is no state to carry over, so a new instance serves as the copy.
    std::shared_ptr<Combat::IModification> Copy() const override { return std::make_shared<TestRangeWeapon>(); }
};

class RecordingClientLogger final : public Kestrel::IClientLogger {
public:
    // Stores a string of its own, since the view may refer to text that ends with the call.
    void Log(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// A reward's item model: only its id is logged.
std::shared_ptr<const Items::ItemDataModel> Model(std::string id) {
    auto model = std::make_shared<Items::ItemDataModel>();
    // The name set here is the id that appears in the reward lines.
    model->SetName(std::move(id));
    return model;
}

class LoggerTest : public ::testing::Test {
public:
    // Gives the lines their "LOC_1" prefix and has to be set before the first line is written.
    LoggerTest() { stage->SetStage("LOC_1"); }

    // The player unit standing on tile "T7".
    void PlacePlayer() {
        auto& tileObject = Kestrel::Engine::GameObject::Create("Tile");
        auto& tile = tileObject.AddComponent<Stages::TileView>();
        tile.id = "T7";
        const Entity player = world.CreateEntity();
        // The lookup needs both components on one entity: this one marks the player, and the next
        // one points at the tile.
        world.GetStash<Units::ControlledByPlayer>().Add(player);
        // The component holds a plain pointer. The tile belongs to its game object, which stays
        // alive as long as the engine.
        world.GetStash<Units::CurrentTileComponent>().Add(player, {&tile});
        // Makes the new entity visible to queries. The logger is not given the player and has to
        // find it by its components.
        world.Commit();
    }

    Entity Item(std::string id) {
        // Needs no commit, unlike the player: the entity is handed to the logger directly, so no
        // query has to find it.
        const Entity item = world.CreateEntity();
        world.GetStash<Items::ItemTemplate>().Add(item, {std::move(id)});
        return item;
    }

    Entity Enemy(bool isBoss, bool rangedAtLevelOne) {
        // The template has two levels, 0 and 1, and both start without modifications.
        Combat::EnemyUnitTemplate enemy{"E", isBoss, {{}, {}}};
        if (rangedAtLevelOne) {
            // Only level 1 gets the weapon, so the same enemy counts as melee at level 0 and as
            // ranged at level 1.
            enemy.levels[1].modifications.push_back(std::make_shared<TestRangeWeapon>());
        }
        const Entity entity = world.CreateEntity();
        world.GetStash<Combat::EnemyUnitTemplate>().Add(entity, std::move(enemy));
        return entity;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> worldPointer = std::make_shared<Kestrel::Ecs::World>("Test World");
    // A shorthand for the world above, which must be declared first because the reference is bound
    // to what it points at.
    Kestrel::Ecs::World& world = *worldPointer;
    std::shared_ptr<RecordingClientLogger> client = std::make_shared<RecordingClientLogger>();
    std::shared_ptr<Stages::CurrentStageProvider> stage = std::make_shared<Stages::CurrentStageProvider>();
    // Declared last, because it is built from the world, the client and the stage above.
    Logger logger{std::make_shared<Ecs::CobbleWorld>(worldPointer), client, stage};
};

struct LineCase {
    const char* name;
    // Gets the fixture as well as the logger, so a case can create the entities it logs in the
    // world of the running test.
    std::function<void(Logger&, LoggerTest&)> write;
    // The line with the player on tile "T7"; with no player the tile id is empty.
    std::string withTile;
    // Equal to the other text wherever the player's tile plays no part: the line names no tile, or
    // takes it from an argument such as "T2" or from a spawn point.
    std::string withoutTile;
};

// The texts are compared exactly, so spaces and commas at their ends matter. Where a call takes
// both damage and health, damage is the first number: 30 and 12 for an enemy's death print as
// "(hp: 12)" and "Урон (30)". A line that needs a tile when there is no player shows empty
// brackets, "LOC_1 ():", and is still written.
std::vector<LineCase> Lines() {
    // The lambda that uses this list captures it by value, because the local is gone by the time
    // the cases run.
    const std::vector<Items::CountedItem> none;
    return {
        {"full resource container", [](Logger& l, auto&) { l.LogFullPerformedResourceContainer("RC1"); },
         "LOC_1 (T7): Полностью вырублен рк (RC1)", "LOC_1 (): Полностью вырублен рк (RC1)"},
        {"save", [](Logger& l, auto&) { l.LogSave("Смена фокуса"); }, "Сохранение по причине: Смена фокуса",
         "Сохранение по причине: Смена фокуса"},
        {"teleport to stage", [](Logger& l, auto&) { l.LogTeleportToStage("LOC_2", "Default"); },
         "LOC_1 (T7): Телепорт в LOC_2 - Default", "LOC_1 (): Телепорт в LOC_2 - Default"},
        {"teleport in stage", [](Logger& l, auto&) { l.LogTeleportInStage("Gate"); },
         "LOC_1 (T7): Телепорт внутри стейджа в Gate", "LOC_1 (): Телепорт внутри стейджа в Gate"},
        {"chest with rewards",
         [](Logger& l, LoggerTest& t) {
             // The rewards are entities whose ids are read from their item templates. Each one is
             // followed by a space, the last one too, so the line ends with a space.
             l.LogOpenChest("CH", {{t.Item("wood"), 3}, {t.Item("stone"), 12}});
         },
         "LOC_1 (T7): Открыт сундук (CH) с наградой: (wood: 3) (stone: 12) ",
         "LOC_1 (): Открыт сундук (CH) с наградой: (wood: 3) (stone: 12) "},
        {"chest without rewards", [](Logger& l, auto&) { l.LogOpenChest("CH", {}); },
         "LOC_1 (T7): Открыт сундук (CH) с наградой: ", "LOC_1 (): Открыт сундук (CH) с наградой: "},
        {"transformer", [](Logger& l, auto&) { l.LogUpgradeTransformer("TR", 4); },
         "Апгрейд трансформера (TR) на 4", "Апгрейд трансформера (TR) на 4"},
        {"rescue", [](Logger& l, auto&) { l.LogRescueInhabitant("Ann"); },
         "LOC_1 (T7): Спасение человека Ann", "LOC_1 (): Спасение человека Ann"},
        {"remove resource", [](Logger& l, auto&) { l.LogRemoveResource("wood", 2, 10, "craft"); },
         "Удален ресурс (wood: 2), свободное место в инвентаре: 10, причина: craft",
         "Удален ресурс (wood: 2), свободное место в инвентаре: 10, причина: craft"},
        {"add resource", [](Logger& l, auto&) { l.LogAddResource("wood", -1, 0); },
         "Добавлен ресурс (wood: -1), свободное место в инвентаре: 0",
         "Добавлен ресурс (wood: -1), свободное место в инвентаре: 0"},
        {"craft stop", [](Logger& l, auto&) { l.LogCraftBuildingStopProducing("CB", "T2", "full"); },
         "LOC_1 (T2): Крафт билдинг (CB) завершил производство: full",
         "LOC_1 (T2): Крафт билдинг (CB) завершил производство: full"},
        {"craft start", [](Logger& l, auto&) { l.LogCraftBuildingStartProducing("CB", "T2"); },
         "LOC_1 (T2): Крафт билдинг (CB) начал производство",
         "LOC_1 (T2): Крафт билдинг (CB) начал производство"},
        {"chain activation", [](Logger& l, auto&) { l.LogQuestChainActivation("CH1"); },
         "Цепочка квестов CH1 активирована", "Цепочка квестов CH1 активирована"},
        {"quest activation", [](Logger& l, auto&) { l.LogQuestActivation("Q1", "CH1"); },
         "Квест Q1 (CH1) активирован", "Квест Q1 (CH1) активирован"},
        {"quest completion, same ids, no rewards",
         [none](Logger& l, auto&) { l.LogQuestCompletion("Q1", "Q1", &none, nullptr); },
         "Выполнен квест: Q1 ", "Выполнен квест: Q1 "},
        {"quest completion with rewards",
         [](Logger& l, auto&) {
             // These two lists live until the call returns, and the logger gets only their
             // addresses.
             const std::vector<Items::CountedItem> instant{{Model("coin"), 5}};
             const std::vector<Items::CountedItem> complete{{Model("gem"), 1},
                                                            {Model("coin"), 2}};
             // The ids differ, so the active quest is named too. In the case before this one they
             // are equal and that part is left out. Each list adds its heading and then "id :
             // count, " for each reward, so 5 coins give "coin : 5, ". An empty or null list adds
             // nothing, not even a heading.
             l.LogQuestCompletion("Q1", "Q2", &instant, &complete);
         },
         "Выполнен квест: Q1 Активный квест: Q2 Инстант награды: coin : 5, Финальные награды: gem : 1, coin "
         ": 2, ",
         "Выполнен квест: Q1 Активный квест: Q2 Инстант награды: coin : 5, Финальные награды: gem : 1, coin "
         ": 2, "},
        {"chain completion", [](Logger& l, auto&) { l.LogQuestChainCompletion("CH1", "Q9"); },
         "Цепочка квестов CH1 выполнена с последним квестом Q9",
         "Цепочка квестов CH1 выполнена с последним квестом Q9"},
        {"auto equip", [](Logger& l, auto&) { l.LogAutoEquip("axe"); }, "Автоэкипировка: axe",
         "Автоэкипировка: axe"},
        {"equip", [](Logger& l, auto&) { l.LogEquip("axe"); }, "Надета экипировка: axe",
         "Надета экипировка: axe"},
        {"unequip", [](Logger& l, auto&) { l.LogUnequip("axe"); }, "Снята экипировка: axe",
         "Снята экипировка: axe"},
        {"open tile", [](Logger& l, auto&) { l.LogOpenTile("T3"); }, "Открыт тайл T3 на локации LOC_1",
         "Открыт тайл T3 на локации LOC_1"},
        {"turret", [](Logger& l, auto&) { l.LogTurretDamage("TU", 15); }, "Турель TU получила урон: 15",
         "Турель TU получила урон: 15"},
        {"zoom out", [](Logger& l, auto&) { l.LogZoom(true); }, "UI: Увеличить зум", "UI: Увеличить зум"},
        {"zoom in", [](Logger& l, auto&) { l.LogZoom(false); }, "UI: уменьшить зум", "UI: уменьшить зум"},
        {"message", [](Logger& l, auto&) { l.LogMessage("as is {0}"); }, "as is {0}", "as is {0}"},
        {"enemy aggression", [](Logger& l, auto&) { l.OnEnemyAggression("E1", "T2"); },
         "LOC_1 (T2): Враг (E1) переход в агрессию", "LOC_1 (T2): Враг (E1) переход в агрессию"},
        {"enemy attack", [](Logger& l, auto&) { l.OnEnemyAttack("E1", "T2", 8); },
         "LOC_1 (T2): Враг (E1) атака и нанес урон 8", "LOC_1 (T2): Враг (E1) атака и нанес урон 8"},
        {"enemy chase", [](Logger& l, auto&) { l.OnEnemyChase("E1", "T2"); },
         "LOC_1 (T2): Враг (E1) переход в преследование", "LOC_1 (T2): Враг (E1) переход в преследование"},
        {"enemy lost target", [](Logger& l, auto&) { l.OnEnemyLostTarget("E1", "T2"); },
         "LOC_1 (T2): Враг (E1) переход в айдл", "LOC_1 (T2): Враг (E1) переход в айдл"},
        {"enemy death", [](Logger& l, auto&) { l.OnEnemyDeath("E1", "T2", 30, 12); },
         "LOC_1 (T2): Враг (E1) смерть юнита (hp: 12) от ГГ Melee получил Урон (30)",
         "LOC_1 (T2): Враг (E1) смерть юнита (hp: 12) от ГГ Melee получил Урон (30)"},
        {"regen start", [](Logger& l, auto&) { l.OnPlayerRegenStart(5); },
         "LOC_1 (T7): Реген здоровья (hp: 5) начат", "LOC_1 (): Реген здоровья (hp: 5) начат"},
        {"regen finish", [](Logger& l, auto&) { l.OnPlayerRegenFinish(5); },
         "LOC_1 (T7): Реген здоровья (hp: 5) окончен", "LOC_1 (): Реген здоровья (hp: 5) окончен"},
        {"player death", [](Logger& l, auto&) { l.OnPlayerDeath("E1", EnemyLogType::Range, 9, 40); },
         "LOC_1 (T7): Смерть ГГ (hp: 40) от Враг (E1) Range получил Урон (9)",
         "LOC_1 (): Смерть ГГ (hp: 40) от Враг (E1) Range получил Урон (9)"},
        {"enter battle", [](Logger& l, auto&) { l.OnPlayerEnterBattle(); },
         "LOC_1 (T7): ГГ. Переход в состояние боя", "LOC_1 (): ГГ. Переход в состояние боя"},
        {"end battle", [](Logger& l, auto&) { l.OnPlayerEndBattle(); },
         "LOC_1 (T7): ГГ. Выход из состояния боя", "LOC_1 (): ГГ. Выход из состояния боя"},
        {"attack a boss",
         [](Logger& l, auto&) {
             // The boss flag alone selects the wording, so the template needs no levels here.
             l.OnPlayerAttack({"BOSS", true, {}}, 50);
         },
         "LOC_1 (T7): ГГ. Атака и нанес Урон (50) по Враг (BOSS) Босс",
         "LOC_1 (): ГГ. Атака и нанес Урон (50) по Враг (BOSS) Босс"},
        {"attack a minion",
         [](Logger& l, auto&) {
             l.OnPlayerAttack({"RAT", false, {}}, 1);
         },
         "LOC_1 (T7): ГГ. Атака и нанес Урон (1) по Враг (RAT) Не босс (молокосос)",
         "LOC_1 (): ГГ. Атака и нанес Урон (1) по Враг (RAT) Не босс (молокосос)"},
        {"player spawn", [](Logger& l, auto&) { l.OnPlayerSpawn(); }, "LOC_1 (T7): Спаун ГГ на локации",
         "LOC_1 (): Спаун ГГ на локации"},
        {"enemies spawn",
         [](Logger& l, LoggerTest& t) {
             const Entity melee = t.Enemy(false, false);
             // This boss also carries a ranged weapon at level 1, the level it is spawned with
             // below. It still counts as a boss, so that check goes before the one for range.
             const Entity boss = t.Enemy(true, true);
             const Entity point = t.world.CreateEntity();
             // The tile in the line's prefix comes from the spawn point and not from the player,
             // so both expected texts show T4.
             t.world.GetStash<Stages::TileParent>().Add(point, {"T4"});
             t.world.GetStash<Combat::EnemySpawnPointComponent>().Add(point, {"SP1"});
             // The key pairs an entity with its level, and the value is a number of units. The
             // three melee groups add up, 2 + 1 + 4 = 7, and a kind with no units, here the ranged
             // one, is not mentioned.
             l.OnEnemiesSpawn({{{melee, 0}, 2}, {{melee, 0}, 1}, {{melee, 0}, 4}, {{boss, 1}, 1}}, point, 3);
         },
         "LOC_1 (T4): Спаун Врагов: Melee: 7; Boss: 1;  Спавн поинт SP1, цикл 3",
         "LOC_1 (T4): Спаун Врагов: Melee: 7; Boss: 1;  Спавн поинт SP1, цикл 3"},
        {"ranged enemies by level",
         [](Logger& l, LoggerTest& t) {
             const Entity archer = t.Enemy(false, true);
             // The point has no components at all, so its tile and its id both come out empty and
             // the line is still written.
             const Entity point = t.world.CreateEntity();
             // The kind depends on the level asked for: 2 at level 0 are melee and 3 at level 1
             // are ranged. Level 5 lies beyond the template's two levels, and its single unit
             // counts as melee, which makes 2 + 1 = 3.
             l.OnEnemiesSpawn({{{archer, 0}, 2}, {{archer, 1}, 3}, {{archer, 5}, 1}}, point, 0);
         },
         "LOC_1 (): Спаун Врагов: Melee: 3; Range: 3;  Спавн поинт , цикл 0",
         "LOC_1 (): Спаун Врагов: Melee: 3; Range: 3;  Спавн поинт , цикл 0"},
        {"building zone", [](Logger& l, auto&) { l.OnTileBuildingZoneShown("T5"); },
         "LOC_1: Включение зоны строительства тайла T5 после выполнения кондишенов",
         "LOC_1: Включение зоны строительства тайла T5 после выполнения кондишенов"},
        {"comics start", [](Logger& l, auto&) { l.LogStartComics("C1"); }, "Старт комикса C1",
         "Старт комикса C1"},
        {"comics skipped", [](Logger& l, auto&) { l.LogFinishComics("C1", true); },
         "Показ комикса C1 закончился, isSkipped = True", "Показ комикса C1 закончился, isSkipped = True"},
        {"comics watched", [](Logger& l, auto&) { l.LogFinishComics("C1", false); },
         "Показ комикса C1 закончился, isSkipped = False", "Показ комикса C1 закончился, isSkipped = False"},
        {"comics step", [](Logger& l, auto&) { l.LogStepCompleteComics("C1", 2); },
         "Прогресс просмотра комикса C1, шаг: 2", "Прогресс просмотра комикса C1, шаг: 2"},
    };
}

TEST_F(LoggerTest, EveryLineWithoutAPlayerTile) {
    for (const LineCase& c : Lines()) {
        SCOPED_TRACE(c.name);
        // The client is shared by all cases, so the line of the case before has to go first.
        client->lines.clear();
        c.write(logger, *this);
        // Comparing the whole list checks the text and also that the call wrote exactly one line.
        EXPECT_EQ(client->lines, std::vector<std::string>{c.withoutTile});
    }
}

TEST_F(LoggerTest, EveryLineWithThePlayerOnATile) {
    // One player serves the whole table. The entities that cases add to the same world must not
    // disturb the lookup of its tile.
    PlacePlayer();
    for (const LineCase& c : Lines()) {
        SCOPED_TRACE(c.name);
        client->lines.clear();
        c.write(logger, *this);
        EXPECT_EQ(client->lines, std::vector<std::string>{c.withTile});
    }
}

TEST_F(LoggerTest, APlayerWithoutATileYetLogsTheEngineErrorAndAnEmptyTile) {
    const Entity player = world.CreateEntity();
    world.GetStash<Units::ControlledByPlayer>().Add(player);
    // Added without a value, so the component exists but points at no tile. This differs from
    // having no player at all, where the table expects an empty tile too.
    world.GetStash<Units::CurrentTileComponent>().Add(player);
    world.Commit();
    // Installed just around the one call, so the captured lines can come only from it.
    auto log = Kestrel::Testing::InstalledLogCapture::Install();
    logger.OnPlayerSpawn();
    log->Uninstall();
    // The error goes to the engine's log, while the client still gets its line with the tile left
    // empty. The missing tile does not stop the logging.
    EXPECT_EQ(log->lines, std::vector<std::string>{
                              "Error: Попытка получить тайл из CurrentTileComponent но данных еще нет"});
    EXPECT_EQ(client->lines, std::vector<std::string>{"LOC_1 (): Спаун ГГ на локации"});
}

// A modification of another kind than the ranged weapon.
class OtherModification final : public Combat::IModification {
public:
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    void Modify(Kestrel::Ecs::World&, Entity) override {}
    std::shared_ptr<Combat::IModification> Copy() const override { return std::make_shared<OtherModification>(); }
};

TEST_F(LoggerTest, ARangedPlayerWeaponNamesTheKillRange) {
    const Entity player = world.CreateEntity();
    // The weapon is looked up through the entity with this component. The ControlledByPlayer mark
    // that the tile lookup uses is not needed, because the tile comes in as an argument.
    world.GetStash<Units::PlayerUnitStateComponent>().Add(player);
    Combat::ModificationStorage storage;
    // The modifications are grouped under an entity as key. The ranged weapon stands second in its
    // group, so the search has to go past a modification of another kind to find it.
    storage.modifications[world.CreateEntity()] = {std::make_shared<OtherModification>(),
                                                   std::make_shared<TestRangeWeapon>()};
    world.GetStash<Combat::ModificationStorage>().Add(player, std::move(storage));
    world.Commit();
    logger.OnEnemyDeath("E1", "T2", 30, 12);
    // The table has the same call in a world without such an entity, and there the line says
    // Melee. Only the stored weapon turns it into Range.
    EXPECT_EQ(client->lines,
              std::vector<std::string>{
                  "LOC_1 (T2): Враг (E1) смерть юнита (hp: 12) от ГГ Range получил Урон (30)"});
}

// A world wrapper whose world the test swaps, as a stage switch with a new world would.
class SwappableWorld final : public Ecs::ICobbleWorld {
public:
    // The methods for systems, the transform, readiness and disposal are inert, since the logger
    // needs only the world from this interface.
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    // Follows the pointer at each call, so a swap takes effect at once. The pointer must be set
    // before the first line is logged.
    Kestrel::Ecs::World& Get() override { return *world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return nullptr; }
    bool IsWorldReady() override { return false; }
    void Dispose() override {}
    std::shared_ptr<Kestrel::Ecs::World> world;
};

TEST(LoggerWorldTest, ThePlayerTileIsLookedUpInTheWorldOfTheMoment) {
    Kestrel::Testing::EngineHarness engine;
    auto worlds = std::make_shared<SwappableWorld>();
    auto client = std::make_shared<RecordingClientLogger>();
    auto stage = std::make_shared<Stages::CurrentStageProvider>();
    stage->SetStage("LOC_1");
    // The wrapper still holds no world here, so the constructor must not ask for one. The logger
    // may fetch it only when it writes a line.
    Logger logger(worlds, client, stage);
    // Does for a given world what the fixture does for its own, including the commit that lets the
    // logger find the player.
    const auto placePlayer = [](Kestrel::Ecs::World& world, Stages::TileView& tile) {
        const Entity player = world.CreateEntity();
        world.GetStash<Units::ControlledByPlayer>().Add(player);
        world.GetStash<Units::CurrentTileComponent>().Add(player, {&tile});
        world.Commit();
    };
    // The two tiles have different ids, so each line shows which world it was read from.
    auto& first = Kestrel::Engine::GameObject::Create("A").AddComponent<Stages::TileView>();
    first.id = "A1";
    auto& second = Kestrel::Engine::GameObject::Create("B").AddComponent<Stages::TileView>();
    second.id = "B2";

    worlds->world = std::make_shared<Kestrel::Ecs::World>("First");
    placePlayer(*worlds->world, first);
    logger.OnPlayerSpawn();
    // The old world is disposed before the swap, so a logger that held on to a lookup made in it
    // would be working on a dead world.
    worlds->world->Dispose();
    worlds->world = std::make_shared<Kestrel::Ecs::World>("Second");
    placePlayer(*worlds->world, second);
    logger.OnPlayerSpawn();
    // A second line in the same world checks that a repeated lookup gives the same tile as the
    // first one after the swap.
    logger.OnPlayerSpawn();
    EXPECT_EQ(client->lines,
              (std::vector<std::string>{"LOC_1 (A1): Спаун ГГ на локации", "LOC_1 (B2): Спаун ГГ на локации",
                                        "LOC_1 (B2): Спаун ГГ на локации"}));
}

TEST(LoggerInstallerTest, OneLoggerServesTheFourInterfaces) {
    auto container = Kestrel::Di::Container::Create();
    // The world, the client and the stage are bound first, because the logger is built from these
    // three when it is resolved.
    std::shared_ptr<Ecs::ICobbleWorld> world =
        std::make_shared<Ecs::CobbleWorld>(std::make_shared<Kestrel::Ecs::World>("Test World"));
    container->Bind<Ecs::ICobbleWorld>().FromInstance(world);
    std::shared_ptr<Kestrel::IClientLogger> client = std::make_shared<RecordingClientLogger>();
    container->Bind<Kestrel::IClientLogger>().FromInstance(client);
    container->BindInstance(std::make_shared<Stages::CurrentStageProvider>());
    LoggerInstaller().InstallBindings(*container);
    const auto logger = container->Resolve<ILogger>();
    // The interfaces of one object may lie at different addresses inside it, so the pointers are
    // cast back to the concrete class before they are compared. Equal results mean that the
    // bindings share one instance and do not create one each.
    EXPECT_EQ(dynamic_cast<Logger*>(logger.get()),
              dynamic_cast<Logger*>(container->Resolve<IBattleLogger>().get()));
    EXPECT_EQ(dynamic_cast<Logger*>(logger.get()),
              dynamic_cast<Logger*>(container->Resolve<ILocationLogger>().get()));
    EXPECT_EQ(dynamic_cast<Logger*>(logger.get()),
              dynamic_cast<Logger*>(container->Resolve<IComicsLogger>().get()));
    container->Teardown();
}

}  // namespace
}  // namespace Cobbleton::App
