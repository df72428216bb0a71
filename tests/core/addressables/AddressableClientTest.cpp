/*
 * Tests a client that sends a request, cleans up after a failed attempt and retries remote
 * failures with a pause, together with the interpreter that turns content failures into the
 * exceptions callers see. A scripted request plays a list of attempts and records the frame of
 * each send and clean-up. The frame harness steps time by a fixed amount, so pauses are checked as
 * whole numbers of frames. Client and tests hold the same settings object, through which a test
 * sets the retry count.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "core/addressables/AddressableClient.h"
#include "core/addressables/AddressableExceptions.h"
#include "core/addressables/AddressablesTestSupport.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/async/FrameWaits.h"

namespace Kestrel::AddressableAssets {
namespace {

using Client::AddressableClient;
using Client::AddressableExceptionInterpreter;
using Exceptions::AddressableException;
using Exceptions::InvalidGuidAddressableException;
using Testing::FailureAs;
using Testing::RunUntilDone;

// The first argument and the key reappear in provider messages: Location("Map") reads as
// bundles/stage/Map with key Map.
Content::ResourceLocationPtr Location(const std::string& key) {
    return std::make_shared<const Content::ResourceLocation>(
        "bundles/stage/" + key, key, "Text", std::vector<Content::ResourceLocationPtr>{}, std::nullopt);
}

template <class E>
std::exception_ptr Failure(E error) {
    // Stores the exception under its static type E, so a later rethrow can be caught by that type.
    return std::make_exception_ptr(std::move(error));
}

// A request whose attempts follow a script: each takes some frames, then succeeds or fails.
class ScriptedRequest final : public Requests::IAddressableRequest<int> {
public:
    struct Attempt {
        int frames = 0;
        // Null means that the attempt succeeds.
        std::exception_ptr failure;
        // Differs from the 42 of the scripted successes, so a default result cannot pass for one
        // of them.
        int result = 7;
    };

    explicit ScriptedRequest(std::deque<Attempt> script) : script(std::move(script)) {}

    // The coroutine keeps a bare pointer to this object, so the request must stay alive until its
    // task ends; the tests hold their own shared_ptr to it.
    Task<int> SendAsync(CancellationToken token) override { return Send(this, std::move(token)); }
    Task<> ClearAsync(CancellationToken token) override {
        clearFrames.push_back(Engine::FrameLoop::Current().Time().FrameCount());
        clearTokens.push_back(token);
        // Clean-up takes no frames of its own, so it does not distort the pauses measured from it.
        return Task<>::CompletedTask();
    }

    std::deque<Attempt> script;
    std::vector<std::int64_t> sendFrames;
    std::vector<std::int64_t> clearFrames;
    std::vector<CancellationToken> clearTokens;

private:
    static Task<int> Send(ScriptedRequest* self, CancellationToken token) {
        // Copied, not referenced, because pop_front destroys the entry while the coroutine still
        // needs it. An empty script gives a default attempt, which succeeds at once with 7.
        const Attempt attempt = self->script.empty() ? Attempt{} : self->script.front();
        if (!self->script.empty()) {
            self->script.pop_front();
        }
        self->sendFrames.push_back(Engine::FrameLoop::Current().Time().FrameCount());
        for (int i = 0; i < attempt.frames; ++i) {
            co_await NextFrame(token);
        }
        if (attempt.failure) {
            std::rethrow_exception(attempt.failure);
        }
        co_return attempt.result;
    }
};

class AddressableClientTest : public testing::Test {
protected:
    Task<int> Request(std::shared_ptr<ScriptedRequest> request, CancellationToken token = {}) {
        return client.RequestAsync(std::move(request), std::move(token));
    }

    // Eight frames a second, exactly: a one-second pause is eight frames.
    Kestrel::Testing::FrameHarness harness{0.125f};
    // Shared with the client, so changing retryCount after construction still takes effect.
    std::shared_ptr<Settings::AddressableSettings> settings =
        std::make_shared<Settings::AddressableSettings>();
    AddressableClient client{settings, std::make_shared<AddressableExceptionInterpreter>()};
};

TEST_F(AddressableClientTest, RemoteFailuresAreRetriedAfterTheRestOfThePause) {
    const auto remote = Failure(Content::RemoteProviderException("offline"));
    struct Case {
        const char* name;
        // Counts attempts in all, not extra ones: 3 allows three sends, while 0 and a negative
        // value still give one.
        int retryCount;
        std::deque<ScriptedRequest::Attempt> script;
        std::vector<std::int64_t> sendGaps;  // frames between the starts of attempts
        bool succeeds;
        std::int64_t framesAfterLastFailure;  // till the failure reaches the caller
    };
    // A pause runs from the start of its attempt: with attempts of 2, 1 and 3 frames, the sends
    // are 8 frames apart, and the last failure is held back for 8 - 3 = 5.
    const Case cases[] = {
        // One attempt of two frames: the rest of the second is six frames, taken also after the last.
        {"default", 1, {{2, remote}}, {}, false, 6},
        {"none", 0, {{2, remote}}, {}, false, 6},
        {"negative", -3, {{0, remote}}, {}, false, 8},
        {"three failures", 3, {{2, remote}, {1, remote}, {3, remote}}, {8, 8}, false, 5},
        {"then success", 3, {{2, remote}, {0, nullptr, 42}}, {8}, true, 0},
        // An attempt longer than the pause leaves none: the next one starts on the following frame.
        {"slow attempt", 2, {{10, remote}, {0, nullptr, 42}}, {11}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->retryCount = c.retryCount;
        auto request = std::make_shared<ScriptedRequest>(c.script);
        // The harness runs on through the cases, so frames are compared with this start, not with
        // zero.
        const std::int64_t start = harness.Time().FrameCount();
        auto task = Request(request);
        ASSERT_TRUE(RunUntilDone(harness, task));
        std::vector<std::int64_t> gaps;
        for (std::size_t i = 1; i < request->sendFrames.size(); ++i) {
            gaps.push_back(request->sendFrames[i] - request->sendFrames[i - 1]);
        }
        EXPECT_EQ(gaps, c.sendGaps);
        EXPECT_EQ(request->sendFrames.front(), start);
        if (c.succeeds) {
            ASSERT_TRUE(task.IsCompletedSuccessfully());
            EXPECT_EQ(task.Result(), 42);
            // The attempt that succeeds is not cleaned up, hence one fewer.
            EXPECT_EQ(request->clearFrames.size(), request->sendFrames.size() - 1);
        } else {
            const auto* failure = FailureAs<Content::RemoteProviderException>(task);
            ASSERT_NE(failure, nullptr);
            EXPECT_STREQ(failure->what(), "offline (1)");
            EXPECT_EQ(request->clearFrames.size(), request->sendFrames.size());
            EXPECT_EQ(harness.Time().FrameCount() - request->clearFrames.back(), c.framesAfterLastFailure);
        }
    }
}

TEST_F(AddressableClientTest, OtherFailuresAreThrownAfterOneCleanUpWithoutPause) {
    settings->retryCount = 3;
    struct Case {
        const char* name;
        std::exception_ptr failure;
        std::string message;
    };
    const Case cases[] = {
        {"provider", Failure(Content::ProviderException("missing file", Location("Map"))),
         "Не удалось выполнить запрос через Addressable провайдер bundles/stage/Map, с ключом Map"},
        {"invalid key", Failure(Content::InvalidKeyException("Map")),
         "Unable to load an addressable asset with key Map"},
        {"foreign", Failure(std::logic_error("bug")), "Не удалось выполнить Addressable операцию (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request =
            std::make_shared<ScriptedRequest>(std::deque<ScriptedRequest::Attempt>{{1, c.failure}});
        auto task = Request(request);
        // The attempt takes one frame and a pause would hold the failure back for seven more, so
        // two frames are enough only if there is no pause.
        harness.RunFrames(2);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_EQ(request->sendFrames.size(), 1u);
        EXPECT_EQ(request->clearFrames.size(), 1u);
        try {
            std::rethrow_exception(task.Exception());
        } catch (const std::exception& failure) {
            EXPECT_EQ(failure.what(), c.message);
        }
    }
}

TEST_F(AddressableClientTest, ACancellationIsNeverRetriedAndClearsWithoutAToken) {
    settings->retryCount = 5;
    CancellationTokenSource source;
    auto request = std::make_shared<ScriptedRequest>(std::deque<ScriptedRequest::Attempt>{{10, nullptr}});
    auto task = Request(request, source.Token());
    harness.RunFrames(2);
    source.Cancel();
    // No frame runs after Cancel: the call has to end inside it.
    ASSERT_TRUE(task.IsCanceled());
    EXPECT_EQ(request->sendFrames.size(), 1u);
    ASSERT_EQ(request->clearTokens.size(), 1u);
    // The caller's token is already cancelled by now, so a clean-up that followed it could stop
    // before doing its work.
    EXPECT_FALSE(request->clearTokens[0].CanBeCanceled());
    EXPECT_NE(FailureAs<OperationCanceledException>(task), nullptr);
}

TEST_F(AddressableClientTest, ACancellationDuringThePauseEndsTheCall) {
    settings->retryCount = 5;
    CancellationTokenSource source;
    auto request = std::make_shared<ScriptedRequest>(
        std::deque<ScriptedRequest::Attempt>{{0, Failure(Content::OperationException("busy"))}});
    auto task = Request(request, source.Token());
    // An operation failure counts as remote, so the client pauses for eight frames here; three
    // frames land inside that pause.
    harness.RunFrames(3);
    ASSERT_FALSE(task.IsCompleted());
    source.Cancel();
    ASSERT_TRUE(task.IsCanceled());
    EXPECT_EQ(request->sendFrames.size(), 1u);
    EXPECT_EQ(request->clearFrames.size(), 1u);
}

TEST(AddressableExceptionInterpreterTest, TellsTheKindsApartInOrder) {
    const AddressableExceptionInterpreter interpreter;
    const auto remote = Failure(Content::RemoteProviderException("timeout"));
    struct Case {
        const char* name;
        std::exception_ptr given;
        // Names the handler below that must catch the converted exception.
        enum Kind { Remote, Plain, InvalidGuid } kind;
        std::string message;
    };
    // A remote failure inside the chain wins over the types around it: the first case has an
    // operation and a provider failure outside, yet yields the remote's own text, "timeout".
    const Case cases[] = {
        {"remote two levels down",
         Failure(Content::OperationException(
             "outer", Failure(Content::ProviderException("mid", Location("A"), remote)))),
         Case::Remote, "timeout (0)"},
        {"remote inside a foreign failure", Failure(AddressableException("wrapped", remote)), Case::Remote,
         "timeout (0)"},
        {"remote itself", remote, Case::Remote, "timeout (1)"},
        {"provider", Failure(Content::ProviderException("broken", Location("Map"))), Case::Plain,
         "Не удалось выполнить запрос через Addressable провайдер bundles/stage/Map, с ключом Map"},
        {"provider without a location", Failure(Content::ProviderException("broken", nullptr)), Case::Plain,
         "Не удалось выполнить запрос через Addressable провайдер <unknown>, с ключом <unknown>"},
        {"operation", Failure(Content::OperationException("busy")), Case::Remote, "busy (2)"},
        {"invalid key", Failure(Content::InvalidKeyException("Hero")), Case::InvalidGuid,
         "Unable to load an addressable asset with key Hero"},
        {"foreign", Failure(std::runtime_error("x")), Case::Plain,
         "Не удалось выполнить Addressable операцию (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::exception_ptr converted = interpreter.InterpretException(c.given);
        try {
            std::rethrow_exception(converted);
        } catch (const Content::RemoteProviderException& failure) {
            EXPECT_EQ(c.kind, Case::Remote);
            EXPECT_EQ(failure.what(), c.message);
            // A remote result carries its text but neither the given failure nor a location; the
            // other kinds keep the given failure.
            EXPECT_FALSE(failure.InnerException());
            EXPECT_FALSE(failure.Location());
        } catch (const AddressableException& failure) {
            EXPECT_EQ(c.kind, Case::Plain);
            EXPECT_EQ(failure.what(), c.message);
            // Equal exception_ptr values refer to the same exception object, so the given failure
            // itself is kept, not rebuilt.
            EXPECT_EQ(failure.InnerException(), c.given);
        } catch (const InvalidGuidAddressableException& failure) {
            EXPECT_EQ(c.kind, Case::InvalidGuid);
            EXPECT_EQ(failure.what(), c.message);
            EXPECT_EQ(failure.Key(), "Hero");
            EXPECT_EQ(failure.InnerException(), c.given);
        }
    }
}

}  // namespace
}  // namespace Kestrel::AddressableAssets
