/*
 * Declares the adapter that adds the current user's id to state calls, so that its callers need
 * not know the id.
 */
#pragma once

#include <memory>

#include "app/backend/IBackendStateApi.h"
#include "app/backend/IStateApi.h"
#include "app/backend/IUserIdProvider.h"
#include "platform/di/Inject.h"

namespace Kestrel::Backend {

class BackendStateApi final : public IBackendStateApi {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IStateApi>, std::shared_ptr<IUserIdProvider>>;
    // The Dependencies list names the same types in the same order; change the two together.
    // Throws ArgumentNullException when either pointer is null.
    BackendStateApi(std::shared_ptr<IStateApi> stateApi, std::shared_ptr<IUserIdProvider> userIdProvider);

    Task<std::string> GetState(CancellationToken cancellationToken) override;
    std::shared_ptr<NetworkClient::IRequestHandler> SaveState(std::string gameState,
                                                              CancellationToken cancellationToken) override;

private:
    // Not null after construction, so the methods use both pointers without a test.
    std::shared_ptr<IStateApi> stateApi_;
    std::shared_ptr<IUserIdProvider> userIdProvider_;
};

}  // namespace Kestrel::Backend
