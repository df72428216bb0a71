#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "analytics/logging/MessageSerializer.h"
#include "core/logging/IClientLogger.h"
#include "core/logging/IExceptionLogEvents.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Debug.h"

namespace Kestrel {

// The first link of the log chain and the engine's log handler while its container lives.
//  - Log(message): "[LOG]", a blank and the message, as one plain entry, down the chain (the
//    console and, once enabled, crash reporting).
//  - Exceptions logged through the engine: down the chain, then ExceptionLogged.
//  - Plain engine messages: dropped. Engine warnings, errors and assertions go to the console only
//    (the handler this one replaced), never to crash reporting, so that failures the code logs and
//    carries on from stay visible.
class ClientLogger final : public IClientLogger,
                           public IExceptionLogEvents,
                           public Engine::ILogHandler,
                           public Di::IDisposable,
                           public std::enable_shared_from_this<ClientLogger> {
public:
    using Dependencies = Di::Inject<std::shared_ptr<MessageSerializer>, std::shared_ptr<Engine::ILogHandler>>;
    using Interfaces = Di::Types<IClientLogger, IExceptionLogEvents, Di::IDisposable>;

    ClientLogger(std::shared_ptr<MessageSerializer> messageSerializer,
                 std::shared_ptr<Engine::ILogHandler> wrapped);

    void Log(std::string_view message) override;
    Event<std::exception_ptr>& ExceptionLogged() override { return exceptionLogged_; }

    void LogFormat(Engine::LogType type, std::string_view message) override;
    void LogException(std::exception_ptr exception) override;

    // Becomes the engine's log handler; the one it replaces is the console for engine warnings.
    void AttachToEngineLog();
    // Gives the engine back the handler it replaced, unless another has replaced this one since.
    void Dispose() override;

    const std::shared_ptr<MessageSerializer>& Serializer() const { return messageSerializer; }

private:
    std::shared_ptr<MessageSerializer> messageSerializer;
    std::shared_ptr<Engine::ILogHandler> wrapped;
    std::shared_ptr<Engine::ILogHandler> console_;
    Event<std::exception_ptr> exceptionLogged_;
    bool attached_ = false;
    // Reused for every line (the game logs from one thread).
    std::string line_;
    bool writing_ = false;
};

}  // namespace Kestrel
