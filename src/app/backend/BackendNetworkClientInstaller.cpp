/*
 * Builds the handler chains of the two backend clients by wrapping IMessageHandler step by step.
 * Each Decorate goes around what was registered before it, so the lines run from the innermost
 * handler to the outermost. The base class call comes last because it adds the layers that lie
 * outside these.
 */
#include "app/backend/BackendNetworkClientInstaller.h"

#include "app/backend/OAuthDelegate.h"
#include "app/backend/OfflineMessageHandler.h"
#include "app/network/GzipHandler.h"
#include "app/network/LogHandler.h"
#include "app/network/OAuthMessageHandler.h"
#include "app/network/RetryHandler.h"
#include "platform/di/Container.h"

namespace Kestrel::Backend {

using NetworkClient::GzipHandler;
using NetworkClient::IMessageHandler;
using NetworkClient::LogHandler;
using NetworkClient::RetryHandler;

void BackendNetworkClientInstaller::BindMessageHandlers(Di::Container& subContainer) {
    subContainer.Bind<LogHandler::Options>()
        .FromInstance(
            std::make_shared<LogHandler::Options>(LogHandler::Options{LogHandler::Detail::FirstLinesOnly}))
        .AsSingle();
    // The log lies inside gzip here, next to the sender. The authenticated chain has the two the
    // other way round, so there the log sees a request before the gzip handler does.
    subContainer.Decorate<IMessageHandler>().With<LogHandler>();
    subContainer.Decorate<IMessageHandler>().With<GzipHandler>();
    subContainer.Decorate<IMessageHandler>().With<RetryHandler>();
    subContainer.Decorate<IMessageHandler>().With<Offline::OfflineMessageHandler>();
    NetworkClientInstaller::BindMessageHandlers(subContainer);
}

void BackendAuthNetworkClientInstaller::BindMessageHandlers(Di::Container& subContainer) {
    subContainer.Decorate<IMessageHandler>().With<GzipHandler>();
    subContainer.Decorate<IMessageHandler>().With<LogHandler>();
    subContainer.Bind<NetworkClient::IOAuthDelegate>().To<OAuthDelegate>().AsSingle();
    // OAuth must stay inside retry: a repeated attempt then passes this handler again and can go
    // out with a renewed token.
    subContainer.Decorate<IMessageHandler>().With<NetworkClient::OAuthMessageHandler>();
    subContainer.Decorate<IMessageHandler>().With<RetryHandler>();
    subContainer.Decorate<IMessageHandler>().With<Offline::OfflineMessageHandler>();
    NetworkClientInstaller::BindMessageHandlers(subContainer);
}

}  // namespace Kestrel::Backend
