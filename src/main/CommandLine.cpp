/*
 * Parses argv into player options or an exit code. Numeric options are bound as text first; a
 * validator checks each given text during app.parse, and afterwards the same Decimal or Finite
 * helper converts it, so check and conversion cannot disagree. Numeric options that were not given
 * keep the defaults handed in.
 */
#include "main/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <system_error>

#include <CLI/CLI.hpp>

namespace Cobbleton::Player {
namespace {

// Digits only: CLI11's own conversion guesses the base ("010" is 8, "0x10" is 16) and saturates
// numbers beyond 64 bits.
template <class T>
std::optional<T> Decimal(const std::string& text) {
    // The digit test also refuses signs and blanks, so "-5" and "+5" fail before from_chars sees
    // them.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    T value{};
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Overflow arrives as an error code: "4294967296" read as a 32-bit unsigned number gives
    // nullopt instead of wrapping to 0.
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// A finite decimal number ("nan" and "inf" pass every range check by comparing false).
std::optional<double> Finite(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    // A ptr short of end means trailing text, so "1.5s" is refused as a whole rather than read as
    // 1.5.
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto value = Decimal<long long>(text);
            return value && *value > 0 ? "" : "expected a whole number of frames from 1 to 9223372036854775807";
        },
        "POSITIVE");
}

CLI::Validator Seed() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return Decimal<std::uint32_t>(text) ? "" : "expected a whole number from 0 to 4294967295";
        },
        "UINT32");
}

CLI::Validator Seconds(double min, double max, bool minIncluded) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const auto value = Finite(text);
            // The missing value is tested first, before it is dereferenced. --seconds excludes its
            // minimum 0, so "0" is refused and "0.5" taken; --dt includes both ends, so "0.0001"
            // and "1" are taken.
            if (!value || *value > max || *value < min || (!minIncluded && *value == min)) {
                // The largest double stands for "no upper limit", and the message then names only
                // the lower bound.
                return "expected a number of seconds " + std::string(minIncluded ? "from " : "above ") +
                       CLI::detail::to_string(min) + (max < std::numeric_limits<double>::max()
                                                          ? " to " + CLI::detail::to_string(max)
                                                          : std::string());
            }
            return "";
        },
        "SECONDS");
}

CLI::Validator ScriptFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The error_code overloads report an unreadable path as "not a file" instead of
            // throwing out of the validator.
            std::error_code error;
            if (text == "none" || std::filesystem::is_regular_file(text, error)) {
                return "";
            }
            return std::filesystem::is_directory(text, error) ? "\"" + text + "\" is a folder, not a script"
                                                               : "no script \"" + text + "\"";
        },
        "FILE");
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, PlayerOptions defaults, std::string defaultScript,
                             const std::string& version, std::ostream& out, std::ostream& err) {
    CLI::App app{"cobbleton: the headless Cobbleton player"};
    app.set_version_flag("--version", "cobbleton " + version);

    PlayerOptions options = std::move(defaults);
    std::string script = std::move(defaultScript);
    std::string frames;
    std::string seconds;
    // This text serves the help output and a given --dt. The default itself is never converted
    // back, so it keeps its exact float value.
    std::string deltaTime = CLI::detail::to_string(options.deltaTime);
    std::string seed = std::to_string(options.seed);
    auto* framesOption = app.add_option("--frames", frames, "Stop after N frames")->check(FrameCount());
    auto* secondsOption = app.add_option("--seconds", seconds, "Stop after S seconds of real time")
                              ->check(Seconds(0, std::numeric_limits<double>::max(), false));
    app.add_flag("--fixed-step", options.fixedStep, "Run frames with a fixed step instead of the wall clock");
    auto* deltaTimeOption = app.add_option("--dt", deltaTime, "Frame step in seconds for --fixed-step")
        ->check(Seconds(0.0001, 1.0, true))
        ->capture_default_str();
    auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random generators")->check(Seed())->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "Persistent data folder")->capture_default_str();
    app.add_option("--content", options.contentDir, "Content folder")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--script", script, "Script of timed platform events, or \"none\"")
        ->check(ScriptFile())
        ->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for --help and --version too, and exit() prints them to out and returns 0.
        // Its various error codes are all folded into 2.
        const int code = app.exit(error, out, err);
        return CommandLine{std::nullopt, code == 0 ? 0 : 2};
    }
    // The validators have accepted every text, so these conversions hold.
    if (*framesOption) {
        options.frames = *Decimal<long long>(frames);
    }
    if (*secondsOption) {
        options.seconds = *Finite(seconds);
    }
    if (*deltaTimeOption) {
        options.deltaTime = static_cast<float>(*Finite(deltaTime));
    }
    if (*seedOption) {
        options.seed = *Decimal<std::uint32_t>(seed);
    }
    // Cleared first because the defaults may carry a script; "none", typed or handed in as the
    // default, then leaves the option empty.
    options.script.reset();
    if (script != "none") {
        options.script = script;
    }
    return CommandLine{std::move(options), 0};
}

}  // namespace Cobbleton::Player
