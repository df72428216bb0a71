/*
 * Exercises a config parser and the service that loads through it, using a small polymorphic
 * config family and a delivery fake whose answers the test completes by hand. The parser tests
 * hand JSON text or a ready answer straight to the parser. The service tests start a load, then
 * answer, fail, cancel, supersede or destroy it, and check the returned task and the set the
 * service publishes. The fixture attaches the family's JSON converter for the length of one test,
 * and parsing depends on it.
 */
#include <gtest/gtest.h>

#include "app/backend/RemoteConfigParser.h"
#include "app/backend/RemoteConfigsService.h"
#include "app/network/NetworkTestSupport.h"
#include "platform/async/CompletionSource.h"
#include "platform/json/SubTypeConverter.h"

namespace Kestrel::Backend {
namespace {

using NetworkClient::Testing::EngineLog;
using NetworkClient::Testing::FailureAs;

// A small config family of its own: "tuning" and its alias both make a Tuning; Helper has no
// TypeName, so it has no default record.
struct TestConfig {
    using JsonConverterBase = TestConfig;
    explicit TestConfig(std::string configType) : type(std::move(configType)) {}
    virtual ~TestConfig() = default;
    virtual void ReadJson(const Json::Reader& reader) { reader("type", type); }
    std::string type;
};

struct Tuning : TestConfig {
    static constexpr std::string_view TypeName = "tuning";
    Tuning() : TestConfig(std::string(TypeName)) {}
    // The base reads first, so the shared "type" member is handled in one place and a subclass
    // adds its own members after it.
    void ReadJson(const Json::Reader& reader) override {
        TestConfig::ReadJson(reader);
        reader("level", level);
    }
    // A default Tuning shows level 1, so a test that sees 2, 3 or 4 knows the value came from
    // JSON.
    int level = 1;
};

struct Helper : TestConfig {
    Helper() : TestConfig("helper") {}
};

class TestConfigConverter final : public Json::SubTypeConverter<TestConfig> {
public:
    std::string_view TypeName() const override { return "type"; }
    // An empty optional equals none of the literals, so a missing name falls through to the throw
    // with an empty name in the message. Two names lead to Tuning, which lets one document ask for
    // the same class twice.
    std::shared_ptr<TestConfig> Create(const std::optional<std::string>& name) const override {
        if (name == "tuning" || name == "tuningAlias") {
            return std::make_shared<Tuning>();
        }
        if (name == "helper") {
            return std::make_shared<Helper>();
        }
        throw Json::JsonException("Unknown config " + name.value_or(""));
    }
};

class FakeConfigDelivery final : public IBackendConfigDeliveryApi {
public:
    // Each call adds one entry to all three vectors, so index n belongs to the call numbered n +
    // 1: the fetch for "4" in the load test is answered through answers[3]. The token is recorded
    // but not obeyed, so a load that ends on cancellation does so without any answer from here.
    Task<std::shared_ptr<BackendConfig>> FetchConfig(std::string version, CancellationToken token) override {
        versions.push_back(version);
        tokens.push_back(token);
        answers.emplace_back();
        return answers.back().Task();
    }
    std::vector<std::string> versions;
    std::vector<CancellationToken> tokens;
    std::vector<CompletionSource<std::shared_ptr<BackendConfig>>> answers;
};

// Each pair is a version and the JSON text of its configs. Their order is kept, and the hash is
// the same for all answers.
std::shared_ptr<BackendConfig> Answer(std::vector<std::pair<std::string, std::string>> settings) {
    auto answer = std::make_shared<BackendConfig>();
    answer->configHash = "hash";
    answer->settings = std::move(settings);
    return answer;
}

class RemoteConfigsTest : public testing::Test {
protected:
    // Members are built before this body runs, so the parser already exists when the converter is
    // attached. No parsing may happen earlier than this.
    RemoteConfigsTest() {
        Json::AttachConverter<std::shared_ptr<TestConfig>>(std::make_shared<TestConfigConverter>());
    }
    ~RemoteConfigsTest() override { Json::DetachConverter<std::shared_ptr<TestConfig>>(); }

    // Declaration order matters: the service is built from the delivery, parser and session
    // declared above it, and is destroyed before them.
    Kestrel::Testing::FrameHarness harness;
    EngineLog log;
    std::shared_ptr<RemoteConfigParser<TestConfig>> parser =
        std::make_shared<RemoteConfigParser<TestConfig>>(RemoteConfigClasses<TestConfig>{
            RemoteConfigClass<TestConfig>::Of<Tuning>(), RemoteConfigClass<TestConfig>::Of<Helper>()});
    std::shared_ptr<FakeConfigDelivery> delivery = std::make_shared<FakeConfigDelivery>();
    CancellationTokenSource session;
    std::shared_ptr<RemoteConfigsService<TestConfig>> service =
        std::make_shared<RemoteConfigsService<TestConfig>>(delivery, parser, session.Token());
};

TEST_F(RemoteConfigsTest, ConfigTextsBecomeOneRecordPerClass) {
    const auto configs = parser->ParseTypedConfigs(R"({"tuning":{"type":"helper","level":3}})");
    ASSERT_EQ(configs.size(), 1u);
    const auto tuning = std::dynamic_pointer_cast<Tuning>(configs.at(typeid(Tuning)));
    ASSERT_NE(tuning, nullptr);
    // The member's name is the discriminator, whatever the record says.
    EXPECT_EQ(tuning->type, "tuning");
    EXPECT_EQ(tuning->level, 3);

    // In turn: an unknown name, a value that is no object, a member of the wrong kind, an array at
    // the root, and text that breaks off.
    const char* failing[] = {
        R"({"unknown":{}})",
        R"({"tuning":5})",
        R"({"tuning":{"level":"high"}})",
        R"([{"tuning":{}}])",
        R"({"tuning":{}, "helper":)",
    };
    for (const char* text : failing) {
        EXPECT_THROW(parser->ParseTypedConfigs(text), Json::JsonException) << text;
    }
    // Both names are known and make a Tuning, but the result holds one record per class, so the
    // second is refused as a duplicate key and not as bad JSON.
    EXPECT_THROW(parser->ParseTypedConfigs(R"({"tuning":{},"tuningAlias":{}})"), ArgumentException);
}

TEST_F(RemoteConfigsTest, SetsFollowTheAnswerAndDefaultsStandInForNone) {
    // The sets keep the answer's order and are not sorted by version: "v2" is given first and
    // stays at index 0.
    const auto sets = parser->ParseGameConfigs(
        Answer({{"v2", R"({"tuning":{"level":2}})"}, {"v1", R"({"tuning":{"level":1}})"}}).get());
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].configHash, "hash");
    EXPECT_EQ(sets[0].version, "v2");
    EXPECT_EQ(sets[0].Get<Tuning>()->level, 2);
    EXPECT_EQ(sets[1].version, "v1");
    // An answer without settings gives no sets at all, while a null answer gives one set of
    // defaults.
    EXPECT_TRUE(parser->ParseGameConfigs(Answer({}).get()).empty());

    const auto defaults = parser->ParseGameConfigs(nullptr);
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].configHash, "");
    EXPECT_EQ(defaults[0].version, "");
    ASSERT_EQ(defaults[0].configs.size(), 1u);
    EXPECT_EQ(defaults[0].Get<Tuning>()->level, 1);
    EXPECT_EQ(defaults[0].Get<Helper>(), nullptr);
}

TEST_F(RemoteConfigsTest, ALoadDeliversTheFirstSetOrTheDefaultsAfterAFailedFetch) {
    // The service counts as loading before its first load has even been started.
    EXPECT_TRUE(service->IsLoading());
    EXPECT_EQ(service->RemoteConfigAggregator(), nullptr);

    auto failed = service->LoadConfigs("1", {});
    // Nothing is pumped between this call and the assertion, so the load has to finish inside it.
    // The failure is logged and turned into the defaults, not passed to the caller.
    delivery->answers[0].TrySetException(std::make_exception_ptr(InvalidOperationException("down")));
    ASSERT_TRUE(failed.IsCompletedSuccessfully());
    EXPECT_FALSE(service->IsLoading());
    EXPECT_EQ(failed.Result()->version, "");
    EXPECT_EQ(failed.Result()->Get<Tuning>()->level, 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Kestrel::InvalidOperationException: down"});

    CancellationTokenSource caller;
    auto cancelled = service->LoadConfigs("2", caller.Token());
    // Cancelling the caller's token also ends the load successfully with defaults, although
    // answers[1] is never completed.
    caller.Cancel();
    ASSERT_TRUE(cancelled.IsCompletedSuccessfully());
    EXPECT_EQ(cancelled.Result()->version, "");
    EXPECT_EQ(service->RemoteConfigAggregator(), cancelled.Result());

    auto empty = service->LoadConfigs("3", {});
    // An answer that arrives but holds no sets is an error for the caller, unlike a failed fetch.
    // Loading still ends.
    delivery->answers[2].TrySetResult(Answer({}));
    ASSERT_TRUE(empty.IsCompleted());
    std::exception_ptr keep;
    EXPECT_NE(FailureAs<InvalidOperationException>(empty, keep), nullptr);
    EXPECT_FALSE(service->IsLoading());

    auto loaded = service->LoadConfigs("4", {});
    delivery->answers[3].TrySetResult(Answer({{"v4", R"({"tuning":{"level":4}})"}}));
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    EXPECT_EQ(service->RemoteConfigAggregator(), loaded.Result());
    EXPECT_EQ(loaded.Result()->Get<Tuning>()->level, 4);
    // Four loads made four fetches, so neither a failure nor a cancellation causes a retry.
    EXPECT_EQ(delivery->versions, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(RemoteConfigsTest, ANewerLoadSupersedesTheRunningOneAndDisposalEndsIt) {
    auto older = service->LoadConfigs("1", {});
    auto newer = service->LoadConfigs("2", {});
    // The older load ended at once with the defaults and left the service to the newer one.
    ASSERT_TRUE(older.IsCompletedSuccessfully());
    EXPECT_EQ(older.Result()->version, "");
    EXPECT_TRUE(delivery->tokens[0].IsCancellationRequested());
    EXPECT_FALSE(delivery->tokens[1].IsCancellationRequested());
    EXPECT_TRUE(service->IsLoading());
    EXPECT_EQ(service->RemoteConfigAggregator(), nullptr);
    // Only now does the service publish a set; the defaults given to the older load were not
    // published.
    delivery->answers[1].TrySetResult(Answer({{"v2", R"({"tuning":{"level":2}})"}}));
    ASSERT_TRUE(newer.IsCompletedSuccessfully());
    EXPECT_EQ(service->RemoteConfigAggregator(), newer.Result());
    EXPECT_EQ(newer.Result()->version, "v2");

    // The session's end cancels a running load; a service destroyed meanwhile leaves nothing waiting.
    auto running = service->LoadConfigs("3", {});
    session.Cancel();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    auto last = service->LoadConfigs("4", {});
    // A load begun after the session's end still calls the delivery, but with a token that is
    // already cancelled.
    EXPECT_TRUE(delivery->tokens[3].IsCancellationRequested());
    ASSERT_TRUE(last.IsCompletedSuccessfully());

    // The fixture's session is cancelled for good, so the new service needs its own source. It
    // shares the delivery, whose indexes go on at 4.
    CancellationTokenSource fresh;
    service = std::make_shared<RemoteConfigsService<TestConfig>>(delivery, parser, fresh.Token());
    auto orphan = service->LoadConfigs("5", {});
    service.reset();
    ASSERT_TRUE(orphan.IsCompletedSuccessfully());
    EXPECT_TRUE(delivery->tokens[4].IsCancellationRequested());
}

}  // namespace
}  // namespace Kestrel::Backend
