#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Cobbleton::Player {

struct PlayerOptions {
    std::optional<long long> frames;  // stop after this many frames
    std::optional<double> seconds;    // stop after this much real time (fixed step: frames x dt)
    bool fixedStep = false;
    float deltaTime = 1.0f / 60.0f;
    std::uint32_t seed = 0;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::optional<std::filesystem::path> script;  // none: run until interrupted or a limit
    // When the process began (main sets it first thing), for the start-up figure.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// The user's data folder: $XDG_DATA_HOME/cobbleton, else ~/.local/share/cobbleton.
std::filesystem::path DefaultDataDir();

}  // namespace Cobbleton::Player
