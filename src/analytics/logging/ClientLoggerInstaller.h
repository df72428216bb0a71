#pragma once

#include <memory>
#include <type_traits>

#include "analytics/logging/ClientLogger.h"
#include "analytics/logging/MessageSerializer.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/engine/Debug.h"
#include "platform/json/JsonSettings.h"

namespace Kestrel {

namespace Detail {
void BindMessageSerializer(Di::Container& c, Json::JsonSettings serializer);
void BindCurrentHandlerForClientLogger(Di::Container& c);
void BindClientLogger(Di::Container& c);
}  // namespace Detail

// Binds the client logger over the handler THandler (bound here unless it is bound already), and
// makes it the engine's log handler as soon as the container starts. ClientLoggerInstaller<>
// binds it over the engine's current handler instead.
template <class THandler = void>
class ClientLoggerInstaller final : public Di::Installer {
public:
    explicit ClientLoggerInstaller(Json::JsonSettings serializer = Json::DefaultSettings)
        : serializer_(serializer) {}

    void InstallBindings(Di::Container& c) override {
        Detail::BindMessageSerializer(c, serializer_);
        if constexpr (std::is_void_v<THandler>) {
            Detail::BindCurrentHandlerForClientLogger(c);
        } else {
            c.Bind<THandler>().AsCached().IfNotBound();
            c.Bind<Engine::ILogHandler>()
                .template To<THandler>()
                .FromResolve()
                .template WhenInjectedInto<ClientLogger>();
        }
        Detail::BindClientLogger(c);
    }

private:
    Json::JsonSettings serializer_;
};

}  // namespace Kestrel
