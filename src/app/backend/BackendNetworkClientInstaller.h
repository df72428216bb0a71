#pragma once

#include "app/network/NetworkClientInstaller.h"

namespace Kestrel::Backend {

// The backend client of the account calls (registration, authorization, token refresh): no
// authentication; its log texts stop after their first line and never show an answer's text.
// Chain, outermost first: JSON, text payload, URL builder, offline, retry, gzip, log, sender.
class BackendNetworkClientInstaller final : public NetworkClient::NetworkClientInstaller {
public:
    using NetworkClientInstaller::NetworkClientInstaller;

protected:
    void BindMessageHandlers(Di::Container& subContainer) override;
};

// The backend client of every authenticated call, with the bearer token of the session.
// Chain, outermost first: JSON, text payload, URL builder, offline, retry, OAuth, log, gzip, sender.
class BackendAuthNetworkClientInstaller final : public NetworkClient::NetworkClientInstaller {
public:
    using NetworkClientInstaller::NetworkClientInstaller;

protected:
    void BindMessageHandlers(Di::Container& subContainer) override;
};

}  // namespace Kestrel::Backend
