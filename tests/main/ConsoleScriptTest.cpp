/*
 * Runs the built player as a child process with a timed script and checks its exit code and
 * printed lines. Each test writes a script to a temporary folder and hands it to RunPlayer, which
 * starts the player through the shell and collects what it prints. The data folder is a subfolder
 * the test has not filled, so no earlier progress is carried in.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/TempFolder.h"

namespace {

struct ConsoleRun {
    // Stays -1 when the player could not be started or did not exit normally, so a check for 0
    // fails in both cases.
    int exitCode = -1;
    std::vector<std::string> lines;

    // Matches any part of a line, so the expected texts may leave out prefixes and endings.
    bool Has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

ConsoleRun RunPlayer(const std::string& arguments) {
    ConsoleRun run;
    // The redirection merges the error stream into the pipe, so both streams end up in the same
    // list of lines.
    const std::string command = std::string(COBBLETON_PLAYER) + " --fixed-step " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string line;
    // fgetc returns an int so that EOF stays distinct from every byte value. Bytes are kept as
    // they come, which lets the Cyrillic texts match, and text after the last newline is dropped.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    // Called after the pipe has been read to its end, so the player can write everything before
    // its status is collected.
    const int status = pclose(pipe);
    // WEXITSTATUS has meaning only after a normal exit; a process ended by a signal is reported as
    // -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The debug player runs the script's console lines through its console and writes what the
// console answers; a command that throws is reported and the run goes on.
TEST(ConsoleScriptTest, ConsoleLinesRunInTheDebugPlayerAndAThrowingCommandDoesNotEndTheRun) {
    Kestrel::Engine::Testing::TempFolder folder;
    // A script line is a time followed by an action. The throwing command at 1.5 is followed by
    // another at 2.0, whose answer shows that the run went on.
    folder.Write("run.script",
                 "1.0 console Game.LoadLocation LOC_X\n"
                 "1.5 console Throw.Errors\n"
                 "2.0 console Game.Haptic 17\n"
                 "3.0 end\n");
    const ConsoleRun run = RunPlayer("--script " + (folder.Path() / "run.script").string() + " --data-dir " +
                              (folder.Path() / "data").string());
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(run.Has("cobbleton: console> Game.LoadLocation LOC_X"));
    EXPECT_TRUE(run.Has("Не найдена локация LOC_X"));
    EXPECT_TRUE(run.Has("In-game test log warning "));
    EXPECT_TRUE(run.Has("cobbleton: console: Command Throw.Errors failed: std::runtime_error: This is a test exception! "));
    EXPECT_TRUE(run.Has("Тип хаптики для 17 не определен"));
}

// The stage's own console commands and the boot's quest and comics commands, over the pack.
TEST(ConsoleScriptTest, TheQuestTileAndComicsCommandsWorkOverThePack) {
    Kestrel::Engine::Testing::TempFolder folder;
    // Each tap is a began and an ended 0.05 apart with the same touch id, and the console commands
    // wait until 4.5, after the last tap at 3.25.
    folder.Write("run.script",
                 "1.0 touch 7 began 960 340\n"
                 "1.05 touch 7 ended 960 340\n"
                 // The intro comic's three steps, then the stage is ready.
                 "2.4 touch 7 began 960 340\n"
                 "2.45 touch 7 ended 960 340\n"
                 "2.8 touch 7 began 960 340\n"
                 "2.85 touch 7 ended 960 340\n"
                 "3.2 touch 7 began 960 340\n"
                 "3.25 touch 7 ended 960 340\n"
                 "4.5 console Game.CompleteQuest\n"
                 "5.0 console Game.OpenTileUntil Tile\n"
                 "5.5 console Game.OpenAllTiles\n"
                 "6.0 console Game.ShowComics CO_TEST\n"
                 "6.5 end\n");
    const ConsoleRun run = RunPlayer("--script " + (folder.Path() / "run.script").string() + " --data-dir " +
                                     (folder.Path() / "data").string());
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    EXPECT_TRUE(run.Has("Выполнен квест: Q_LOC1_ARRIVE"));
    EXPECT_TRUE(run.Has("Тайла Tile не существует"));
    EXPECT_TRUE(run.Has("Открыт тайл Tile_6 на локации LOC_1"));
    EXPECT_TRUE(run.Has("cobbleton: console> Game.ShowComics CO_TEST"));
    // A command that throws prints "Command <name> failed", as the test above shows, so the
    // absence of that text is the check here.
    EXPECT_FALSE(run.Has("Command Game.ShowComics failed"));
}

}  // namespace
