#pragma once

#include <memory>

#include "app/backend/ISessionDataProvider.h"
#include "app/network/ICredentials.h"
#include "platform/di/Inject.h"

namespace Kestrel::Backend {

// The session's credentials as the network clients mask them: the access and refresh tokens and the
// auth value of the record held now.
class SessionCredentials final : public NetworkClient::ICredentials {
public:
    using Dependencies = Di::Inject<std::shared_ptr<ISessionDataProvider>>;
    explicit SessionCredentials(std::shared_ptr<ISessionDataProvider> sessionDataProvider);

    void Collect(std::vector<std::string>& values) const override;

private:
    std::shared_ptr<ISessionDataProvider> sessionDataProvider_;
};

}  // namespace Kestrel::Backend
