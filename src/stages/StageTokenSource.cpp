/*
 * Builds a stage token linked to the session token and renews it on request.
 */
#include "stages/StageTokenSource.h"

#include <utility>

namespace Cobbleton::Stages {

// The parameter has been moved from by the time tokenSource is built, so it reads the member,
// which must stay declared before tokenSource.
StageTokenSource::StageTokenSource(Kestrel::CancellationToken sessionToken)
    : sessionToken(std::move(sessionToken)), tokenSource(this->sessionToken) {}

void StageTokenSource::CancelAndReload() {
    tokenSource.CancelAndReload(sessionToken);
}

}  // namespace Cobbleton::Stages
