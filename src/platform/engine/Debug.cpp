/*
 * Sends each log call to one process-wide handler, which is looked up again on every call, so a
 * replacement takes effect from the next entry. Exceptions travel as exception_ptr and become text
 * only in the handler that writes them.
 */
#include "platform/engine/Debug.h"

#include "platform/base/TypeName.h"

#include <cstdio>
#include <string>
#include <typeinfo>

namespace Kestrel::Engine {

namespace {

std::shared_ptr<ILogHandler>& HandlerSlot() {
    // Made on first use, so logging during static initialisation already finds a handler.
    static std::shared_ptr<ILogHandler> handler = Debug::DefaultHandler();
    return handler;
}

}  // namespace

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enumerators.
    return "Log";
}

std::string DescribeException(std::exception_ptr exception) {
    if (!exception) {
        return "(no exception)";
    }
    // Rethrowing is how the held object's type and message are reached.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void StderrLogHandler::LogFormat(LogType type, std::string_view message) {
    if (type == LogType::Log) {
        // The length is passed because a string_view need not end in a null character.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    } else {
        const auto prefix = ToString(type);
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(prefix.size()), prefix.data(),
                     static_cast<int>(message.size()), message.data());
    }
}

void StderrLogHandler::LogException(std::exception_ptr exception) {
    const std::string text = DescribeException(exception);
    std::fprintf(stderr, "Exception: %s\n", text.c_str());
}

void Debug::Log(std::string_view message) {
    Handler().LogFormat(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Handler().LogFormat(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Handler().LogFormat(LogType::Error, message);
}
void Debug::LogAssertion(std::string_view message) {
    Handler().LogFormat(LogType::Assert, message);
}
void Debug::LogException(std::exception_ptr exception) {
    Handler().LogException(std::move(exception));
}
// The handler receives a runtime_error whose text starts with the original type's name, since
// copying through the base reference would lose the derived type.
void Debug::LogException(const std::exception& exception) {
    Handler().LogException(
        std::make_exception_ptr(std::runtime_error(TypeName(typeid(exception)) + ": " + exception.what())));
}

// The reference lasts only while something owns the handler; after SetHandler the slot no longer
// does.
ILogHandler& Debug::Handler() {
    return *HandlerSlot();
}

std::shared_ptr<ILogHandler> Debug::CurrentHandler() {
    return HandlerSlot();
}

std::shared_ptr<ILogHandler> Debug::SetHandler(std::shared_ptr<ILogHandler> handler) {
    // This copy keeps the old handler alive once the slot is overwritten.
    auto previous = HandlerSlot();
    HandlerSlot() = handler ? std::move(handler) : DefaultHandler();
    return previous;
}

std::shared_ptr<ILogHandler> Debug::DefaultHandler() {
    static auto handler = std::make_shared<StderrLogHandler>();
    return handler;
}

}  // namespace Kestrel::Engine
