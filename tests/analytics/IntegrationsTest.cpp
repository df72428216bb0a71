#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/integrations/Integrations.h"
#include "core/logging/IClientLogger.h"
#include "core/storage/DataVersionSettings.h"
#include "platform/di/Container.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Kestrel::Integrations {
namespace {

// Neither writing id directly nor calling SetUserId raises the event, so the code under test
// learns the user id by reading UserId.
struct FakeUserId final : Backend::IUserIdProvider {
    const std::optional<std::string>& UserId() const override { return id; }
    void SetUserId(std::string value) override { id = std::move(value); }
    Event<>& OnUserIdUpdated() override { return updated; }
    std::optional<std::string> id;
    Event<> updated;
};

// Flattens each call to its operation followed by key=value fields, so whole sequences compare at
// once. Fields key=build_type and value=prod give "SetCustomKey key=build_type value=prod"; a call
// without fields is the bare operation.
std::vector<std::string> Operations(const Sdk::VendorRecorder& recorder) {
    std::vector<std::string> operations;
    for (const auto& call : recorder.Calls()) {
        std::string line = call.operation;
        for (const auto& [key, value] : call.fields) {
            line += " " + key + "=" + value;
        }
        operations.push_back(line);
    }
    return operations;
}

Engine::RuntimeOptions Options(const std::filesystem::path& folder) {
    Engine::RuntimeOptions options;
    options.persistentDataPath = folder;
    return options;
}

// The boot scene's integrations over the vendor stand-ins.
struct IntegrationsTest : ::testing::Test {
    void Build(Sdk::DependencyStatus status = Sdk::DependencyStatus::Available) {
        Sdk::TelemetrySettings telemetrySettings;
        telemetrySettings.dependencyStatus = status;
        telemetry = std::make_shared<Sdk::TelemetrySdk>(telemetrySettings);
        container->Bind<Sdk::TelemetrySdk>().FromInstance(telemetry).AsSingle();
        container->Bind<Sdk::AttributionSdk>().FromInstance(attribution).AsSingle();
        container->Bind<Backend::IUserIdProvider>().FromInstance(userId).AsSingle();
        container->Bind<DataVersionSettings>().FromInstance(std::make_shared<DataVersionSettings>()).AsSingle();
        auto settings = std::make_shared<AttributionSdkSettings>();
        settings->appId = "app.cobbleton";
        settings->devKey = devKey;
        container->Install<IntegrationsServiceInstaller>(std::vector<std::shared_ptr<IntegrationSettings>>{settings},
                                                         destroy.Token());
        container->Start();
    }

    Testing::TempFolder folder;
    // Built from the folder's path, so folder must stay declared above it; reverse destruction
    // also ends the harness before the folder.
    Testing::EngineHarness harness{Options(folder.Path())};
    std::string devKey = "dev-secret";
    CancellationTokenSource destroy;
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    std::shared_ptr<Sdk::TelemetrySdk> telemetry;
    std::shared_ptr<Sdk::AttributionSdk> attribution = std::make_shared<Sdk::AttributionSdk>(Sdk::AttributionSettings{});
    std::shared_ptr<FakeUserId> userId = std::make_shared<FakeUserId>();
};

TEST_F(IntegrationsTest, BootStartsCrashReportingOnceThenASessionSetsTheUserIds) {
    userId->id = "user-7";
    Build();
    // Lets the startup begun by Build finish enabling crash reporting; a line logged before that
    // point would not be forwarded.
    harness.RunFrames(3);
    container->Resolve<IClientLogger>()->Log("hello");
    auto integrations = container->Resolve<IIntegrationsInitializer>();
    auto task = integrations->InitializeAsync(destroy.Token());
    harness.RunFrames(2);
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(integrations->IsInitialize());
    // The first six entries come from the container's start, the seventh is the forwarded line,
    // and only the last three come from InitializeAsync. A second dependency check would lengthen
    // the list and fail the comparison. Data version 1 is the default of the DataVersionSettings
    // bound in Build.
    EXPECT_EQ(Operations(telemetry->Recorder()),
              (std::vector<std::string>{"CheckAndFixDependencies", "DependencyStatus status=Available",
                                        "DefaultInstance name=[DEFAULT]", "SetCrashCollectionEnabled enabled=true",
                                        "SetCustomKey key=build_type value=prod",
                                        "SetCustomKey key=data_version value=1", "Log message=[LOG] hello",
                                        "SetCrashUserId userId=user-7", "SetAnalyticsCollectionEnabled enabled=true",
                                        "SetAnalyticsUserId userId=user-7"}));
    // Entries 1 and 4 are taken from the recording itself, so only their presence counts; the
    // other three and the total of five are pinned.
    EXPECT_EQ(Operations(attribution->Recorder()),
              (std::vector<std::string>{"WaitForCustomerUserId wait=true",
                                        Operations(attribution->Recorder()).at(1), "SetIsDebug debug=false",
                                        "SetCustomerUserId customerUserId=user-7",
                                        Operations(attribution->Recorder()).at(4)}));
    EXPECT_EQ(attribution->CustomerUserId(), "user-7");
    EXPECT_TRUE(attribution->IsStarted());
    EXPECT_EQ(attribution->AppId(), "app.cobbleton");
}

TEST_F(IntegrationsTest, AnUnavailableDependencyCheckLeavesTheIntegrationsUninitialized) {
    userId->id = "user-7";
    Build(Sdk::DependencyStatus::UnavailableMissing);
    auto integrations = container->Resolve<IIntegrationsInitializer>();
    auto task = integrations->InitializeAsync(destroy.Token());
    harness.RunFrames(3);
    // The task still succeeds: an unavailable dependency shows up in IsInitialize, not as a
    // faulted task, and the user id never reaches the vendor.
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_FALSE(integrations->IsInitialize());
    EXPECT_FALSE(telemetry->IsCrashCollectionEnabled());
    EXPECT_FALSE(telemetry->IsAnalyticsCollectionEnabled());
    EXPECT_EQ(telemetry->CrashUserId(), "");
}

TEST_F(IntegrationsTest, ThreeEarlyCallersShareOneDependencyCheck) {
    Build();
    auto initializer = container->Resolve<ITelemetrySdkInitializer>();
    std::vector<Task<bool>> calls;
    // No frame has run since Build, so these calls join a startup that is still pending; the count
    // of 1 includes the container's own start.
    for (int i = 0; i < 3; ++i) {
        calls.push_back(initializer->InitializeAsync(destroy.Token()));
    }
    harness.RunFrames(3);
    EXPECT_EQ(telemetry->DependencyChecksStarted(), 1);
    for (auto& call : calls) {
        ASSERT_EQ(call.Status(), TaskStatus::Succeeded);
        EXPECT_TRUE(call.Result());
    }
}

TEST_F(IntegrationsTest, WithoutAUserIdAttributionStartsAnywayAndSaysSo) {
    // Created before Build so that it also captures what the container's start logs.
    Testing::LogCapture log;
    Build();
    auto task = container->Resolve<IIntegrationsInitializer>()->InitializeAsync(destroy.Token());
    harness.RunFrames(3);
    EXPECT_TRUE(attribution->IsStarted());
    EXPECT_FALSE(attribution->IsWaitingForCustomerUserId());
    EXPECT_EQ(attribution->CustomerUserId(), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "customer user id is missing"));
}

struct ThrowingInstaller final : Di::Installer {
    void InstallBindings(Di::Container&) override { throw std::runtime_error("the scene context cannot install"); }
};

// A boot whose scene context fails tears the started project container down while the dependency
// check is still pending: the check's answer a frame later must find nothing of it to resume.
TEST_F(IntegrationsTest, ABootThatFailsAfterTheStartupBeganEndsTheStartupWithItsContainer) {
    Build();
    auto scene = container->CreateSubContainer();
    EXPECT_THROW(scene->Install<ThrowingInstaller>(), std::runtime_error);
    scene->Teardown();
    container->Teardown();
    container.reset();
    harness.RunFrames(3);
    // The fixture shares ownership of telemetry, so it can still be asked. In the first test three
    // frames after Build are enough to switch collection on, so false here is the teardown's
    // doing.
    EXPECT_FALSE(telemetry->IsCrashCollectionEnabled());
}

}  // namespace
}  // namespace Kestrel::Integrations
