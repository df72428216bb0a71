#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace Cobbleton::App {

class IModelsRepositoryInitializer {
public:
    virtual ~IModelsRepositoryInitializer() = default;
    // Loads and stores every model; called once, by start-up.
    virtual Kestrel::Task<> InitializeAsync(Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::App
