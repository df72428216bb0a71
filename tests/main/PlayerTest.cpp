#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/TempFolder.h"

namespace {

using ::testing::ContainerEq;
using ::testing::HasSubstr;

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

TEST(PlayerTest, AScriptedRunShowsTheFocusLinesAndReloadsTheBootSceneInProcess) {
    Kestrel::Engine::Testing::TempFolder folder;
    folder.Write("run.script",
                 "0.5 focus lost\n0.5 pause on\n1.0 pause off\n1.0 focus gained\n"
                 "1.2 reload\n1.5 reload\n1.7 focus lost\n2.0 end\n");
    const PlayerRun run = RunPlayer("--script " + (folder.Path() / "run.script").string() + " --data-dir " +
                                    (folder.Path() / "data").string());
    ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    std::vector<std::string> lifecycle;
    for (const auto& line : run.lines) {
        if (line.rfind("[LOG]", 0) == 0 || line.find("loaded") != std::string::npos) {
            lifecycle.push_back(line);
        }
    }
    // Scenes loaded next to the boot scene are told of as they come and go; a reload takes them down.
    const std::vector<std::string> expected = {"cobbleton: scene \"Boot\" loaded",
                                               "cobbleton: scene \"Demo\" loaded additively",
                                               "[LOG] lostFocus",
                                               "[LOG] gainedFocus",
                                               "cobbleton: scene \"Demo\" unloaded",
                                               "cobbleton: scene \"Boot\" loaded",
                                               "cobbleton: scene \"Demo\" loaded additively",
                                               "cobbleton: scene \"Demo\" unloaded",
                                               "cobbleton: scene \"Boot\" loaded",
                                               "cobbleton: scene \"Demo\" loaded additively",
                                               "[LOG] lostFocus"};
    EXPECT_THAT(lifecycle, ContainerEq(expected));
    // Each boot brings the content up inside its own container.
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "cobbleton: content ready"), 3)
        << ::testing::PrintToString(run.lines);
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
