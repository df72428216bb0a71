#pragma once

#include <exception>

namespace Kestrel::AddressableAssets::Client {

// Turns a failure of the content system into the one the client reports. Network-like failures
// come out as remote-provider failures (the only kind the client retries): a remote-provider failure
// anywhere in the chain of inner failures (" (0)"), the failure itself (" (1)"), or any other
// operation failure that is no provider failure (" (2)"). A provider failure becomes an
// AddressableException naming its location and key, an invalid key an
// InvalidGuidAddressableException, anything else an AddressableException "... (3)".
class AddressableExceptionInterpreter {
public:
    std::exception_ptr InterpretException(const std::exception_ptr& exception) const;
};

}  // namespace Kestrel::AddressableAssets::Client
