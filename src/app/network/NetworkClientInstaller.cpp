#include "app/network/NetworkClientInstaller.h"

#include "app/network/JsonSerializeHandler.h"
#include "app/network/NetworkClient.h"
#include "app/network/RequestContextFactory.h"
#include "app/network/StringPayloadHandler.h"
#include "app/network/UrlBuilder.h"
#include "app/network/WebRequestSendHandler.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"

namespace Kestrel::NetworkClient {

NetworkClientInstaller::NetworkClientInstaller(std::shared_ptr<IJsonConverter> jsonConverter,
                                               std::shared_ptr<INetworkClientSettings> settings)
    : jsonConverter_(std::move(jsonConverter)), settings_(std::move(settings)) {
    if (!jsonConverter_ || !settings_) {
        throw ArgumentNullException(
            "NetworkClientInstaller: a JSON converter and network settings are needed");
    }
}

void NetworkClientInstaller::InstallBindings(Di::Container& container) {
    container.Bind<INetworkClient>()
        .FromSubContainerResolve()
        .ByMethod([this](Di::Container& subContainer) { BindNetworkClient(subContainer); })
        .AsSingle();
}

void NetworkClientInstaller::BindNetworkClient(Di::Container& subContainer) {
    subContainer.Bind<INetworkClient>().To<NetworkClient>().AsSingle();
    subContainer.Bind<RequestContextFactory>().AsSingle();
    BindMessageHandlers(subContainer);
    subContainer.Bind<INetworkClientSettings>().FromInstance(settings_);
    subContainer.Bind<IJsonConverter>().FromInstance(jsonConverter_);
}

void NetworkClientInstaller::BindMessageHandlers(Di::Container& subContainer) {
    subContainer.Bind<IMessageHandler>().To<WebRequestSendHandler>().AsSingle();
    subContainer.Decorate<IMessageHandler>().With<UrlBuilder>();
    subContainer.Decorate<IMessageHandler>().With<StringPayloadHandler>();
    subContainer.Decorate<IMessageHandler>().With<JsonSerializeHandler>();
}

}  // namespace Kestrel::NetworkClient
