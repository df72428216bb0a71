/*
 * Drives a request through a retry loop, with a clean-up after each failed attempt. RunAsync
 * forwards to the static coroutine Run, which calls SendAsync until it succeeds or a failure is
 * final. The interpreter's converted failure, not the raw one, decides whether to try again. No
 * result passes through here: success is simply a normal return.
 */
#include "core/addressables/AddressableClient.h"

#include <algorithm>

#include "core/Stopwatch.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/async/FrameWaits.h"

namespace Kestrel::AddressableAssets::Client {
namespace {

bool IsRemoteProviderFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Content::RemoteProviderException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

AddressableClient::AddressableClient(std::shared_ptr<Settings::AddressableSettings> settings,
                                     std::shared_ptr<AddressableExceptionInterpreter> exceptionInterpreter)
    : settings(std::move(settings)), exceptionInterpreter(std::move(exceptionInterpreter)) {}

Task<> AddressableClient::RunAsync(IAttempts& attempts, CancellationToken token) {
    return Run(this, &attempts, std::move(token));
}

// `attempts` is kept as a bare pointer across every await, so the caller must keep the object
// alive until the task ends.
Task<> AddressableClient::Run(AddressableClient* self, IAttempts* attempts, CancellationToken token) {
    // The frame keeps what it needs, so that it never reaches back into the client.
    const auto settings = self->settings;
    const auto interpreter = self->exceptionInterpreter;
    // Read at each call, so that a changed settings asset counts from the next request.
    int attemptsLeft = settings->retryCount;
    Stopwatch stopwatch;
    while (true) {
        stopwatch.Restart();
        // Counted before sending: with retryCount 3 the values are 2, 1, 0, which gives three
        // attempts; with 0 it becomes -1 and the first attempt is still made.
        --attemptsLeft;
        std::exception_ptr failure;
        bool canceled = false;
        try {
            auto send = attempts->SendAsync(token);
            co_await send;
            stopwatch.Stop();
            co_return;
        } catch (const OperationCanceledException&) {
            // C++ forbids co_await inside a catch handler, so the failure is only stored here and
            // the clean-up runs after the try block.
            failure = std::current_exception();
            canceled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        stopwatch.Stop();
        if (canceled) {
            // The caller's token is cancelled already: clean up without it.
            auto clear = attempts->ClearAsync({});
            co_await clear;
            std::rethrow_exception(failure);
        }
        const std::exception_ptr converted = interpreter->InterpretException(failure);
        auto clear = attempts->ClearAsync(token);
        co_await clear;
        if (!IsRemoteProviderFailure(converted)) {
            std::rethrow_exception(converted);
        }
        // With a delay of 1000 ms and an attempt that took 300 ms, the pause is 700 ms; an attempt
        // of 1200 ms gives 0 rather than a negative wait.
        const auto pause =
            std::max<std::int64_t>(0, settings->RetryDelayMs() - stopwatch.ElapsedMilliseconds());
        co_await Delay(static_cast<int>(pause), DelayType::DeltaTime, token, FramePoint::Update);
        if (attemptsLeft <= 0) {
            std::rethrow_exception(converted);
        }
    }
}

}  // namespace Kestrel::AddressableAssets::Client
