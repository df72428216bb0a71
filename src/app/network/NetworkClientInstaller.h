#pragma once

#include <memory>

#include "app/network/IJsonConverter.h"
#include "app/network/INetworkClientSettings.h"
#include "platform/di/Installer.h"

namespace Kestrel::NetworkClient {

// Installs one network client: INetworkClient in the installing container, served from a private
// sub-container that holds the client, its context factory, its handler chain, the settings and the
// JSON adapter. The container above must offer the engine's Engine::WebRequestService.
//
// A client with more handlers derives and overrides BindMessageHandlers: it decorates
// IMessageHandler with its own handlers first and then calls this one, so its handlers sit
// inside the URL builder (a decorator added later wraps those added before).
class NetworkClientInstaller : public Di::Installer {
public:
    NetworkClientInstaller(std::shared_ptr<IJsonConverter> jsonConverter,
                           std::shared_ptr<INetworkClientSettings> settings);

    void InstallBindings(Di::Container& container) override;
    void BindNetworkClient(Di::Container& subContainer);

protected:
    // The sender, then the URL builder, the text-payload handler and the JSON handler around it.
    virtual void BindMessageHandlers(Di::Container& subContainer);

private:
    std::shared_ptr<IJsonConverter> jsonConverter_;
    std::shared_ptr<INetworkClientSettings> settings_;
};

}  // namespace Kestrel::NetworkClient
