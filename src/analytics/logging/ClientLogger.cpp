/*
 * Tags the game's own log lines and sends them down the wrapped handler. Engine messages that
 * arrive through LogFormat take another path, to the handler saved in console_. AttachToEngineLog
 * swaps this object in and Dispose swaps the old handler back, with attached_ pairing the two.
 */
#include "analytics/logging/ClientLogger.h"

#include <string>
#include <utility>

namespace Kestrel {

ClientLogger::ClientLogger(std::shared_ptr<MessageSerializer> messageSerializer,
                           std::shared_ptr<Engine::ILogHandler> wrapped)
    : messageSerializer(std::move(messageSerializer)),
      wrapped(std::move(wrapped)),
      console_(Engine::Debug::CurrentHandler()) {}

void ClientLogger::Log(std::string_view message) {
    // A line logged from down the chain while this one is on its way gets a buffer of its own.
    if (writing_) {
        std::string line;
        line.append("[LOG] ").append(message);
        wrapped->LogFormat(Engine::LogType::Log, line);
        return;
    }
    writing_ = true;
    struct Done {
        bool& writing;
        ~Done() { writing = false; }
    } done{writing_};
    // The handler gets a view of line_, so line_ must stay unchanged until LogFormat returns.
    line_.assign("[LOG] ").append(message);
    wrapped->LogFormat(Engine::LogType::Log, line_);
}

void ClientLogger::LogFormat(Engine::LogType type, std::string_view message) {
    // Forwarding to console_ when it is this object would call this method again without end.
    if (type == Engine::LogType::Log || console_.get() == this) {
        return;
    }
    console_->LogFormat(type, message);
}

void ClientLogger::LogException(std::exception_ptr exception) {
    wrapped->LogException(exception);
    exceptionLogged_.Raise(exception);
}

void ClientLogger::AttachToEngineLog() {
    if (&Engine::Debug::Handler() == this) {
        return;
    }
    // shared_from_this needs a shared_ptr to own this object already, so this step cannot move
    // into the constructor.
    console_ = Engine::Debug::SetHandler(shared_from_this());
    attached_ = true;
}

void ClientLogger::Dispose() {
    if (!std::exchange(attached_, false)) {
        return;
    }
    if (&Engine::Debug::Handler() == this) {
        Engine::Debug::SetHandler(console_);
    }
}

}  // namespace Kestrel
