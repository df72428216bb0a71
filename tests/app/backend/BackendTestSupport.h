/*
 * Builds the real backend module for tests, with its own temporary data folder, a controllable
 * clock, recorded logs and a replaceable transport. BackendModule prepares the device id and
 * settings, then installs the backend into a container; tests resolve interfaces from it and can
 * restart it over the same folder. The analytics fakes are passed in through the installer, so a
 * test can inspect the settings and network client the backend supplies. Settings objects are
 * shared with the container, which lets a test adjust them after the start.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/api/IAnalyticsService.h"
#include "analytics/api/IAnalyticsSettings.h"
#include "app/backend/BackendApiSettings.h"
#include "app/backend/BackendInstaller.h"
#include "app/network/NetworkClientSettings.h"
#include "app/network/NetworkTestSupport.h"
#include "core/storage/RecordFile.h"
#include "platform/di/Container.h"
#include "platform/web/WebRequestService.h"
#include "support/EngineHarness.h"
#include "support/TempFolder.h"

namespace Kestrel::Backend::Testing {

using NetworkClient::Testing::EngineLog;
using NetworkClient::Testing::RecordingLogger;

// The device every test runs on, and what the session derives from it.
inline constexpr std::string_view DeviceId = "0123456789abcdef0123456789abcdef";
// The same text as the auth field in the tests' registration answers; GenerateAuthToken over
// DeviceId and this must give AuthToken.
inline constexpr std::string_view ServerAuth = "server-auth";
// The lower-case hex MD5 of DeviceId followed by ServerAuth.
inline constexpr std::string_view AuthToken = "05e7073c464ec2724152ef0ccc71e757";

// The addresses differ from the backend's on purpose of comparison: a test that sees
// editor.example knows that the backend did not substitute its own. The remaining values are
// expected to pass through unchanged.
class FakeAnalyticsSettings final : public Analytics::IAnalyticsSettings {
public:
    std::string Url() const override { return "https://editor.example/events"; }
    std::string ProfileUrl() const override { return "https://editor.example/profile"; }
    Analytics::ProfilePropertiesOptions ProfilePropertiesOptions() const override { return options; }
    int MaxEventCount() const override { return 7; }
    float RetryDelay() const override { return 4.5f; }

    Analytics::ProfilePropertiesOptions options{.deviceId = true, .metadata = true};
};

// Stands in for the analytics service: keeps the settings and the client it was given.
class FakeAnalyticsService final : public Analytics::IAnalyticsService {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Analytics::IAnalyticsSettings>,
                                    std::shared_ptr<NetworkClient::INetworkClient>>;
    // The parameters follow Dependencies in type and order, because the container builds the
    // object from that list.
    FakeAnalyticsService(std::shared_ptr<Analytics::IAnalyticsSettings> settings,
                         std::shared_ptr<NetworkClient::INetworkClient> client)
        : settings(std::move(settings)), client(std::move(client)) {}

    // Returns a finished task, so code awaiting the service never stalls a test.
    Task<> Initialize(std::string, bool) override { return Task<>::CompletedTask(); }
    Task<> SendPermanentProfile(std::string, std::string) override { return Task<>::CompletedTask(); }
    void SendProfileUpdate(std::string, std::string) override {}
    void AllowSendPerformanceInfo(bool) override {}
    void Send(std::shared_ptr<Analytics::AnalyticsEvent>) override {}
    void OnStateCommit() override {}

    std::shared_ptr<Analytics::IAnalyticsSettings> settings;
    std::shared_ptr<NetworkClient::INetworkClient> client;
};

class FakeAnalyticsInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override {
        // Binds a single instance, so the service a test resolves is the one holding the settings
        // and client it inspects.
        container.Bind<Analytics::IAnalyticsService>().To<FakeAnalyticsService>().AsSingle();
    }
};

// The backend module as the application installs it, over a persistent data folder of its own, on
// the given transport (the fake one, or libcurl against the test backend).
class BackendModule {
public:
    explicit BackendModule(std::shared_ptr<Engine::IWebTransport> webTransport, std::string developUrl)
        : transport(std::move(webTransport)) {
        // The stream is a temporary, so the file is closed and flushed at the end of this
        // statement, before Start can read the device id.
        std::ofstream(folder.Path() / "device-id") << DeviceId << '\n';
        apiSettings->loadingMode = LoadingMode::Develop;
        apiSettings->developUrl = std::move(developUrl);
        networkSettings->logLevel = NetworkClient::LogLevel::Verbose;
        // Without retries a failing answer reaches the caller after one send, which the tests
        // comparing exact lists of sent paths rely on.
        networkSettings->retrySettings.networkRetryCount = 0;
        Start();
    }
    // Tears the container down while the harness, transport and service are still alive; members
    // are destroyed only after this body.
    ~BackendModule() { container->Teardown(); }
    BackendModule(const BackendModule&) = delete;
    BackendModule& operator=(const BackendModule&) = delete;

    // Builds the module afresh, as the next start of the application does.
    void Restart() {
        // Only the container is replaced. The folder, transport, settings, clock and logs carry
        // on, so a stored session is found again and log lines accumulate. Objects resolved before
        // the restart belong to the old container and should be resolved anew.
        container->Teardown();
        Start();
    }

    template <class T>
    std::shared_ptr<T> Resolve() {
        return container->Resolve<T>();
    }

    std::filesystem::path SessionFile() const { return folder.Path() / "data_SessionData.dat"; }
    // The JSON text of the session file.
    std::string SessionText() const { return RecordFile::Read(SessionFile()); }

    void SetUtcNow(std::int64_t unixMilliseconds) {
        // Takes the same unit that UtcNow returns, so a test can move time with SetUtcNow(UtcNow()
        // + 1000) for one second.
        harness.frames.clock->SetUtcNow(
            std::chrono::system_clock::time_point(std::chrono::milliseconds(unixMilliseconds)));
    }
    // Unix milliseconds of the engine's clock.
    std::int64_t UtcNow() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   harness.frames.Time().UtcNow().time_since_epoch())
            .count();
    }

    // Every line any log received: the client logger's and the engine's.
    std::vector<std::string> AllLogLines() const {
        // Works on a copy, with the client logger's lines first and the engine's after them, so
        // the order across the two logs is not chronological.
        std::vector<std::string> lines = logger->lines;
        lines.insert(lines.end(), engineLog.Lines().begin(), engineLog.Lines().end());
        return lines;
    }

    // Member order matters from here on: the harness takes its data path from folder, and service
    // is built from the harness's loop and from transport. Moving one below its user would hand
    // over an unconstructed object.
    Kestrel::Testing::TempFolder folder;
    Kestrel::Testing::EngineHarness harness{Engine::RuntimeOptions{.persistentDataPath = folder.Path()},
                                            0.25f};
    std::shared_ptr<Engine::IWebTransport> transport;
    std::shared_ptr<Engine::WebRequestService> service =
        std::make_shared<Engine::WebRequestService>(harness.frames.loop, transport);
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    EngineLog engineLog;
    std::shared_ptr<BackendApiSettings> apiSettings = std::make_shared<BackendApiSettings>();
    std::shared_ptr<NetworkClient::NetworkClientSettings> networkSettings =
        std::make_shared<NetworkClient::NetworkClientSettings>();
    std::shared_ptr<FakeAnalyticsSettings> analyticsSettings = std::make_shared<FakeAnalyticsSettings>();
    std::shared_ptr<Di::Container> container;

private:
    void Start() {
        // Everything bound here except the container and the analytics installer outlives a
        // restart, so a new start sees settings changed in the meantime. The service and logger
        // are bound before the backend is installed, and the container is started last, once all
        // bindings exist.
        container = Di::Container::Create();
        container->BindInstance(service);
        container->Bind<IClientLogger>().FromInstance(logger);
        container->Install<BackendInstaller>(apiSettings, networkSettings, analyticsSettings,
                                             std::make_shared<FakeAnalyticsInstaller>());
        container->Start();
    }
};

}  // namespace Kestrel::Backend::Testing
