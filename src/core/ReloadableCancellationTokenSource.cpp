#include "core/ReloadableCancellationTokenSource.h"

#include <utility>

#include "platform/base/Exceptions.h"

namespace Kestrel {

ReloadableCancellationTokenSource::ReloadableCancellationTokenSource(bool shouldInitialize) {
    if (shouldInitialize) {
        tokenSource.emplace();
    }
}

ReloadableCancellationTokenSource::ReloadableCancellationTokenSource(const CancellationToken& token)
    : tokenSource(CancellationTokenSource::CreateLinkedTokenSource(token)) {}

ReloadableCancellationTokenSource::ReloadableCancellationTokenSource(
    ReloadableCancellationTokenSource&& other) noexcept
    : tokenSource(std::exchange(other.tokenSource, std::nullopt)) {}

ReloadableCancellationTokenSource& ReloadableCancellationTokenSource::operator=(
    ReloadableCancellationTokenSource&& other) noexcept {
    if (this != &other) {
        Cancel();
        tokenSource = std::exchange(other.tokenSource, std::nullopt);
    }
    return *this;
}

ReloadableCancellationTokenSource::~ReloadableCancellationTokenSource() {
    Cancel();
}

ReloadableCancellationTokenSource ReloadableCancellationTokenSource::CreateCancelled() {
    return ReloadableCancellationTokenSource(false);
}

CancellationToken ReloadableCancellationTokenSource::Token() const {
    if (!tokenSource) {
        throw NullReferenceException("The reloadable cancellation source holds no source");
    }
    return tokenSource->Token();
}

void ReloadableCancellationTokenSource::Cancel() noexcept {
    if (!tokenSource) {
        return;
    }
    // Held while its callbacks run, so they still see a valid, cancelled token. A callback may
    // restart the job and reload this holder: the new source then stays.
    const auto token = tokenSource->Token();
    tokenSource->Cancel();
    if (tokenSource && tokenSource->Token() == token) {
        tokenSource->Dispose();
        tokenSource.reset();
    }
}

void ReloadableCancellationTokenSource::CancelAndReload() {
    Cancel();
    tokenSource.emplace();
}

void ReloadableCancellationTokenSource::CancelAndReload(const CancellationToken& token) {
    Cancel();
    tokenSource = CancellationTokenSource::CreateLinkedTokenSource(token);
}

void ReloadableCancellationTokenSource::CancelAndReload(const CancellationToken& token1,
                                                        const CancellationToken& token2) {
    Cancel();
    tokenSource = CancellationTokenSource::CreateLinkedTokenSource(token1, token2);
}

void ReloadableCancellationTokenSource::CancelAndReload(std::span<const CancellationToken> tokens) {
    Cancel();
    tokenSource = CancellationTokenSource::CreateLinkedTokenSource(tokens);
}

}  // namespace Kestrel
