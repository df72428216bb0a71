/*
 * Runs PingService on a real libcurl transport against a local backend, with time advanced by hand
 * in frames of 0.25 s. The fixture wires the network client through the container and hands the
 * service fakes for focus, logging and errors. Tests wait until a request or log line shows up,
 * then run a fixed number of frames to prove that nothing more happens. The log texts are
 * therefore part of what is checked and must match the service word for word.
 */
#include "app/ping/PingService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/backend/BackendApiSettings.h"
#include "app/backend/BackendNetworkClientInstaller.h"
#include "app/network/NetworkClientSettings.h"
#include "app/ping/PingServiceJsonConverter.h"
#include "app/ping/PingServiceUrlResolver.h"
#include "platform/di/Container.h"
#include "platform/web/CurlWebTransport.h"
#include "platform/web/WebRequestService.h"
#include "support/EngineHarness.h"
#include "support/backend/RunUntil.h"
#include "support/backend/TestBackend.h"

namespace Cobbleton::App {
namespace {

namespace Net = Kestrel::NetworkClient;
using Kestrel::Testing::Reply;
using Kestrel::Testing::RunFramesUntil;

class Lines final : public Kestrel::IClientLogger {
public:
    void Log(std::string_view message) override { lines.emplace_back(message); }
    // Compares whole lines, so a message that merely contains the text is not counted.
    std::size_t Count(std::string_view text) const {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), std::string(text)));
    }
    std::vector<std::string> lines;
};

// The test raises these events itself to play the application going to the background and coming
// back.
class HandFocus final : public Kestrel::IFocusService {
public:
    Kestrel::Event<float>& OnFocusRegained() override { return regained; }
    Kestrel::Event<>& OnFocusLost() override { return lost; }
    void AllowApplicationReload() override {}
    Kestrel::Event<float> regained;
    Kestrel::Event<> lost;
};

// The using declaration keeps the other HandleError overloads of the base visible, which the
// override would otherwise hide.
class CountingHandler final : public IErrorHandler {
public:
    using IErrorHandler::HandleError;
    void HandleError(std::exception_ptr failure) override {
        ++calls;
        last = failure;
    }
    int calls = 0;
    std::exception_ptr last;
};

// A network client whose every call fails with a plain program error.
class BrokenClient final : public Net::INetworkClient {
public:
    Kestrel::Engine::WebHeaders& Headers() override { return headers; }
    Kestrel::Task<Net::AnyResponse> GetCoreAsync(std::string, Kestrel::CancellationToken, bool, bool,
                                                 Net::QueryParameters, Net::ResultType) override {
        return Fail();
    }
    Kestrel::Task<Net::AnyResponse> PutCoreAsync(std::string, Net::Payload, Kestrel::CancellationToken, bool,
                                                 bool, Net::QueryParameters, Net::ResultType) override {
        return Fail();
    }
    std::shared_ptr<Net::IRequestHandler> PutRequestCore(std::string, Net::Payload,
                                                         Kestrel::CancellationToken, bool, bool,
                                                         Net::QueryParameters, Net::ResultType) override {
        return nullptr;
    }
    Kestrel::Task<Net::AnyResponse> PostCoreAsync(std::string, Net::Payload, Kestrel::CancellationToken, bool,
                                                  bool, Net::QueryParameters, Net::ResultType) override {
        return Fail();
    }

private:
    // The task has already failed when it is returned, so the caller sees the error without a
    // frame being run. A logic_error stands for a failure that is not a web request error.
    static Kestrel::Task<Net::AnyResponse> Fail() {
        return Kestrel::Task<Net::AnyResponse>::FromException(
            std::make_exception_ptr(std::logic_error("unknown saved type")));
    }
    Kestrel::Engine::WebHeaders headers;
};

// The ping with a client of its own on libcurl, against the test backend on 127.0.0.1.
class PingServiceTest : public ::testing::Test {
protected:
    PingServiceTest() {
        backend.Route("GET", "/ping", Reply::Text("pong"));
        apiSettings->loadingMode = Kestrel::Backend::LoadingMode::Develop;
        apiSettings->developUrl = backend.BaseUrl();
        // Without retries one failed ping is exactly one request, which the failure test counts
        // on.
        networkSettings->retrySettings.networkRetryCount = 0;
        container->BindInstance(webRequests);
        container->Bind<Kestrel::IClientLogger>().FromInstance(
            std::shared_ptr<Kestrel::IClientLogger>(lines));
        container->Bind<Kestrel::Backend::IBackendApiSettings>().FromInstance(
            std::shared_ptr<Kestrel::Backend::IBackendApiSettings>(apiSettings));
        container->Install<Kestrel::Backend::BackendNetworkClientInstaller>(
            std::make_shared<PingServiceJsonConverter>(), networkSettings);
        // All bindings and the installer are in place before the container starts.
        container->Start();
    }
    ~PingServiceTest() override {
        // The service goes first, then the session token it was given, and the container that
        // supplied its client last.
        service.reset();
        session.Cancel();
        container->Teardown();
    }

    // Without an argument the service gets the real client from the container; a test can pass its
    // own to replace it.
    std::shared_ptr<PingService> Make(std::shared_ptr<Net::INetworkClient> client = nullptr) {
        return std::make_shared<PingService>(
            settings, std::make_shared<PingServiceUrlResolver>(apiSettings), focus,
            client ? client : container->Resolve<Net::INetworkClient>(), errors, lines, session.Token());
    }
    bool RunUntilRequests(std::size_t count) {
        // At least this many is enough to stop, so tests that need an exact number check it
        // afterwards.
        return RunFramesUntil(engine.frames, [&] { return backend.RequestCount() >= count; });
    }
    bool RunUntilLines(std::string_view text, std::size_t count) {
        return RunFramesUntil(engine.frames, [&] { return lines->Count(text) >= count; });
    }

    // Members are built in this order: webRequests takes the frame loop from engine, so engine has
    // to be declared before it.
    Kestrel::Testing::TestBackend backend;
    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    std::shared_ptr<Kestrel::Engine::WebRequestService> webRequests =
        std::make_shared<Kestrel::Engine::WebRequestService>(
            engine.frames.loop, std::make_shared<Kestrel::Engine::CurlWebTransport>());
    std::shared_ptr<Lines> lines = std::make_shared<Lines>();
    std::shared_ptr<HandFocus> focus = std::make_shared<HandFocus>();
    std::shared_ptr<CountingHandler> errors = std::make_shared<CountingHandler>();
    std::shared_ptr<Kestrel::Backend::BackendApiSettings> apiSettings =
        std::make_shared<Kestrel::Backend::BackendApiSettings>();
    std::shared_ptr<Net::NetworkClientSettings> networkSettings =
        std::make_shared<Net::NetworkClientSettings>();
    std::shared_ptr<PingServiceSettings> settings = std::make_shared<PingServiceSettings>();
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    Kestrel::CancellationTokenSource session;
    std::shared_ptr<PingService> service;
};

TEST_F(PingServiceTest, PingsAtStartThenTenSecondsOfRealTimeAfterEachSuccessAndNotInTheBackground) {
    service = Make();
    EXPECT_EQ(settings->pingEventDelay, 10000);
    auto first = service->Ping(session.Token());
    ASSERT_TRUE(RunFramesUntil(engine.frames, [&] { return first.IsCompleted(); }));
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(backend.RequestsTo("/ping").size(), 1u);

    service->RunAutoPing();
    // The second success line belongs to the automatic run; the first came from the direct Ping
    // above.
    ASSERT_TRUE(RunUntilLines("Ping успешно отправлен", 2));
    EXPECT_EQ(backend.RequestCount(), 2u);
    // 39 frames of 0.25 s stay one frame short of the delay of 10000 ms, so the third ping must
    // not have been started yet.
    engine.RunFrames(39);  // 9.75 s
    EXPECT_EQ(lines->Count("Отправка ping"), 2u);
    ASSERT_TRUE(RunUntilLines("Ping успешно отправлен", 3));
    EXPECT_EQ(backend.RequestCount(), 3u);

    focus->lost.Raise();
    // 100 frames are 25 s, enough for two more pings if the service were not paused. The same 25 s
    // is passed on as the time away.
    engine.RunFrames(100);
    EXPECT_EQ(lines->Count("Отправка ping"), 3u);
    focus->regained.Raise(25.0f);
    // No frame has run since the event, so the ping must start inside the event call itself.
    EXPECT_EQ(lines->Count("Отправка ping"), 4u) << "a ping goes out at once on return";
    ASSERT_TRUE(RunUntilRequests(4));
    EXPECT_EQ(errors->calls, 0);
}

TEST_F(PingServiceTest, AFailedPeriodicPingStopsThePingAndCallsTheHandlerOnce) {
    struct Case {
        const char* name;
        Reply reply;
    };
    const Case cases[] = {
        {"answered 500", Reply::Text("down", 500)},
        {"dropped connection", Reply::Text("pong").WithFault(Reply::Fault::DropConnection)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.Route("GET", "/ping", c.reply);
        // The fixture is shared by both cases, so requests, lines and calls are cleared to make
        // the exact counts below hold for each one.
        backend.ClearRequests();
        lines->lines.clear();
        errors->calls = 0;
        service = Make();
        service->RunAutoPing();
        ASSERT_TRUE(RunFramesUntil(engine.frames, [&] { return errors->calls > 0; }));
        // Another 25 s would bring out a second ping or a second call to the handler if the
        // service had not really stopped.
        engine.RunFrames(100);
        EXPECT_EQ(errors->calls, 1);
        EXPECT_EQ(backend.RequestCount(), 1u);
        EXPECT_FALSE(service->IsEnabled());
        EXPECT_EQ(lines->Count("Ping Service остановлен по причине отсутствия интернета"), 1u);
        // The middle of the line is the error text, which differs between the cases, so only its
        // beginning and end are compared.
        EXPECT_TRUE(std::any_of(lines->lines.begin(), lines->lines.end(), [](const std::string& line) {
            return line.starts_with("Ошибка отправки ping: ") && line.ends_with(". Ping сервис остановлен");
        }));
        // Checked while the service is still alive, which proves that stopping unsubscribes it and
        // not its destruction.
        EXPECT_TRUE(focus->lost.Empty() && focus->regained.Empty()) << "the focus events are no longer heard";
        service.reset();
    }
}

TEST_F(PingServiceTest, ANonWebFailureStopsThePeriodicPingButReachesTheStartUpCaller) {
    service = Make(std::make_shared<BrokenClient>());
    auto startUp = service->Ping(session.Token());
    ASSERT_TRUE(startUp.IsFaulted());
    // The direct caller gets the original exception type back.
    EXPECT_THROW(startUp.Result(), std::logic_error);

    service->RunAutoPing();
    engine.RunFrames(5);
    // Only the periodic ping reports to the handler. The direct one just passes its error on, yet
    // both write the log line, hence one call and two lines.
    EXPECT_EQ(errors->calls, 1);
    EXPECT_FALSE(service->IsEnabled());
    EXPECT_EQ(lines->Count("Ошибка отправки ping: unknown saved type. Ping сервис остановлен"), 2u);
}

TEST_F(PingServiceTest, RunningTwiceStartsOneRun) {
    service = Make();
    service->RunAutoPing();
    service->RunAutoPing();
    ASSERT_TRUE(RunUntilRequests(1));
    // One more second gives a second request time to arrive, had the second call started a run of
    // its own.
    engine.RunFrames(4);
    EXPECT_EQ(backend.RequestCount(), 1u);
    EXPECT_EQ(lines->Count("Отправка ping"), 1u);
}

}  // namespace
}  // namespace Cobbleton::App
