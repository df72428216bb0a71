#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Kestrel {

// Loads chosen string tables of the selected locale before anything shows them. Load failures and
// cancellation reach the caller.
class ILocalizationPreloader {
public:
    virtual ~ILocalizationPreloader() = default;

    virtual Task<void> PreloadLocalLocalizationAsync(CancellationToken token) = 0;
    virtual Task<void> PreloadMainLocalizationAsync(CancellationToken token) = 0;
};

}  // namespace Kestrel
