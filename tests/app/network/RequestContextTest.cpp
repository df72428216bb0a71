/*
 * Checks how request contexts are built by the factory, counted through their retries, copied with
 * changes, timed out and returned to the header pool. The tests drive the contexts directly, with
 * no client in between. Only the timeout test runs frames, because its wait is measured in frame
 * time. The pool test uses the shared pool, so it compares against a count it takes itself.
 */
#include <gtest/gtest.h>

#include "app/network/HeaderMapPool.h"
#include "app/network/MessageResponse.h"
#include "app/network/NetworkTestSupport.h"
#include "app/network/RequestContextFactory.h"

namespace Kestrel::NetworkClient {
namespace {

using Testing::FrameHarness;
using Testing::MakeSettings;

// The factory is a local, so a context has to stay usable after the factory that made it is gone.
RequestContextPtr MakeGet(bool requireAuthentication, bool supportCompression,
                          const Engine::WebHeaders& defaults = {}, int retryCount = 3) {
    RequestContextFactory factory(MakeSettings(LogLevel::Normal, retryCount));
    return factory.CreateGet("https://backend.example/state", defaults, {}, requireAuthentication,
                             supportCompression, {});
}

TEST(RequestContextFactoryTest, HeadersFollowTheFlagsAndKeepDefaults) {
    const auto plain = MakeGet(false, false);
    EXPECT_EQ(plain->Headers().Fields(),
              (std::vector<Engine::WebHeaders::Field>{{"Content-Type", "application/json"}}));
    EXPECT_FALSE(plain->SupportCompression());
    EXPECT_EQ(plain->Method(), "GET");
    EXPECT_TRUE(plain->Payload().IsNone());
    EXPECT_FALSE(plain->BodyData());
    EXPECT_EQ(plain->URL(), "");

    const auto compressed = MakeGet(true, true);
    EXPECT_EQ(compressed->AcceptEncoding(), "gzip");
    EXPECT_TRUE(compressed->SupportCompression());
    EXPECT_TRUE(compressed->ShouldAuthenticate());

    Engine::WebHeaders defaults;
    defaults.Set("Content-Type", "text/plain");
    defaults.Set("Accept-Encoding", "identity");
    // Defaults win over the flags: with identity already set, the compression flag neither
    // replaces it with gzip nor makes the context report compression.
    const auto kept = MakeGet(false, true, defaults);
    EXPECT_EQ(kept->ContentType(), "text/plain");
    EXPECT_EQ(kept->AcceptEncoding(), "identity");
    EXPECT_FALSE(kept->SupportCompression());
}

TEST(RequestContextTest, RetriesAndSuccessFollowTheirBounds) {
    const auto ctx = MakeGet(false, false);
    // A retry count of 3 leaves room for four attempts, with TryCount at 0, 1, 2 and 3; the fourth
    // CountRetry makes it 4 and HasRetries turns false. A count of -1 does not allow even the
    // first.
    for (int attempt = 0; attempt < 4; ++attempt) {
        EXPECT_TRUE(ctx->HasRetries()) << attempt;
        ctx->CountRetry();
    }
    EXPECT_EQ(ctx->TryCount(), 4);
    EXPECT_FALSE(ctx->HasRetries());
    EXPECT_FALSE(MakeGet(false, false, {}, -1)->HasRetries());

    const std::pair<std::int64_t, bool> codes[] = {{199, false}, {200, true}, {299, true}, {300, false}};
    for (const auto& [code, success] : codes) {
        // Success needs both a code from 200 to 299 and the Complete status, so a 200 answer stops
        // counting once the status is set to Error.
        const auto completed = MakeGet(false, false);
        EXPECT_FALSE(completed->IsSuccess());
        completed->OnComplete(std::make_shared<AnyResponse>(ByteBuffer{}, code, Engine::WebHeaders{}, ""));
        EXPECT_EQ(completed->Status(), Status::Complete);
        EXPECT_EQ(completed->IsSuccess(), success) << code;
        completed->SetStatus(Status::Error);
        EXPECT_FALSE(completed->IsSuccess());
    }
}

TEST(RequestContextTest, MutateCopiesAndChangesOnlyWhatItIsGiven) {
    CancellationTokenSource source;
    RequestContextFactory factory(MakeSettings());
    const auto original =
        factory.CreatePost("https://backend.example/x", Payload("abc"), {}, source.Token(), true, false, {});
    const auto withUrl = RequestContext::Mutate(*original, "https://backend.example:443/x", {}, {"X-A", "1"},
                                                ToByteBuffer("body"));
    withUrl->CountRetry();
    // An empty URL, payload or header name means keep what the source has. The copy also takes
    // over the body and the try count of 1.
    const auto same = RequestContext::Mutate(*withUrl, {}, {}, {"", "ignored"});
    EXPECT_EQ(same->URL(), "https://backend.example:443/x");
    EXPECT_EQ(same->Payload().Text(), "abc");
    EXPECT_EQ(Testing::Text(*same->BodyData()), "body");
    EXPECT_EQ(same->TryCount(), 1);
    EXPECT_EQ(same->Headers().Size(), 2u);
    const auto replaced = RequestContext::Mutate(*same, {}, "def", {"X-A", "2"});
    EXPECT_EQ(replaced->Headers().Get("X-A"), "2");
    EXPECT_EQ(replaced->Payload().Text(), "def");
    // The original is never touched, and cancelling the caller's token reaches every copy.
    EXPECT_FALSE(original->Headers().Has("X-A"));
    EXPECT_EQ(original->URL(), "");
    EXPECT_EQ(original->TryCount(), 0);
    source.Cancel();
    EXPECT_TRUE(replaced->CancellationToken().IsCancellationRequested());
}

TEST(RequestContextTest, SetHeaderNeverAddsAnEmptyValue) {
    const auto ctx = MakeGet(true, false);
    ctx->SetHeader("Authorization", {});
    EXPECT_FALSE(ctx->Headers().Has("Authorization"));
    ctx->SetHeader("Authorization", "Bearer t");
    // An empty value does nothing to an absent header, but it does wipe one that was set before.
    ctx->SetHeader("Authorization", {});
    EXPECT_EQ(ctx->Headers().Get("Authorization"), "");
}

TEST(RequestContextTest, TimeoutIsTheRestOfTheAttemptWindowInScaledTime) {
    FrameHarness harness(0.25f);
    // The wait is in units of 100 ns: 10 frames of 0.25 s use 2.5 s, which leaves 0.5 s or
    // 5'000'000. 16 frames use 4 s, and the rest stops at 0 instead of turning negative.
    const std::pair<int, std::int64_t> cases[] = {{10, 5'000'000},
                                                  {16, 0}};  // 2.5 s and 4 s into a 3 s window
    for (const auto& [frames, expected] : cases) {
        const auto ctx = MakeGet(false, false);
        ctx->CountRetry();
        harness.RunFrames(frames);
        std::int64_t timeToWait = -1;
        auto wait = ctx->GetTimeout(timeToWait);
        EXPECT_EQ(timeToWait, expected);
        EXPECT_EQ(ctx->Status(), Status::Timeout);
        // At half speed a 0.5 s wait takes four frames of 0.25 s.
        harness.Time().SetTimeScale(0.5f);
        harness.RunFrames(3);
        // Three frames at half speed add up to 0.375 s, so the 0.5 s wait is still open while the
        // zero wait has ended.
        EXPECT_EQ(wait.IsCompleted(), expected == 0);
        harness.RunFrame();
        EXPECT_TRUE(wait.IsCompletedSuccessfully());
        EXPECT_EQ(ctx->Status(), Status::Pending);
        harness.Time().SetTimeScale(1);
    }
}

TEST(RequestContextTest, DisposedContextsGiveTheirHeaderMapsBack) {
    auto& pool = HeaderMapPool::Shared();
    auto first = MakeGet(false, true);
    first->Dispose();
    const auto oneRequest = [] {
        auto ctx = MakeGet(false, true);
        auto copy = RequestContext::Mutate(*ctx);
        EXPECT_EQ(copy->AcceptEncoding(), "gzip");
    };
    // The first round leaves at least the two maps that a context and its copy hold at the same
    // time. Later rounds must take and return the same number, or the count would drift.
    oneRequest();
    const std::size_t kept = pool.KeptCount();
    ASSERT_GE(kept, 2u);
    for (int i = 0; i < 100; ++i) {
        oneRequest();
    }
    EXPECT_EQ(pool.KeptCount(), kept);
    // A disposed context still answers, with no headers.
    EXPECT_TRUE(first->Headers().Empty());
}

}  // namespace
}  // namespace Kestrel::NetworkClient
