#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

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

extern "C" void RequestStop(int) {
    stopRequested.store(true);
}

}  // namespace

int main(int argc, char** argv) {
    using Cobbleton::Player::PlayerOptions;

    CLI::App app{"cobbleton: the headless Cobbleton player"};
    app.set_version_flag("--version", std::string("cobbleton ") + COBBLETON_VERSION);

    PlayerOptions options;
    options.dataDir = Cobbleton::Player::DefaultDataDir();
    options.contentDir = COBBLETON_ASSETS_DIR;
    std::string script = (std::filesystem::path(COBBLETON_ASSETS_DIR) / "scripts" / "demo.script").string();

    long long frames = 0;
    double seconds = 0;
    auto* framesOption =
        app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOption =
        app.add_option("--seconds", seconds, "Stop after S seconds of real time")->check(CLI::PositiveNumber);
    app.add_flag("--fixed-step", options.fixedStep, "Run frames with a fixed step instead of the wall clock");
    app.add_option("--dt", options.deltaTime, "Frame step in seconds for --fixed-step")
        ->check(CLI::Range(0.0001, 1.0))
        ->capture_default_str();
    app.add_option("--seed", options.seed, "Seed of the game's random generators")->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "Persistent data folder")->capture_default_str();
    app.add_option("--content", options.contentDir, "Content folder")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--script", script, "Script of timed platform events, or \"none\"")->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        // Bad arguments exit with 2; --help and --version with 0.
        return code == 0 ? 0 : 2;
    }
    if (*framesOption) {
        options.frames = frames;
    }
    if (*secondsOption) {
        options.seconds = seconds;
    }
    if (script != "none") {
        options.script = script;
    }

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
