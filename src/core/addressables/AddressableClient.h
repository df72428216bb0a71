#pragma once

#include <memory>

#include "core/addressables/AddressableExceptionInterpreter.h"
#include "core/addressables/AddressableSettings.h"
#include "core/addressables/IAddressableClient.h"
#include "platform/di/Inject.h"

namespace Kestrel::AddressableAssets::Client {

// Runs each request up to `retryCount` times (at least once). A cancellation clears the request
// without a token and is rethrown as it is. Any other failure is interpreted and the request
// cleared; a remote-provider failure then waits out the rest of `retryDelay` (scaled time, counted
// from the start of the failed attempt, clean-up excluded) and tries again while attempts are left,
// also pausing after the last one; other failures are thrown at once. Writes nothing to the log.
class AddressableClient final : public IAddressableClient {
public:
    using Dependencies = Di::Inject<std::shared_ptr<Settings::AddressableSettings>,
                                    std::shared_ptr<AddressableExceptionInterpreter>>;

    AddressableClient(std::shared_ptr<Settings::AddressableSettings> settings,
                      std::shared_ptr<AddressableExceptionInterpreter> exceptionInterpreter);

protected:
    Task<> RunAsync(IAttempts& attempts, CancellationToken token) override;

private:
    static Task<> Run(AddressableClient* self, IAttempts* attempts, CancellationToken token);

    std::shared_ptr<Settings::AddressableSettings> settings;
    std::shared_ptr<AddressableExceptionInterpreter> exceptionInterpreter;
};

}  // namespace Kestrel::AddressableAssets::Client
