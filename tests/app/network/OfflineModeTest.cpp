/*
 * Checks the offline mode: the canned account answers, the empty answer to other calls, and the
 * handler that picks between them. The answers are kept in static state and take their times from
 * the clock at first use, so the fixture resets them around each test. Two tests go through full
 * client chains over a fake transport and expect nothing to be sent. The last one calls the
 * handler directly, with a counting handler inside it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/backend/OfflineResponses.h"
#include "app/network/NetworkTestSupport.h"

namespace Kestrel::Backend::Offline {
namespace {

using Cobbleton::Backend::OfflineResponses;
using NetworkClient::Payload;
using NetworkClient::Testing::Chain;

struct Registration {
    std::string user;
    std::string auth;
    void WriteJson(Json::Writer& writer) const {
        writer("user", user);
        writer("auth", auth);
    }
    void ReadJson(const Json::Reader& reader) {
        reader("user", user);
        reader("auth", auth);
    }
};

// Takes both the authorization and the refresh answer. The former has no exist_permanent_profile,
// so that field then keeps its default of false.
struct OAuthData {
    std::string token_type;
    std::string access_token;
    std::string refresh_token;
    std::int64_t expires_in = 0;
    bool exist_permanent_profile = false;
    void WriteJson(Json::Writer& writer) const { writer("access_token", access_token); }
    void ReadJson(const Json::Reader& reader) {
        reader("token_type", token_type);
        reader("access_token", access_token);
        reader("refresh_token", refresh_token);
        reader("expires_in", expires_in);
        reader("exist_permanent_profile", exist_permanent_profile);
    }
};

class OfflineModeTest : public testing::Test {
protected:
    OfflineModeTest() {
        // Reset before and after, because the answers outlive a test: one built under another
        // test's clock would carry the wrong expiry times.
        OfflineResponses::Reset();
        // The chain takes this pointer when it is built, so it is set before any test builds a
        // client.
        parts.service = std::make_shared<Engine::WebRequestService>(harness.loop, transport);
    }
    ~OfflineModeTest() override { OfflineResponses::Reset(); }

    Kestrel::Testing::FrameHarness harness{0.25f};
    std::shared_ptr<Engine::FakeWebTransport> transport = std::make_shared<Engine::FakeWebTransport>();
    NetworkClient::Testing::ClientParts parts;
};

TEST_F(OfflineModeTest, CannedAnswersAreExactAndFixedAtFirstUse) {
    // The harness's clock starts at 2026-01-01T00:00:00Z.
    EXPECT_EQ(OfflineResponses::RegistrationJson(),
              "{\n\"user\":\"stubPlayerZ\",\n\"auth\":\"standbyGrantCode\"\n}");
    // The expiry is ten calendar years after the clock's start: 1767225600 plus 3652 days, two of
    // them leap days, is 2082758400.
    EXPECT_EQ(OfflineResponses::AuthorizationJson(),
              "{\n\"expires_in\":2082758400,\n\"token_type\":\"bearer\",\n\"access_token\":"
              "\"standbyPermitValue\",\n"
              "\"refresh_token\":\"standbyRenewalValue\"\n}");
    // A refreshed token lasts ten hours: 1767225600 + 36000 = 1767261600.
    EXPECT_EQ(OfflineResponses::RefreshTokenJson(),
              "{\n\"exist_permanent_profile\":true,\n\"expires_in\":1767261600,\n\"token_type\":\"bearer\",\n"
              "\"access_token\":\"standbyPermitValue\",\n\"refresh_token\":\"standbyRenewalValue\"\n}");
    const std::string built = OfflineResponses::AuthorizationJson();
    // Moves the clock on by 400 days. An answer built anew would carry a later expiry, so equal
    // text shows that the first one was kept.
    harness.driver.AdvanceInBackground(86400.0 * 400);
    EXPECT_EQ(OfflineResponses::AuthorizationJson(), built);

    // Ten calendar years after a 29 February is the 28th.
    OfflineResponses::Reset();
    // The clock is set after the reset and before the next use, which fixes the new times. From
    // noon on 29 February 2028 the expiry falls at noon on 28 February 2038, which is 2150971200.
    harness.clock->SetUtcNow(std::chrono::sys_days{std::chrono::year{2028} / 2 / 29} +
                             std::chrono::hours(12));
    EXPECT_NE(OfflineResponses::AuthorizationJson().find("\"expires_in\":2150971200,"), std::string::npos);
}

TEST_F(OfflineModeTest, AccountCallsGetTheirAnswersWithoutAnythingSent) {
    auto client = NetworkClient::Testing::BuildClient(Chain::Unauthenticated, parts);
    // The canned answers go through the usual JSON reading, so this also shows that their text
    // parses into the records.
    auto registration =
        client->PostAsync<Registration>(parts.api->GetRegistrationUrl(), Registration{}, {}, false, false);
    auto authorization =
        client->PostAsync<OAuthData>(parts.api->GetAuthorizationUrl(), Registration{}, {}, false, false);
    auto refresh =
        client->PostAsync<OAuthData>(parts.api->GetAccessRefreshUrl(), Payload("r"), {}, false, false);
    // Answered at once: no frame had to run.
    ASSERT_TRUE(refresh.IsCompletedSuccessfully());
    EXPECT_EQ(registration.Result().user, "stubPlayerZ");
    EXPECT_EQ(registration.Result().auth, "standbyGrantCode");
    EXPECT_EQ(authorization.Result().token_type, "bearer");
    EXPECT_EQ(authorization.Result().access_token, "standbyPermitValue");
    EXPECT_EQ(authorization.Result().refresh_token, "standbyRenewalValue");
    EXPECT_EQ(authorization.Result().expires_in, 2082758400);
    EXPECT_EQ(refresh.Result().expires_in, 1767261600);
    EXPECT_TRUE(refresh.Result().exist_permanent_profile);
    EXPECT_TRUE(transport->Sent().empty());
    // The log handler sits inside the offline one and is not reached.
    EXPECT_TRUE(parts.logger->lines.empty());
}

TEST_F(OfflineModeTest, EveryOtherCallGetsAnEmptyJsonAnswer) {
    // The settings are shared with the chain; the value makes it visible if a request got past the
    // offline handler.
    parts.settings->retrySettings.networkRetryCount = -1;  // a retry handler that ran would fail
    auto client = NetworkClient::Testing::BuildClient(Chain::Authenticated, parts);
    auto state = client->GetAsync<std::string>(parts.api->GetGameStateUrl() + "/user-1", {}, true, true);
    ASSERT_TRUE(state.IsCompletedSuccessfully());
    // The empty body comes back as an empty string and a success, not as a failure.
    EXPECT_EQ(state.Result(), "");
    auto upload =
        client->PutRequestAsync(parts.api->GetGameStateUrl() + "/user-1", Payload("{}"), {}, true, true);
    // The request is complete when the call returns, so its task can be read below without running
    // a frame.
    EXPECT_EQ(upload->Status(), NetworkClient::Status::Complete);
    EXPECT_TRUE(upload->IsSuccess());
    const auto answer = upload->CompleteTask().Result();
    EXPECT_TRUE(answer->Content().empty());
    EXPECT_EQ(answer->ResponseHeaders().Get("Content-Type"), "application/json");
    // Offline, no token is asked for, although the call wants authentication.
    EXPECT_EQ(parts.oauth->ensureCalls, 0);
    EXPECT_TRUE(transport->Sent().empty());
    EXPECT_TRUE(parts.logger->lines.empty());
}

TEST_F(OfflineModeTest, AnswersGoByPathAndAreKept) {
    // Takes the place of the rest of the chain. The counter and the 204 show whether a request was
    // passed inward.
    struct Inner final : NetworkClient::IMessageHandler {
        Task<NetworkClient::AnyResponse> SendCoreAsync(NetworkClient::RequestContextPtr,
                                                       NetworkClient::ResultType) override {
            ++calls;
            return Task<NetworkClient::AnyResponse>::FromResult(
                NetworkClient::AnyResponse(ByteBuffer{}, 204, Engine::WebHeaders{}, ""));
        }
        int calls = 0;
    };
    auto inner = std::make_shared<Inner>();
    // Used without a URL builder around it, so that an address that is no URL can reach it as it
    // stands.
    OfflineMessageHandler handler(inner, parts.api);
    NetworkClient::RequestContextFactory factory(parts.settings);
    const auto send = [&](const std::string& url) {
        // The factory's address is a placeholder; Mutate gives the context the address under test.
        const auto ctx = factory.CreateGet("ignored", {}, {}, false, false, {});
        const auto withUrl = NetworkClient::RequestContext::Mutate(*ctx, url);
        return handler.SendCoreAsync(withUrl, NetworkClient::ResultType::Text());
    };
    const std::string registration = parts.api->GetRegistrationUrl();
    // The two addresses differ only in the query, which plays no part in the choice: both find the
    // registration answer, share its content and fill one cache entry.
    auto first = send(registration + "?attempt=1");
    auto second = send(registration);
    EXPECT_EQ(NetworkClient::Testing::Text(first.Result().Content()), OfflineResponses::RegistrationJson());
    EXPECT_EQ(first.Result().SharedContent(), second.Result().SharedContent());
    EXPECT_EQ(handler.CachedPathCount(), 1u);
    // The failure arrives in the returned task and is not thrown out of the call.
    auto unparseable = send("not a url");
    std::exception_ptr keep;
    EXPECT_NE(NetworkClient::Testing::FailureAs<FormatException>(unparseable, keep), nullptr);

    // The mode is read at every request: online, requests pass inward untouched.
    parts.api->loadingMode = LoadingMode::Develop;
    EXPECT_EQ(send("https://account.x.example/register").Result().ResponseCode(), 204);
    // Exactly one: none of the three offline requests above was passed inward, not even the one
    // that failed.
    EXPECT_EQ(inner->calls, 1);
}

}  // namespace
}  // namespace Kestrel::Backend::Offline
