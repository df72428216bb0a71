#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/TempFolder.h"
#include "support/backend/TestBackend.h"

namespace {

using ::testing::ContainerEq;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct PlayerRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// The built player, as a user runs it (under the sanitizers in the debug build, so a leak at exit
// fails its exit code).
PlayerRun RunPlayer(const std::string& arguments) {
    PlayerRun run;
    const std::string command = std::string(COBBLETON_PLAYER) + " --fixed-step " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string line;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The start-up's own lines and the player's scene and stage lines, in order; the periodic ping,
// the focus lines and the vendors' lines are left out.
std::vector<std::string> StartupLines(const PlayerRun& run) {
    static const std::vector<std::string> known = {
        "[LOG] Старт инициализации",
        "[LOG] Дефолтная локализация загружена",
        "[LOG] Очистка сохранений по причине разности версий",
        "[LOG] Проверка мирового интернета",
        "[LOG] UI: Окно принятия политики открыть",
        "[LOG] UI: Окно принятия политики принять",
        "[LOG] Инициализация серверной сессии",
        "[LOG] Не удалось инициализировать сессию",
        "[LOG] Инициализация аналитики",
        "[LOG] Загрузка моделей",
        "[LOG] Загрузка динамической локализации",
        "[LOG] Восстановление игрового прогресса",
        "[LOG] Отключение геймплея по причине отсутствия интернета",
        "cobbleton: scene \"Boot\" loaded",
        "cobbleton: scene \"LOC_1\" loaded additively",
        "cobbleton: scene \"LOC_1\" unloaded",
        "cobbleton: comic CO_INTRO shown",
        "cobbleton: comic CO_INTRO closed",
    };
    std::vector<std::string> lines;
    for (const auto& line : run.lines) {
        if (std::find(known.begin(), known.end(), line) != known.end()) {
            lines.push_back(line);
        } else if (line.rfind("cobbleton: first stage ready after ", 0) == 0) {
            lines.emplace_back("first stage ready");
        } else if (line.rfind("[LOG] Отключение геймплея из-за локальной ошибки: ", 0) == 0) {
            lines.emplace_back("local fault");
        }
    }
    return lines;
}

std::vector<std::string> Boot(bool firstRun) {
    std::vector<std::string> lines = {"[LOG] Старт инициализации", "cobbleton: scene \"Boot\" loaded",
                                      "[LOG] Дефолтная локализация загружена",
                                      "[LOG] Проверка мирового интернета"};
    if (firstRun) {
        lines.insert(lines.end(), {"[LOG] UI: Окно принятия политики открыть",
                                   "[LOG] UI: Окно принятия политики принять"});
    }
    lines.insert(lines.end(), {"[LOG] Инициализация серверной сессии", "[LOG] Инициализация аналитики",
                               "[LOG] Загрузка моделей", "[LOG] Загрузка динамической локализации",
                               "[LOG] Восстановление игрового прогресса"});
    return lines;
}

// A first run also plays the stage's intro comic before the world is ready.
std::vector<std::string> BootIntoTheFirstStage(bool firstRun) {
    std::vector<std::string> lines = Boot(firstRun);
    lines.emplace_back("cobbleton: scene \"LOC_1\" loaded additively");
    if (firstRun) {
        lines.insert(lines.end(), {"cobbleton: comic CO_INTRO shown", "cobbleton: comic CO_INTRO closed"});
    }
    lines.emplace_back("first stage ready");
    return lines;
}

template <class... Parts>
std::vector<std::string> Joined(const Parts&... parts) {
    std::vector<std::string> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

long Count(const PlayerRun& run, std::string_view prefix) {
    return std::count_if(run.lines.begin(), run.lines.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// A tap on the accept button of the terms window, or on the reload button of the error window: both
// sit in the middle of the pack's screen, 200 points below its centre.
std::string TapAt(double seconds) {
    return std::to_string(seconds) + " touch 7 began 960 340\n" + std::to_string(seconds + 0.05) +
           " touch 7 ended 960 340\n";
}

// The terms accepted at 1 s, then the three steps of the first stage's intro comic, which takes taps
// anywhere on the screen once it has come in: the world is ready by 3.5 s.
std::string AcceptTheTermsAndTheIntro() { return TapAt(1.0) + TapAt(2.4) + TapAt(2.8) + TapAt(3.2); }

struct PlayerBootTest : ::testing::Test {
    PlayerRun Run(const std::string& script, const std::filesystem::path& content = COBBLETON_ASSETS_DIR) {
        folder.Write("run.script", script);
        return RunPlayer("--script " + (folder.Path() / "run.script").string() + " --content " +
                         content.string() + " --data-dir " + Data().string());
    }
    std::filesystem::path Data() const { return folder.Path() / "data"; }
    // A copy of the bundled pack to damage.
    std::filesystem::path CopyOfThePack() {
        const auto copy = folder.Path() / "pack";
        std::filesystem::copy(COBBLETON_ASSETS_DIR, copy, std::filesystem::copy_options::recursive);
        return copy;
    }
    // A copy of the pack whose backend settings select `Develop` at `baseUrl` ("{0}" the service name).
    std::filesystem::path CopyOfThePackOnline(const std::string& baseUrl) {
        const auto pack = CopyOfThePack();
        std::ifstream in(pack / "settings" / "BackendApiSettings.json");
        auto settings = nlohmann::json::parse(in);
        in.close();
        settings["loadingMode"] = 1;  // Develop
        settings["developUrl"] = baseUrl;
        std::ofstream(pack / "settings" / "BackendApiSettings.json") << settings.dump(2);
        return pack;
    }

    Kestrel::Engine::Testing::TempFolder folder;
};

TEST_F(PlayerBootTest, AFreshDataFolderBootsThroughTheTermsIntoTheFirstStageAndASecondRunSkipsTheTerms) {
    const PlayerRun first = Run(AcceptTheTermsAndTheIntro() + "5.0 end\n");
    ASSERT_EQ(first.exitCode, 0) << ::testing::PrintToString(first.lines);
    EXPECT_THAT(StartupLines(first), ContainerEq(BootIntoTheFirstStage(true)))
        << ::testing::PrintToString(first.lines);
    EXPECT_TRUE(std::filesystem::exists(Data() / "Storage" / "game-state.json"));

    const PlayerRun second = Run("3.0 end\n");
    ASSERT_EQ(second.exitCode, 0) << ::testing::PrintToString(second.lines);
    EXPECT_THAT(StartupLines(second), ContainerEq(BootIntoTheFirstStage(false)))
        << ::testing::PrintToString(second.lines);
}

// The bundled demo: its walk west opens the two held tiles, stops to chop both trees down, goes on into
// the western teleport and pays the priced tile open; the next run on that data folder opens them at the start, without an opening of its own, and puts the
// player at the arrival point nearest to where it last walked (the western teleport's), so the same
// walk no longer reaches the in-stage teleport.
TEST_F(PlayerBootTest, TheDemoWalkOpensTheHeldTilesOnItsWayToTheTeleportOnceOnOneDataFolder) {
    const std::vector<std::string> walk = {
        "[LOG] Открыт тайл Tile_3 на локации LOC_1",
        "[LOG] Открыт тайл Tile_4 на локации LOC_1",
        "[LOG] LOC_1 (Tile_2): Полностью вырублен рк (RC_TREE)",
        "[LOG] LOC_1 (Tile_2): Полностью вырублен рк (RC_TREE)",
        "[LOG] LOC_1 (Tile_2): Телепорт внутри стейджа в Point1",
        "[LOG] Открыт тайл Tile_5 на локации LOC_1",
    };
    const auto walked = [&walk](const PlayerRun& run) {
        std::vector<std::string> lines;
        std::copy_if(run.lines.begin(), run.lines.end(), std::back_inserter(lines), [&walk](const std::string& line) {
            return std::find(walk.begin(), walk.end(), line) != walk.end();
        });
        return lines;
    };
    // By the camp the turret is repaired, manned until its clip is out (the reload paid where the
    // player lands), manned again once loaded and left by the exit button.
    const std::vector<std::string> turret = {
        "cobbleton: turret LOC_1_turret_1: broken, 5 shots left",
        "cobbleton: turret LOC_1_turret_1: repairing, 5 shots left",
        "cobbleton: turret LOC_1_turret_1: repaired, 5 shots left",
        "cobbleton: live camera: turret LOC_1_turret_1",
        "cobbleton: turret operator seated",
        "cobbleton: turret LOC_1_turret_1: out of ammo, 5 shots left",
        "cobbleton: live camera: the game camera",
        "cobbleton: turret LOC_1_turret_1: reloading, 5 shots left",
        "[LOG] Удален ресурс (RES_WOOD: 1), свободное место в инвентаре: 99994, причина: Неизвестно",
        "cobbleton: turret LOC_1_turret_1: repaired, 5 shots left",
    };
    // The first expected line the run lacks in that order, or "" when all are there.
    const auto missingInOrder = [](const PlayerRun& run, const std::vector<std::string>& expected) {
        auto line = run.lines.begin();
        for (const std::string& wanted : expected) {
            line = std::find(line, run.lines.end(), wanted);
            if (line == run.lines.end()) {
                return wanted;
            }
            ++line;
        }
        return std::string();
    };
    // The home button locked until the rescue; the workshop button of the train's workshop only once the
    // stranger is answered; the sawmill's upgrade window; at the end the workshops on Tile_3: the tool
    // workshop repaired for its 3 wood, the axe bought for 2 wood and 1 stone, the equipment workshop's
    // helmet, and the oak the new axe chops; the player's death and respawn; at home a carriage built
    // and the locomotive's upgrade.
    const std::vector<std::string> later = {
        "cobbleton: home travel lock Condition off, hint none",
        "[LOG] UI: Переход на домашку",
        "cobbleton: craft LOC_1_cb_sawmill (CB_SAWMILL): level 2",
        "cobbleton: window EquipmentWorkshopWindow opened (OpenButton)",
        "cobbleton: window EquipmentWorkshopWindow closed (CloseButton)",
        "cobbleton: window ToolWorkshopWindow opened (EnterInteractZone)",
        "cobbleton: workshop slot TOOL_AXE level 1 upgrade, price 2 RES_WOOD 1 RES_STONE",
        "[LOG] Удален ресурс (RES_STONE: 1), ",
        "cobbleton: window ToolWorkshopWindow closed (ExitInteractZone)",
        "cobbleton: window EquipmentWorkshopWindow opened (EnterInteractZone)",
        "cobbleton: workshop slot EQUIP_HELMET level 1 upgrade, price 8 RES_GOLD 2 RES_WOOD",
        "[LOG] LOC_1 (Tile_2): Полностью вырублен рк (RC_OAK)",
        // The guard chief by the oak kills the player, who comes back at the in-stage teleport's
        // point and gets away: the travel locks lift before the trip home.
        "cobbleton: analytics Game Over on Tile_2 at ",
        "[LOG] LOC_1 (Tile_2): Смерть ГГ ",
        "[LOG] LOC_1 (): Спаун ГГ на локации",
        "cobbleton: analytics Respawn on Tile_2 at ",
        "cobbleton: home travel lock Chased off, hint none",
        // Home again: a carriage built from the stub's build window, opened once done, and the
        // locomotive's upgrade started from its tab of the carriage window. While it is built, the
        // coming-soon slot's hint, the factory's wood collected from its balloon and an inhabitant
        // raised in the reception window.
        "[LOG] UI: Переход на домашку",
        "cobbleton: build card CARRIAGE_WAREHOUSE: price met, level met; price RES_WOOD 3 held",
        "cobbleton: window BuildCarriageWindow opened (OpenButton)",
        "cobbleton: window BuildCarriageWindow closed (Auto)",
        "cobbleton: carriage line 0 slot 1: CARRIAGE_WAREHOUSE level 0, first construction",
        "cobbleton: popup message (Train/COMING_SOON)",
        "cobbleton: factory FACTORY_START: 0 RES_WOOD of 6, ",
        "[LOG] Добавлен ресурс (RES_WOOD: 6), ",
        "cobbleton: carriage window CARRIAGE_RECEPTION level 1, module ReceptionModule, ",
        "cobbleton: reception slot INH_HOME_1 Upgrade level 1, price 5 RES_GOLD",
        "cobbleton: window ReceptionWindow opened (OpenButton)",
        "[LOG] Удален ресурс (RES_GOLD: 5), ",
        "cobbleton: reception slot INH_HOME_1 LimitLevel level 2, price 12 RES_GOLD",
        "cobbleton: window ReceptionWindow closed (TapOutOfWindow)",
        "cobbleton: window CarriageWindow closed (CloseButton)",
        "cobbleton: carriage line 0 slot 1: CARRIAGE_WAREHOUSE level 0, waiting to be opened",
        "cobbleton: carriage line 0 slot 1: CARRIAGE_WAREHOUSE level 0, built",
        "cobbleton: window CarriageWindow opened (OpenButton)",
        "cobbleton: carriage window LOCOMOTIVE level 1, module LocomotiveModule, upgrade; price RES_GOLD 5 held",
        "[LOG] Удален ресурс (RES_GOLD: 5), ",
        "cobbleton: locomotive level 1, constructing",
        "cobbleton: window CarriageWindow closed (CloseButton)",
        // The train dragged up, past its bound, and back.
        "cobbleton: train drag started at ",
        "cobbleton: train drag ended at ",
        "cobbleton: train return stopped at ",
    };
    const std::string demo = std::string(COBBLETON_ASSETS_DIR) + "/scripts/demo.script";
    const PlayerRun first = RunPlayer("--script " + demo + " --data-dir " + Data().string());
    ASSERT_EQ(first.exitCode, 0) << ::testing::PrintToString(first.lines);
    // The walk's own lines come first; the trees, grown again, fall once more on the way to the workshops.
    std::vector<std::string> walkedFirst = walked(first);
    ASSERT_GE(walkedFirst.size(), walk.size()) << ::testing::PrintToString(first.lines);
    walkedFirst.resize(walk.size());
    EXPECT_THAT(walkedFirst, ContainerEq(walk)) << ::testing::PrintToString(first.lines);
    EXPECT_EQ(missingInOrder(first, turret), "") << ::testing::PrintToString(first.lines);
    // Line starts: the free room an inventory line ends with follows the pickups gathered on the way.
    const auto missingStartsInOrder = [](const PlayerRun& run, const std::vector<std::string>& expected) {
        auto line = run.lines.begin();
        for (const std::string& wanted : expected) {
            line = std::find_if(line, run.lines.end(), [&wanted](const std::string& l) { return l.rfind(wanted, 0) == 0; });
            if (line == run.lines.end()) {
                return wanted;
            }
            ++line;
        }
        return std::string();
    };
    EXPECT_EQ(missingStartsInOrder(first, later), "") << ::testing::PrintToString(first.lines);
    // The intro comic before the world is ready, the bridge comic when Tile_5 opens: each pauses the
    // game until the demo's taps close it.
    const std::vector<std::string> comics = {
        "cobbleton: comic CO_INTRO shown",         "cobbleton: gameplay paused for comics",
        "cobbleton: comic CO_INTRO closed",        "cobbleton: gameplay resumed",
        "cobbleton: first stage ready after ",     "[LOG] Открыт тайл Tile_5 на локации LOC_1",
        "cobbleton: comic CO_BRIDGE shown",        "cobbleton: gameplay paused for comics",
        "cobbleton: comic CO_BRIDGE closed",       "cobbleton: gameplay resumed",
    };
    EXPECT_EQ(missingStartsInOrder(first, comics), "") << ::testing::PrintToString(first.lines);

    const PlayerRun second = RunPlayer("--script " + demo + " --data-dir " + Data().string());
    ASSERT_EQ(second.exitCode, 0) << ::testing::PrintToString(second.lines);
    // The tiles open once; the blind walk, starting elsewhere, may pass a teleport and chop trees.
    std::vector<std::string> once = walked(second);
    std::erase(once, "[LOG] LOC_1 (Tile_2): Телепорт внутри стейджа в Point1");
    std::erase(once, "[LOG] LOC_1 (Tile_2): Полностью вырублен рк (RC_TREE)");
    EXPECT_THAT(once, IsEmpty()) << ::testing::PrintToString(second.lines);
    EXPECT_EQ(Count(second, "cobbleton: comic "), 0) << "both comics were seen on the first run";
    // The saved record brings the turret back repaired at once (with the shots it had left).
    const auto turretLine = std::find_if(second.lines.begin(), second.lines.end(), [](const std::string& line) {
        return line.rfind("cobbleton: turret LOC_1_turret_1: ", 0) == 0;
    });
    ASSERT_NE(turretLine, second.lines.end()) << ::testing::PrintToString(second.lines);
    EXPECT_THAT(*turretLine, ::testing::StartsWith("cobbleton: turret LOC_1_turret_1: repaired, "));
    EXPECT_EQ(missingInOrder(second, {"cobbleton: turret LOC_1_turret_1: broken, 5 shots left"}),
              "cobbleton: turret LOC_1_turret_1: broken, 5 shots left");
}

// Under the sanitizers a leak of any boot fails the exit code.
TEST_F(PlayerBootTest, AScriptedReloadBootsAgainInTheSameProcessThreeBootsInAll) {
    const PlayerRun run =
        Run(AcceptTheTermsAndTheIntro() + "4.0 focus lost\n4.0 focus gained\n4.5 reload\n7.0 reload\n9.5 end\n");
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    const std::vector<std::string> unloaded = {"cobbleton: scene \"LOC_1\" unloaded"};
    EXPECT_THAT(StartupLines(run),
                ContainerEq(Joined(BootIntoTheFirstStage(true), unloaded, BootIntoTheFirstStage(false),
                                   unloaded, BootIntoTheFirstStage(false))))
        << ::testing::PrintToString(run.lines);
    EXPECT_EQ(Count(run, "cobbleton: reloading"), 2);
    EXPECT_EQ(Count(run, "[LOG] lostFocus"), 1);
}

// Each bad start writes its cause once per attempt, opens the error window and waits for its button:
// a tap on it starts again, which fails the same way.
TEST_F(PlayerBootTest, ADamagedGameStateIsALocalFaultNamingItsChunkLeftAsItWas) {
    ASSERT_EQ(Run(AcceptTheTermsAndTheIntro() + "4.0 end\n").exitCode, 0);
    const auto file = Data() / "Storage" / "game-state.json";
    folder.Write(std::filesystem::relative(file, folder.Path()).string(), "{not json");

    const PlayerRun untouched = Run("4.0 end\n");
    EXPECT_THAT(StartupLines(untouched), ContainerEq(std::vector<std::string>{
                                             "[LOG] Старт инициализации", "cobbleton: scene \"Boot\" loaded",
                                             "[LOG] Дефолтная локализация загружена", "local fault"}))
        << ::testing::PrintToString(untouched.lines);
    EXPECT_THAT(::testing::PrintToString(untouched.lines),
                HasSubstr("[LOG] Отключение геймплея из-за локальной ошибки: Chunk \"game-state\""));

    const PlayerRun pressed = Run(TapAt(1.0) + "3.0 end\n");
    EXPECT_EQ(Count(pressed, "[LOG] Старт инициализации"), 2) << ::testing::PrintToString(pressed.lines);
    EXPECT_EQ(Count(pressed, "[LOG] Отключение геймплея из-за локальной ошибки: Chunk \"game-state\""), 2);
    std::ifstream stream(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "{not json");
}

TEST_F(PlayerBootTest, AFirstStageWhoseSceneKeyIsMissingIsALocalFaultNamingTheKey) {
    const auto pack = CopyOfThePack();
    std::ifstream in(pack / "catalog.json");
    auto catalog = nlohmann::json::parse(in);
    in.close();
    auto& entries = catalog["entries"];
    const auto before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const nlohmann::json& entry) { return entry["key"] == "Stages/LOC_1"; }),
                  entries.end());
    ASSERT_EQ(entries.size(), before - 1);
    std::ofstream(pack / "catalog.json") << catalog.dump(2);

    // The terms accepted, then the error window's button.
    const PlayerRun run = Run(TapAt(1.0) + TapAt(3.0) + "5.0 end\n", pack);
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    const std::vector<std::string> fault = {"local fault"};
    EXPECT_THAT(StartupLines(run), ContainerEq(Joined(Boot(true), fault, Boot(false), fault)))
        << ::testing::PrintToString(run.lines);
    EXPECT_EQ(
        Count(run, "[LOG] Отключение геймплея из-за локальной ошибки: No content found for key Stages/LOC_1"),
        2);
}

TEST_F(PlayerBootTest, OnlineWithNothingListeningThePingFailsAndNoSessionIsRequested) {
    // A loopback port nobody listens on any more.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);
    close(probe);

    const auto pack = CopyOfThePackOnline("http://127.0.0.1:" + std::to_string(port) + "/{0}");

    const PlayerRun run = Run("15.0 end\n", pack);
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    EXPECT_THAT(StartupLines(run),
                ContainerEq(std::vector<std::string>{
                    "[LOG] Старт инициализации", "cobbleton: scene \"Boot\" loaded",
                    "[LOG] Дефолтная локализация загружена", "[LOG] Проверка мирового интернета",
                    "[LOG] Отключение геймплея по причине отсутствия интернета"}))
        << ::testing::PrintToString(run.lines);
    EXPECT_EQ(Count(run, "[LOG] Ошибка отправки ping: "), 1);
    // Nothing but the ping went out.
    EXPECT_EQ(Count(run, "[LOG] GET request to http://127.0.0.1:" + std::to_string(port) + "/status/ping"),
              Count(run, "[LOG] GET request to "));
    EXPECT_EQ(Count(run, "[LOG] POST request to "), 0);
}

using Kestrel::Testing::RecordedRequest;
using Kestrel::Testing::Reply;

// "METHOD /path" of each request but the game-state uploads (they run beside the analytics), the
// periodic pings after the first one left out.
std::vector<std::string> Calls(const std::vector<RecordedRequest>& requests) {
    std::vector<std::string> calls;
    for (const auto& request : requests) {
        std::string call = request.method + " " + request.path;
        if (request.path.rfind("/state/", 0) == 0 ||
            (call == "GET /status/ping" && std::find(calls.begin(), calls.end(), call) != calls.end())) {
            continue;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

// The event names of every events request, in order, each envelope's keys checked on the way.
std::vector<std::string> EventNames(const std::vector<RecordedRequest>& requests) {
    std::vector<std::string> names;
    for (const auto& request : requests) {
        if (request.path != "/analytics/events") {
            continue;
        }
        // Ordered, so the envelope's key order shows.
        const auto events = nlohmann::ordered_json::parse(request.body);
        EXPECT_TRUE(events.is_array()) << request.body;
        for (const auto& event : events) {
            std::vector<std::string> keys;
            for (const auto& [key, value] : event.items()) {
                keys.push_back(key);
            }
            EXPECT_THAT(keys, ContainerEq(std::vector<std::string>{"event_name", "user_id", "event_time",
                                                                   "split_num", "value"}));
            EXPECT_EQ(event.value("user_id", ""), "u1");
            EXPECT_TRUE(event["value"].contains("game_time")) << event.dump();
            EXPECT_TRUE(event["value"].contains("performance")) << event.dump();
            names.push_back(event.value("event_name", ""));
        }
    }
    return names;
}

// Everything but the ping and the account's own requests goes out with the session's token.
void ExpectTheBearerTokenOnEachAuthorizedRequest(const std::vector<RecordedRequest>& requests) {
    for (const auto& request : requests) {
        if (request.path.rfind("/analytics/", 0) == 0 || request.path.rfind("/state/", 0) == 0) {
            EXPECT_EQ(request.Header("Authorization"), "Bearer secret-access") << request.path;
        }
    }
}

TEST_F(PlayerBootTest, AgainstTheTestBackendAFirstRunRegistersAndALaterRunReusesTheSession) {
    Kestrel::Testing::TestBackend backend;
    const auto expires = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch() + std::chrono::hours(24))
                             .count();
    backend.Route("GET", "/status/ping", Reply::Json("{}"));
    backend.Route("POST", "/account/register", Reply::Json(R"({"user":"u1","auth":"server-auth"})"));
    backend.Route("POST", "/account/login",
                  Reply::Json(R"({"player_id":"p1","auth":"x","exist_permanent_profile":false,)"
                              R"("token_type":"bearer","access_token":"secret-access",)"
                              R"("refresh_token":"secret-refresh","expires_in":)" +
                              std::to_string(expires) + "}"));
    backend.Route("POST", "/analytics/events", Reply::Json("{}"));
    backend.Route("POST", "/analytics/profile/u1", Reply::Json("{}"));
    backend.Route("PUT", "/analytics/profile/u1", Reply::Json("{}"));
    backend.Route("PUT", "/state/game-state/u1", Reply::Json("{}"));
    const auto pack = CopyOfThePackOnline(backend.BaseUrl() + "/{0}");

    // The window opens once the ping has come back, which takes real time: the tap is repeated until
    // one lands on it (later ones land in the stage).
    std::string taps;
    for (int second = 1; second <= 12; ++second) {
        taps += TapAt(second);
    }
    const PlayerRun first = Run(taps + "20.0 end\n", pack);
    ASSERT_EQ(first.exitCode, 0) << ::testing::PrintToString(first.lines);
    EXPECT_THAT(StartupLines(first), ContainerEq(BootIntoTheFirstStage(true)))
        << ::testing::PrintToString(first.lines);
    auto requests = backend.Requests();
    auto calls = Calls(requests);
    ASSERT_GE(calls.size(), 5u) << ::testing::PrintToString(calls);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 5),
                ContainerEq(std::vector<std::string>{"GET /status/ping", "POST /account/register",
                                                     "POST /account/login", "POST /analytics/profile/u1",
                                                     "POST /analytics/events"}))
        << ::testing::PrintToString(calls);
    const auto firstNames = EventNames(requests);
    ASSERT_GE(firstNames.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(firstNames.begin(), firstNames.begin() + 3),
                ContainerEq(std::vector<std::string>{"Game Open", "Start Privacy Close", "Game Settings"}));
    ExpectTheBearerTokenOnEachAuthorizedRequest(requests);

    backend.ClearRequests();
    const PlayerRun second = Run("12.0 focus lost\n13.0 focus gained\n20.0 end\n", pack);
    ASSERT_EQ(second.exitCode, 0) << ::testing::PrintToString(second.lines);
    EXPECT_THAT(StartupLines(second), ContainerEq(BootIntoTheFirstStage(false)))
        << ::testing::PrintToString(second.lines);
    requests = backend.Requests();
    calls = Calls(requests);
    // The stored token is still valid: neither registration nor authorization, and nothing the first
    // run delivered goes again.
    ASSERT_GE(calls.size(), 3u) << ::testing::PrintToString(calls);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 3),
                ContainerEq(std::vector<std::string>{"GET /status/ping", "PUT /analytics/profile/u1",
                                                     "POST /analytics/events"}))
        << ::testing::PrintToString(calls);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("POST /account/", 0) == 0 ||
                                                                 call == "POST /analytics/profile/u1"; }),
              0)
        << ::testing::PrintToString(calls);
    const auto names = EventNames(requests);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Game Open");
    EXPECT_THAT(names, ::testing::Contains("Game Close"));
    EXPECT_THAT(names, ::testing::Not(::testing::Contains("Start Privacy Close")));
    ExpectTheBearerTokenOnEachAuthorizedRequest(requests);
}

TEST(PlayerTest, ABootSceneWhoseContextFailsEndsTheRunWithExitCodeOne) {
    Kestrel::Engine::Testing::TempFolder folder;
    folder.Write("content/ProjectSettings.json", R"({"scenes": ["Boot"]})");
    folder.Write("content/scenes/Boot.json", R"({"objects": [{"name": "P", "components": [
        {"type": "ProjectContext", "fields": {"installers": [null]}}]}]})");
    const PlayerRun run =
        RunPlayer("--script none --seconds 1 --content " + (folder.Path() / "content").string() +
                  " --data-dir " + (folder.Path() / "data").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(::testing::PrintToString(run.lines), HasSubstr("misses its installer 0"));
}

}  // namespace
