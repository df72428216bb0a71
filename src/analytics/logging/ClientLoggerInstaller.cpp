/*
 * Holds the container bindings behind the installer template, from the serializer and the handler
 * to the logger itself, which attaches to the engine once built.
 */
#include "analytics/logging/ClientLoggerInstaller.h"

namespace Kestrel::Detail {

void BindMessageSerializer(Di::Container& c, Json::JsonSettings serializer) {
    c.Bind<MessageSerializer>().FromInstance(std::make_shared<MessageSerializer>(serializer)).AsSingle();
}

void BindCurrentHandlerForClientLogger(Di::Container& c) {
    // Limited to ClientLogger, so other classes that ask for an ILogHandler do not get this
    // binding.
    c.Bind<Engine::ILogHandler>()
        .FromMethod([] { return Engine::Debug::CurrentHandler(); })
        .AsCached()
        .WhenInjectedInto<ClientLogger>();
}

void BindClientLogger(Di::Container& c) {
    c.BindInterfacesTo<ClientLogger>().AsSingle().NonLazy().OnInstantiated(
        [](const std::shared_ptr<ClientLogger>& logger) { logger->AttachToEngineLog(); });
}

}  // namespace Kestrel::Detail
