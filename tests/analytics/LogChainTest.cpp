#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/logging/ClientLogger.h"
#include "analytics/logging/ClientLoggerInstaller.h"
#include "analytics/logging/CrashReportingLogger.h"
#include "analytics/logging/DebugLogHandler.h"
#include "analytics/logging/TelemetryCrashReporting.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/di/Container.h"
#include "platform/engine/LogCapture.h"
#include "support/FrameHarness.h"

namespace Kestrel {
namespace {

using Engine::Debug;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Every caller gets the task of the same completion source, so the start stays pending until a
// test settles it. The token is ignored; a cancelled start is played with TrySetCanceled.
struct FakeTelemetry final : ITelemetrySdkInitializer {
    bool IsInitialized() const override { return start.Status() == TaskStatus::Succeeded; }
    Task<bool> InitializeAsync(CancellationToken) override {
        ++calls;
        return start.Task();
    }
    CompletionSource<bool> start;
    int calls = 0;
};

struct FakeCrashReporting final : ICrashReportingSdk {
    bool IsCrashCollectionEnabled() const override { return collecting; }
    void Log(std::string_view message) override { received.push_back("log " + std::string(message)); }
    void RecordException(std::exception_ptr exception) override {
        received.push_back("exception " + Engine::DescribeException(exception));
    }
    void SetCustomKey(std::string_view key, std::string_view value) override {
        keys.emplace_back(key, value);
    }
    bool collecting = true;
    // Lines and exceptions share one prefixed list so that their relative order can be checked;
    // custom keys are kept apart.
    std::vector<std::string> received;
    std::vector<std::pair<std::string, std::string>> keys;
};

// The game's chain: client logger -> crash reporting -> the console (here the capture).
struct LogChainTest : ::testing::Test {
    LogChainTest() {
        container->BindInstance(std::make_shared<DebugLogHandler>()).AsSingle();
        container->Bind<ITelemetrySdkInitializer>().FromInstance(telemetry).AsSingle();
        container->Bind<ICrashReportingSdk>().FromInstance(crash).AsSingle();
        container->BindInstance(std::make_shared<DataVersionSettings>(DataVersionSettings{"7-rc2", {}}))
            .AsSingle();
        container->Install<ClientLoggerInstaller<CrashReportingLogger>>();
        container->Start(&harness.loop);
        client = container->Resolve<IClientLogger>();
        exceptions = container->Resolve<IExceptionLogEvents>();
        crashLogger = container->Resolve<CrashReportingLogger>();
        exceptions->ExceptionLogged().Add([this](std::exception_ptr) { ++exceptionsRaised; });
    }
    // Members are destroyed only after this body, so the capture and the fakes are still alive
    // here. In the teardown test this is the container's second Teardown.
    ~LogChainTest() override { container->Teardown(); }

    // Everything a run of the game writes: its own line, plain engine messages of every level, an exception.
    void WriteEverything() {
        client->Log("Загрузка моделей");
        Debug::Log("plain");
        Debug::LogWarning("Analytics endpoint is empty");
        Debug::LogError("error");
        Debug::LogAssertion("assertion");
        Debug::LogException(std::make_exception_ptr(std::runtime_error("boom")));
    }

    Task<void> Enable() { return crashLogger->EnableCrashReportingLogging({}); }

    // Declared first, so it is in place before the constructor starts the chain and outlives every
    // other member.
    Engine::Testing::LogCapture console;
    Testing::FrameHarness harness;
    std::shared_ptr<FakeTelemetry> telemetry = std::make_shared<FakeTelemetry>();
    std::shared_ptr<FakeCrashReporting> crash = std::make_shared<FakeCrashReporting>();
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    std::shared_ptr<IClientLogger> client;
    std::shared_ptr<IExceptionLogEvents> exceptions;
    std::shared_ptr<CrashReportingLogger> crashLogger;
    int exceptionsRaised = 0;
};

// Five lines for the six messages of WriteEverything: the chain drops the engine's plain Log, so
// "plain" is missing. The list is the same with crash reporting on or off.
const std::vector<std::string> ConsoleLines = {"Log: [LOG] Загрузка моделей",
                                               "Warning: Analytics endpoint is empty", "Error: error",
                                               "Assert: assertion", "Exception: std::runtime_error: boom"};

TEST_F(LogChainTest, BeforeCrashReportingIsEnabledOnlyTheConsoleHearsTheGameAndItsFailures) {
    WriteEverything();
    EXPECT_EQ(console.Lines(), ConsoleLines);
    EXPECT_EQ(exceptionsRaised, 1);
    EXPECT_THAT(crash->received, IsEmpty());
}

TEST_F(LogChainTest, OnceEnabledCrashReportingGetsTheGamesLinesAndExceptionsOnly) {
    auto enabling = Enable();
    // No frame runs before the next checks: settling the start resumes the enabling and writes the
    // keys within this call.
    telemetry->start.TrySetResult(true);
    ASSERT_TRUE(enabling.IsCompletedSuccessfully());
    EXPECT_THAT(crash->keys, ElementsAre(Pair("build_type", "prod"), Pair("data_version", "7-rc2")));

    WriteEverything();
    EXPECT_EQ(console.Lines(), ConsoleLines);
    EXPECT_EQ(exceptionsRaised, 1);
    // The warning, error and assertion written through Debug stay on the console; two of the six
    // messages arrive here.
    EXPECT_THAT(crash->received,
                ElementsAre("log [LOG] Загрузка моделей", "exception std::runtime_error: boom"));

    // The vendor's switch is read at every message.
    crash->collecting = false;
    WriteEverything();
    EXPECT_EQ(crash->received.size(), 2u);
}

TEST_F(LogChainTest, AFailedTelemetryStartStillEnablesButACancelledOrFaultedOneDoesNot) {
    auto declined = Enable();
    telemetry->start.TrySetResult(false);
    EXPECT_TRUE(declined.IsCompletedSuccessfully());
    EXPECT_TRUE(crashLogger->IsEnabled());

    // The fixture's start is already settled and its logger enabled, so each round needs fresh
    // fakes and a logger of its own.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        auto fresh = std::make_shared<FakeTelemetry>();
        auto keys = std::make_shared<FakeCrashReporting>();
        CrashReportingLogger logger(fresh, std::make_shared<DebugLogHandler>(),
                                    std::make_shared<DataVersionSettings>(), keys);
        auto enabling = logger.EnableCrashReportingLogging({});
        if (cancel) {
            fresh->start.TrySetCanceled();
        } else {
            fresh->start.TrySetException(std::make_exception_ptr(std::runtime_error("no vendor")));
        }
        // The enabling ends the way the start did. A flag or key set ahead of the wait would be
        // caught by the checks below.
        EXPECT_EQ(enabling.Status(), cancel ? TaskStatus::Canceled : TaskStatus::Faulted);
        (void)enabling.Exception();
        EXPECT_FALSE(logger.IsEnabled());
        EXPECT_THAT(keys->keys, IsEmpty());
        logger.LogException(std::make_exception_ptr(std::runtime_error("later")));
        EXPECT_THAT(keys->received, IsEmpty());
    }
}

TEST_F(LogChainTest, TeardownGivesTheEngineItsHandlerBackUnlessAnotherTookItSince) {
    container->Teardown();
    // The running chain drops a plain Log, so this line reaching the console shows that the
    // capture is the engine's handler again.
    Debug::Log("after");
    EXPECT_EQ(console.Lines().back(), "Log: after");

    // A logger replaced by someone else leaves their handler in place.
    auto second = Di::Container::Create();
    second->Install<ClientLoggerInstaller<>>();
    second->Start(&harness.loop);
    {
        // Takes over after second has started. A teardown that restored its predecessor
        // unconditionally would send "kept" to the outer capture and leave this one empty.
        Engine::Testing::LogCapture later;
        second->Teardown();
        Debug::Log("kept");
        EXPECT_THAT(later.Lines(), ElementsAre("Log: kept"));
    }
}

TEST(TelemetryCrashReportingTest, TheChainReachesTheVendorsStandIn) {
    Engine::Testing::LogCapture console;
    Testing::FrameHarness harness;
    auto vendor = std::make_shared<Sdk::TelemetrySdk>(Sdk::TelemetrySettings{});
    auto telemetry = std::make_shared<FakeTelemetry>();
    CrashReportingLogger logger(telemetry, std::make_shared<DebugLogHandler>(),
                                std::make_shared<DataVersionSettings>(DataVersionSettings{"3", {}}),
                                std::make_shared<TelemetryCrashReporting>(vendor));
    auto enabling = logger.EnableCrashReportingLogging({});
    telemetry->start.TrySetResult(true);
    // The fake start does not touch the vendor, so the test switches collection on itself before
    // logging. The custom keys were written when the start was settled and do not depend on this
    // switch.
    vendor->SetCrashCollectionEnabled(true);
    logger.LogFormat(Engine::LogType::Log, "[LOG] line");
    logger.LogException(std::make_exception_ptr(std::runtime_error("boom")));

    EXPECT_THAT(vendor->CustomKeys(), ElementsAre(Pair("build_type", "prod"), Pair("data_version", "3")));
    ASSERT_EQ(vendor->Recorder().CallsOf("Log").size(), 1u);
    EXPECT_EQ(vendor->Recorder().CallsOf("Log")[0].Field("message"), "[LOG] line");
    EXPECT_EQ(vendor->Recorder().CallsOf("RecordException").size(), 1u);
}

TEST(ClientLoggerOverTheCurrentHandler, WritesItsLinesThroughTheHandlerItReplaced) {
    Engine::Testing::LogCapture console;
    Testing::FrameHarness harness;
    auto container = Di::Container::Create();
    // No DebugLogHandler is bound here, so lines go to the handler that was current at Start,
    // which is the capture.
    container->Install<ClientLoggerInstaller<>>();
    container->Start(&harness.loop);
    container->Resolve<IClientLogger>()->Log("lostFocus");
    Debug::Log("dropped");
    Debug::LogException(std::make_exception_ptr(std::runtime_error("boom")));
    container->Teardown();
    EXPECT_THAT(console.Lines(), ElementsAre("Log: [LOG] lostFocus", "Exception: std::runtime_error: boom"));
}

// The client logger reuses one line buffer; a line logged from down the chain while another is on
// its way must not overwrite it.
TEST(ClientLoggerLines, ALineLoggedFromDownTheChainLeavesTheOneOnItsWayIntact) {
    struct Reentering final : Engine::ILogHandler {
        void LogFormat(Engine::LogType, std::string_view message) override {
            // The flag is cleared before the nested Log re-enters this method, so the second pass
            // skips the branch and the recursion stops after one level.
            if (std::exchange(first, false)) {
                client->Log("inner, long enough to need a buffer of its own");
            }
            // Copies the view only after the nested call has returned; with one shared buffer,
            // message would by now show the inner text.
            lines.emplace_back(message);
        }
        void LogException(std::exception_ptr) override {}
        ClientLogger* client = nullptr;
        bool first = true;
        std::vector<std::string> lines;
    };
    auto handler = std::make_shared<Reentering>();
    ClientLogger client(std::make_shared<MessageSerializer>(Json::JsonSettings{}), handler);
    handler->client = &client;
    client.Log("outer, long enough to need a buffer of its own");
    client.Log("next");
    // The inner line comes first because the outer one is stored after the nested call returns.
    EXPECT_THAT(handler->lines, ElementsAre("[LOG] inner, long enough to need a buffer of its own",
                                            "[LOG] outer, long enough to need a buffer of its own",
                                            "[LOG] next"));
}

}  // namespace
}  // namespace Kestrel
