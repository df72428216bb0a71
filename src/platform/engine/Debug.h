#pragma once

#include <exception>
#include <memory>
#include <string_view>

namespace Kestrel::Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

std::string_view ToString(LogType type);

// The engine's log sink. The game replaces it with its client logger; the default writes each
// entry as one line to standard error.
class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    virtual void LogFormat(LogType type, std::string_view message) = 0;
    virtual void LogException(std::exception_ptr exception) = 0;
};

class StderrLogHandler final : public ILogHandler {
public:
    void LogFormat(LogType type, std::string_view message) override;
    void LogException(std::exception_ptr exception) override;
};

// Text of an exception held in an exception_ptr: its type and message.
std::string DescribeException(std::exception_ptr exception);

// The engine's process-wide log, as game code reaches it.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view message);
    static void LogException(std::exception_ptr exception);
    static void LogException(const std::exception& exception);

    static ILogHandler& Handler();
    // The current handler, for a wrapper that passes entries on to it.
    static std::shared_ptr<ILogHandler> CurrentHandler();
    // The previous handler is returned so that a wrapper can pass entries on to it.
    // An empty pointer restores the default handler.
    static std::shared_ptr<ILogHandler> SetHandler(std::shared_ptr<ILogHandler> handler);
    static std::shared_ptr<ILogHandler> DefaultHandler();
};

}  // namespace Kestrel::Engine
