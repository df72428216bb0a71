#pragma once

#include <optional>
#include <span>

#include "platform/async/CancellationToken.h"
#include "platform/base/IDisposable.h"

namespace Kestrel {

// Holds one cancellation source that its owner cancels and replaces each time it restarts a job,
// optionally linked to outer tokens (session, stage). Destroying it cancels like Dispose, so an
// owner's work ends with the owner: declare it after the members that work uses, so that it goes
// first.
class ReloadableCancellationTokenSource final : public IDisposable {
public:
    ReloadableCancellationTokenSource() : ReloadableCancellationTokenSource(true) {}
    explicit ReloadableCancellationTokenSource(bool shouldInitialize);
    // Holds a source linked to `token`.
    explicit ReloadableCancellationTokenSource(const CancellationToken& token);
    ReloadableCancellationTokenSource(ReloadableCancellationTokenSource&& other) noexcept;
    // Cancels what it held first.
    ReloadableCancellationTokenSource& operator=(ReloadableCancellationTokenSource&& other) noexcept;
    ~ReloadableCancellationTokenSource() override;

    // A holder without a source, for an object whose first job starts later.
    static ReloadableCancellationTokenSource CreateCancelled();

    // Only while IsValid(): otherwise a NullReferenceException.
    CancellationToken Token() const;
    bool IsValid() const noexcept { return tokenSource.has_value(); }

    // Cancels the held source (unless it already is), disposes it and holds none.
    void Cancel() noexcept;
    void CancelAndReload();
    void CancelAndReload(const CancellationToken& token);
    void CancelAndReload(const CancellationToken& token1, const CancellationToken& token2);
    void CancelAndReload(std::span<const CancellationToken> tokens);

    void Dispose() override { Cancel(); }

private:
    std::optional<CancellationTokenSource> tokenSource;
};

}  // namespace Kestrel
