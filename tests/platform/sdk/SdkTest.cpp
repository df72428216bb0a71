/*
 * Checks the telemetry and attribution classes and the recorder that logs their calls. A recorder
 * keeps calls in memory and appends each as one JSON object per line to a file in the data folder,
 * and the tests compare the two. Dependency checks are answered by running frames, while the other
 * calls take effect at once. Every test gets a fresh frame loop and folder.
 */
#include <fstream>
#include <memory>
#include <optional>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/async/CancellationToken.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/TelemetrySdk.h"
#include "platform/sdk/VendorRecorder.h"
#include "support/FrameHarness.h"
#include "support/TempFolder.h"

namespace Kestrel::Sdk {
namespace {

// Parsing throws on a malformed line, so a damaged file fails the test. A file that cannot be
// opened gives an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// Returns the text unparsed, for searches that must cover the whole file whatever field a value
// sits in.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SdkTest : public ::testing::Test {
protected:
    Testing::FrameHarness harness;
    Testing::TempFolder data;
};

TEST_F(SdkTest, DependencyCheckAnswersTheConfiguredStatusAfterItsFrames) {
    TelemetrySdk sdk({.dataFolder = data.Path(),
                      .dependencyStatus = DependencyStatus::UnavailableMissing,
                      .dependencyCheckFrames = 3});
    std::vector<DependencyStatus> answers;
    sdk.CheckAndFixDependencies([&](DependencyStatus status) { answers.push_back(status); });
    // With three frames configured, two must bring no answer and the next one exactly one.
    harness.RunFrames(2);
    EXPECT_TRUE(answers.empty());
    harness.RunFrame();
    EXPECT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing});
    EXPECT_EQ(sdk.DependencyChecksStarted(), 1);
}

TEST_F(SdkTest, CheckStartedFromAnAnswerWaitsAndADestroyedSdkAnswersNothing) {
    // Held by pointer so the test can destroy it while a check is pending.
    auto sdk = std::make_unique<TelemetrySdk>(TelemetrySettings{.dependencyCheckFrames = 1});
    int answers = 0;
    sdk->CheckAndFixDependencies([&](DependencyStatus) {
        ++answers;
        // Started while the first answer is being delivered. It has to wait for the next frame, or
        // the count would already be 2 after the first one.
        sdk->CheckAndFixDependencies([&](DependencyStatus) { ++answers; });
    });
    harness.RunFrame();
    EXPECT_EQ(answers, 1);
    harness.RunFrame();
    EXPECT_EQ(answers, 2);

    sdk->CheckAndFixDependencies([&](DependencyStatus) { ++answers; });
    sdk.reset();
    // The check was due after one frame; running two shows that the destroyed object's callback is
    // dropped and not merely late.
    harness.RunFrames(2);
    EXPECT_EQ(answers, 2);
}

TEST_F(SdkTest, DependencyCheckAsATaskEndsWithTheStatusOrCancelled) {
    auto sdk = std::make_unique<TelemetrySdk>(TelemetrySettings{.dependencyCheckFrames = 2});
    auto check = sdk->CheckAndFixDependenciesAsync();
    CancellationTokenSource source;
    // Runs beside the first check on the same object, so cancelling it must leave the other to
    // finish.
    auto cancelled = sdk->CheckAndFixDependenciesAsync(source.Token());
    harness.RunFrame();
    source.Cancel();
    // Cancelling ends the task at once, without a frame.
    EXPECT_TRUE(cancelled.IsCanceled());
    harness.RunFrame();
    ASSERT_TRUE(check.IsCompletedSuccessfully());
    EXPECT_EQ(check.Result(), DependencyStatus::Available);

    auto orphan = sdk->CheckAndFixDependenciesAsync();
    sdk.reset();
    // A caller awaiting the task is released by the destructor instead of waiting for frames that
    // no longer count.
    EXPECT_TRUE(orphan.IsCanceled());
}

TEST_F(SdkTest, TelemetryKeepsStateAndWritesEveryCall) {
    TelemetrySdk sdk({.dataFolder = data.Path()});
    // Asking for the default instance is itself recorded and becomes the first line of the file,
    // as checked below.
    EXPECT_EQ(sdk.DefaultInstance().name, "[DEFAULT]");
    EXPECT_FALSE(sdk.IsCrashCollectionEnabled());
    sdk.SetCrashCollectionEnabled(true);
    sdk.SetCustomKey("build_type", "prod");
    // Setting a key again replaces its value, so "dev" is what remains.
    sdk.SetCustomKey("build_type", "dev");
    sdk.SetCrashUserId("user-1");
    sdk.Log("[LOG] Загрузка моделей");
    sdk.RecordException(std::make_exception_ptr(std::runtime_error("boom")));
    // Has to precede the event, whose record notes whether collection was on at that moment.
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetAnalyticsUserId("user-1");
    sdk.LogEvent("Game Open", {{"location", "home"}});

    EXPECT_TRUE(sdk.IsCrashCollectionEnabled());
    EXPECT_EQ(sdk.CustomKeys().at("build_type"), "dev");
    EXPECT_EQ(sdk.CrashUserId(), "user-1");
    EXPECT_EQ(sdk.Recorder().CallsOf("Log").at(0).Field("message"), "[LOG] Загрузка моделей");
    EXPECT_NE(sdk.Recorder().CallsOf("RecordException").at(0).Field("exception").find("boom"),
              std::string::npos);

    const auto lines = ReadLines(data.Path() / "vendors" / "telemetry.jsonl");
    // Memory and file agree one to one here because the number of calls stays below the recorder's
    // limit.
    ASSERT_EQ(lines.size(), sdk.Recorder().Calls().size());
    EXPECT_EQ(lines.front()["operation"], "DefaultInstance");
    EXPECT_EQ(lines.back()["operation"], "LogEvent");
    EXPECT_EQ(lines.back()["name"], "Game Open");
    // Field values are recorded as strings, hence "true" in quotes and not a JSON boolean.
    EXPECT_EQ(lines.back()["collected"], "true");
    EXPECT_EQ(lines.back()["location"], "home");
}

TEST_F(SdkTest, AttributionStartsOnlyInitializedAndNeverRecordsTheDeveloperKey) {
    AttributionSdk sdk({.dataFolder = data.Path()});
    // Set before starting, so that the start is held back instead of sending at once.
    sdk.WaitForCustomerUserId(true);
    sdk.InitSdk("", "app");
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.InitSdk("s3cr3t-dev-key", "app");
    EXPECT_TRUE(sdk.IsInitialized());
    sdk.SetIsDebug(false);
    sdk.StartSdk();
    EXPECT_TRUE(sdk.IsStarted());
    EXPECT_FALSE(sdk.IsSending());  // held until the customer user id comes
    // Supplies what the start was waiting for; sending begins without a second StartSdk.
    sdk.SetCustomerUserId("user-1");
    EXPECT_TRUE(sdk.IsSending());

    const std::string file = ReadAll(data.Path() / "vendors" / "attribution.jsonl");
    // Searches for a fragment of the key in the raw text, so it would be found in any field. The
    // record only says that a key was set.
    EXPECT_EQ(file.find("s3cr3t"), std::string::npos);
    EXPECT_NE(file.find("\"devKey\":\"(set)\""), std::string::npos);
    // The call that did not initialize anything is recorded too.
    EXPECT_EQ(sdk.Recorder().CallsOf("InitSdk").size(), 2u);

    AttributionSdk uninitialized({});
    // Starting too early is ignored and does not throw.
    uninitialized.StartSdk();
    EXPECT_FALSE(uninitialized.IsStarted());
}

TEST_F(SdkTest, UnwritableDataFolderOnlyLosesTheFile) {
    const auto blocker = data.Path() / "vendors";
    // A plain file takes the name the recorder needs for its folder, so the folder cannot be
    // created. The temporary stream closes at the end of this statement, before the SDK is built.
    std::ofstream(blocker) << "not a folder";
    TelemetrySdk sdk({.dataFolder = data.Path()});
    sdk.Log("one");
    sdk.Log("two");
    EXPECT_EQ(sdk.Recorder().Calls().size(), 2u);
}

// Binary mode keeps every byte as written, including a carriage return that text mode could hide
// on some platforms.
std::vector<std::string> ReadRawLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(SdkTest, RecorderKeepsTheLatestCallsAndTheFileKeepsEvery) {
    VendorRecorder recorder("vendor", data.Path());
    // Ten more than memory holds: calls 0 to 9 drop out, and the oldest one left carries "10".
    const std::size_t total = VendorRecorder::KeptCalls + 10;
    for (std::size_t i = 0; i < total; ++i) {
        recorder.Record("Log", {{"message", std::to_string(i)}});
    }
    const auto calls = recorder.Calls();
    ASSERT_EQ(calls.size(), VendorRecorder::KeptCalls);
    EXPECT_EQ(calls.front().Field("message"), "10");
    EXPECT_EQ(calls.back().Field("message"), std::to_string(total - 1));
    // The count includes the calls that were dropped from memory.
    EXPECT_EQ(recorder.CallCount(), total);
    EXPECT_EQ(recorder.CallsOf("Log").size(), VendorRecorder::KeptCalls);

    const auto lines = ReadLines(recorder.File());
    ASSERT_EQ(lines.size(), total);
    for (std::size_t i = 0; i < total; ++i) {
        EXPECT_EQ(lines[i]["message"], std::to_string(i)) << i;
    }
}

// The line must stay exactly what the JSON library prints for the same record: readers compare it.
TEST_F(SdkTest, RecorderLinesMatchTheJsonWritersText) {
    struct Case {
        std::string operation;
        Fields fields;
    };
    // Covers escapes, control characters, invalid UTF-8, repeated keys and an empty record. The
    // text with the NUL needs its explicit length of 24, since it would otherwise end at the NUL.
    const std::vector<Case> cases = {
        {"Log", {{"message", "[LOG] Загрузка моделей"}}},
        {"Log", {{"message", "quote \" back \\ slash / tab \t nl \n cr \r bs \b ff \f"}}},
        {"Log", {{"message", std::string("nul \0 bell \a esc \x1b del \x7f", 24)}}},
        {"Log", {{"message", "broken \xC3 utf \xED\xA0\x80 and \xF5 end"}}},
        {"Event", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
        {"Event", {{"operation", "renamed"}, {"x", "y"}}},
        {"Empty", {}},
        {"Emoji", {{"ключ", "😀 €"}}},
    };
    VendorRecorder recorder("format", data.Path());
    std::vector<std::string> expected;
    for (const auto& [operation, fields] : cases) {
        recorder.Record(operation, fields);
        // The ordered variant keeps keys in insertion order, where the plain type would sort them.
        nlohmann::ordered_json record;
        record["operation"] = operation;
        // Assigning an existing key keeps its place and replaces its value: a=1, b=2, a=3 gives
        // a=3 followed by b=2. In the same way a field called "operation" overwrites the
        // operation's name.
        for (const auto& [key, value] : fields) {
            record[key] = value;
        }
        // -1 puts everything on one line, false leaves non-ASCII text unescaped, and the replace
        // handler swaps invalid UTF-8 for the replacement character where the default would throw.
        expected.push_back(record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    EXPECT_EQ(ReadRawLines(recorder.File()), expected);
}

}  // namespace
}  // namespace Kestrel::Sdk
