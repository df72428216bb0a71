#pragma once

#include "core/ReloadableCancellationTokenSource.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Stages {

class IStageTokenProvider {
public:
    virtual ~IStageTokenProvider() = default;
    // The current stage's token: the one the next unload cancels.
    virtual Kestrel::CancellationToken Token() const = 0;
};

// The stage token, linked to the session token and renewed at every unload.
class StageTokenSource final : public IStageTokenProvider {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    explicit StageTokenSource(Kestrel::CancellationToken sessionToken);

    Kestrel::CancellationToken Token() const override { return tokenSource.Token(); }
    // Cancels the current stage token and holds a new one, linked to the session token again.
    void CancelAndReload();

private:
    Kestrel::CancellationToken sessionToken;
    Kestrel::ReloadableCancellationTokenSource tokenSource;
};

}  // namespace Cobbleton::Stages
