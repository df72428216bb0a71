/*
 * Starts the program: default options pass through the command-line parser, then one Player runs
 * and its result becomes the exit code. Signals reach that run only through a shared atomic flag.
 */
#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "main/CommandLine.h"
#include "main/Player.h"
#include "platform/engine/Debug.h"

#ifndef COBBLETON_VERSION
#define COBBLETON_VERSION "0.0.0"
#endif
#ifndef COBBLETON_ASSETS_DIR
#define COBBLETON_ASSETS_DIR "assets"
#endif

namespace {

std::atomic<bool> stopRequested{false};

// Does nothing but an atomic store, since little else is allowed inside a signal handler.
extern "C" void RequestStop(int) {
    stopRequested.store(true);
}

}  // namespace

int main(int argc, char** argv) {
    using Cobbleton::Player::PlayerOptions;

    // Made first because constructing it also reads the clock for startedAt.
    PlayerOptions defaults;
    defaults.dataDir = Cobbleton::Player::DefaultDataDir();
    defaults.contentDir = COBBLETON_ASSETS_DIR;
    const std::string script = (std::filesystem::path(COBBLETON_ASSETS_DIR) / "scripts" / "demo.script").string();
    auto commandLine = Cobbleton::Player::ParseCommandLine(argc, argv, std::move(defaults), script,
                                                           COBBLETON_VERSION, std::cout, std::cerr);
    if (!commandLine.options) {
        return commandLine.exitCode;
    }
    PlayerOptions options = std::move(*commandLine.options);

    // Installed before the Player is built, so an interrupt during its construction sets the flag
    // instead of killing the process.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    try {
        Cobbleton::Player::Player player(std::move(options));
        return player.Run(stopRequested);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cobbleton: %s\n", error.what());
        return 1;
    }
}
