/*
 * Installs network clients into a container and checks, through a fake transport, what the
 * resolved client sends. The fixture binds the web request service and the logger in the root
 * container. Each test then installs an installer, starts the root, resolves the client and runs
 * frames until its call has ended. The second test adds the handlers of an authenticated client
 * and switches the same client between online and offline.
 */
#include <gtest/gtest.h>

#include "app/network/NetworkClientInstaller.h"
#include "app/network/NetworkTestSupport.h"
#include "platform/di/Container.h"

namespace Kestrel::NetworkClient {
namespace {

using Answer = Engine::FakeWebTransport::Answer;

// A client with handlers of its own, added the way the authenticated backend client adds them.
class AuthenticatedClientInstaller final : public NetworkClientInstaller {
public:
    using NetworkClientInstaller::NetworkClientInstaller;

protected:
    // Each decoration wraps what was bound before it, so a request meets these handlers from the
    // bottom up: offline, retry, OAuth, log, gzip. The log handler therefore runs before gzip has
    // packed the body.
    void BindMessageHandlers(Di::Container& subContainer) override {
        subContainer.Decorate<IMessageHandler>().With<GzipHandler>();
        subContainer.Decorate<IMessageHandler>().With<LogHandler>();
        subContainer.Decorate<IMessageHandler>().With<OAuthMessageHandler>();
        subContainer.Decorate<IMessageHandler>().With<RetryHandler>();
        subContainer.Decorate<IMessageHandler>().With<Backend::Offline::OfflineMessageHandler>();
        // Called last so that the URL and JSON handlers wrap the five above. Called first, it
        // would leave the log handler outside the URL builder, and the log would show the address
        // as the caller gave it, without ":443".
        NetworkClientInstaller::BindMessageHandlers(subContainer);
    }
};

class NetworkClientInstallerTest : public testing::Test {
protected:
    NetworkClientInstallerTest() {
        root->BindInstance(service);
        root->Bind<IClientLogger>().FromInstance(logger);
        transport->SetResponder([](const Engine::WebRequestData&) { return Answer::Ok("answer"); });
    }
    // The destructor body runs before the members are destroyed, so the container is torn down
    // while the service, transport and harness still exist.
    ~NetworkClientInstallerTest() override { root->Teardown(); }

    // The order of these members matters: the service is built from the harness's loop and from
    // the transport, so both come before it.
    Kestrel::Testing::FrameHarness harness;
    std::shared_ptr<Engine::FakeWebTransport> transport = std::make_shared<Engine::FakeWebTransport>();
    std::shared_ptr<Engine::WebRequestService> service =
        std::make_shared<Engine::WebRequestService>(harness.loop, transport);
    std::shared_ptr<Testing::RecordingLogger> logger = std::make_shared<Testing::RecordingLogger>();
    std::shared_ptr<Di::Container> root = Di::Container::Create();
};

TEST_F(NetworkClientInstallerTest, TheBaseChainSendsJsonToTheRebuiltAddress) {
    root->Install<NetworkClientInstaller>(std::make_shared<Backend::LibraryJsonConverter>(),
                                          Testing::MakeSettings());
    root->Start();
    const auto client = root->Resolve<INetworkClient>();
    // Resolving twice gives one shared client, not a new chain for each caller.
    EXPECT_EQ(root->Resolve<INetworkClient>(), client);
    // The chain and its parts stay private to the client's own container.
    EXPECT_EQ(root->TryResolve<IMessageHandler>(), nullptr);
    EXPECT_EQ(root->TryResolve<INetworkClientSettings>(), nullptr);

    // The last two arguments ask for authentication and for gzip; both are off here, so the body
    // arrives as plain JSON.
    auto task = client->PostAsync<std::string>("https://a.example/x", Testing::Profile{"d", "android"}, {},
                                               false, false);
    ASSERT_TRUE(Testing::RunUntilDone(harness, task, 5));
    EXPECT_EQ(task.Result(), "answer");
    ASSERT_EQ(transport->Sent().size(), 1u);
    EXPECT_EQ(transport->Sent()[0].url, "https://a.example:443/x");
    EXPECT_EQ(Testing::Text(*transport->Sent()[0].upload), R"({"device_id":"d","platform":"android"})");
    EXPECT_EQ(transport->Sent()[0].headers.Get("Content-Type"), "application/json");
}

TEST_F(NetworkClientInstallerTest, HandlersOfADerivedClientSitInsideTheUrlBuilder) {
    auto oauth = std::make_shared<Testing::FakeOAuthDelegate>();
    oauth->token = "t";
    // The handlers of the derived client need this delegate and the API settings below, so both
    // are bound before the root starts.
    root->Bind<IOAuthDelegate>().FromInstance(oauth);
    auto api = std::make_shared<Backend::BackendApiSettings>();
    api->loadingMode = Backend::LoadingMode::Develop;
    root->Bind<Backend::IBackendApiSettings>().FromInstance(api);
    root->Install<AuthenticatedClientInstaller>(std::make_shared<Backend::LibraryJsonConverter>(),
                                                Testing::MakeSettings());
    root->Start();
    const auto client = root->Resolve<INetworkClient>();
    auto online = client->GetAsync<std::string>("https://a.example/x", {}, true, true);
    ASSERT_TRUE(Testing::RunUntilDone(harness, online, 5));
    EXPECT_EQ(online.Result(), "answer");
    // The log handler sees the built URL and the JSON handler's "null" body; the token and gzip
    // handlers ran.
    ASSERT_FALSE(logger->lines.empty());
    EXPECT_EQ(logger->lines[0], "GET request to https://a.example:443/x\nnull\n");
    ASSERT_EQ(transport->Sent().size(), 1u);
    EXPECT_EQ(transport->Sent()[0].headers.Get("Authorization"), "Bearer t");
    EXPECT_EQ(transport->Sent()[0].headers.Get("Content-Encoding"), "gzip");

    // Changes the settings object the running client already uses; nothing is installed or
    // resolved again.
    api->loadingMode = Backend::LoadingMode::Offline;
    auto offline = client->GetAsync<std::string>(api->GetGameStateUrl(), {}, true, true);
    // No frame runs between the call and this check: the offline answer is there when the call
    // returns.
    EXPECT_TRUE(offline.IsCompletedSuccessfully());
    // Still the one request of the online call.
    EXPECT_EQ(transport->Sent().size(), 1u);
}

}  // namespace
}  // namespace Kestrel::NetworkClient
