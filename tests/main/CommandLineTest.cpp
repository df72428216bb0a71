/*
 * Feeds argument lists to ParseCommandLine in the test's own process and checks the options, the
 * exit code and the text written to each stream. The Parse helper stands in for main: it adds the
 * program name, supplies the defaults and version, and captures both streams. A successful parse
 * is recognised by options being set, and when they are empty the exit code tells bad input, 2,
 * from help or version, 0.
 */
#include "main/CommandLine.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/TempFolder.h"

namespace Cobbleton::Player {
namespace {

struct Parsed {
    CommandLine result;
    std::string out;
    std::string err;
};

// Takes the arguments without the program name, which is put in front as argv[0].
Parsed Parse(std::vector<std::string> arguments, const std::string& defaultScript = "none") {
    arguments.insert(arguments.begin(), "cobbleton");
    std::vector<const char*> argv;
    for (const auto& argument : arguments) {
        // These pointers refer to the strings inside arguments, so that vector must not change
        // until ParseCommandLine has returned.
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    PlayerOptions defaults;
    defaults.contentDir = COBBLETON_ASSETS_DIR;
    // The braces fill in result alone. The texts are copied from the streams afterwards, once the
    // parser has written to them.
    Parsed parsed{ParseCommandLine(static_cast<int>(argv.size()), argv.data(), defaults, defaultScript, "1.2.3",
                                   out, err)};
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

TEST(CommandLineTest, NumbersAreDecimalAndInRange) {
    // 4294967295 is 2^32 - 1, the largest seed accepted; the bad cases below try one more.
    const Parsed parsed = Parse({"--frames", "10", "--seconds", "2.5", "--dt", "0.02", "--seed", "4294967295"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const PlayerOptions& options = *parsed.result.options;
    EXPECT_EQ(options.frames, 10);
    // 2.5 is exact in binary and can be compared exactly, while 0.02 is not and needs the float
    // tolerance.
    EXPECT_EQ(options.seconds, 2.5);
    EXPECT_FLOAT_EQ(options.deltaTime, 0.02f);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_FALSE(options.script);

    // Leading zeros do not make a number octal.
    const Parsed zeros = Parse({"--frames", "010", "--seed", "0010"});
    ASSERT_TRUE(zeros.result.options) << zeros.err;
    EXPECT_EQ(zeros.result.options->frames, 10);
    EXPECT_EQ(zeros.result.options->seed, 10u);

    // Defaults stay exact when the option is not given.
    const Parsed plain = Parse({});
    ASSERT_TRUE(plain.result.options);
    EXPECT_EQ(plain.result.options->deltaTime, 1.0f / 60.0f);
    EXPECT_FALSE(plain.result.options->frames);
}

TEST(CommandLineTest, BadArgumentsExitWithTwoAndAMessage) {
    // A fresh folder supplies a directory path and paths that are sure not to exist.
    const Kestrel::Engine::Testing::TempFolder folder;
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "99999999999999999999"},  // beyond 64 bits
        {"--frames", "0x10"},                  // not hex
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--frames", "+5"},
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", "0"},
        {"--dt", "nan"},
        {"--dt", "2"},
        {"--dt", "1e-9"},
        {"--seed", "4294967296"},
        {"--seed", "0x1"},
        {"--script", folder.Path().string()},  // a folder reads as an empty script
        {"--script", (folder.Path() / "missing.script").string()},
        {"--content", (folder.Path() / "missing").string()},
        {"--unknown"},
    };
    for (const auto& arguments : cases) {
        const Parsed parsed = Parse(arguments);
        EXPECT_FALSE(parsed.result.options) << arguments[0] << " " << arguments.back();
        EXPECT_EQ(parsed.result.exitCode, 2) << arguments[0] << " " << arguments.back();
        // The message has to name the offending option, which is the first entry of each case,
        // even when its value is what is wrong.
        EXPECT_NE(parsed.err.find(arguments[0]), std::string::npos) << parsed.err;
    }
}

TEST(CommandLineTest, HelpAndVersionExitWithZero) {
    const Parsed version = Parse({"--version"});
    EXPECT_FALSE(version.result.options);
    EXPECT_EQ(version.result.exitCode, 0);
    EXPECT_NE(version.out.find("cobbleton 1.2.3"), std::string::npos);
    EXPECT_EQ(Parse({"--help"}).result.exitCode, 0);
}

}  // namespace
}  // namespace Cobbleton::Player
