/*
 * Collects engine log calls as strings while a LogCapture exists; the destructor hands Debug back
 * the handler it replaced.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace Kestrel::Engine::Testing {

// Takes the engine log for the life of a test.
class LogCapture {
public:
    struct Handler final : ILogHandler {
        std::vector<std::string> lines;
        void LogFormat(LogType type, std::string_view message) override {
            lines.push_back(std::string(ToString(type)) + ": " + std::string(message));
        }
        void LogException(std::exception_ptr exception) override {
            lines.push_back("Exception: " + DescribeException(exception));
        }
    };

    // Members initialise in declaration order, so handler_ must stay declared before previous_:
    // SetHandler is given handler_ and its result is kept for the destructor.
    LogCapture() : handler_(std::make_shared<Handler>()), previous_(Debug::SetHandler(handler_)) {}
    ~LogCapture() { Debug::SetHandler(previous_); }
    const std::vector<std::string>& Lines() const { return handler_->lines; }

private:
    std::shared_ptr<Handler> handler_;
    std::shared_ptr<ILogHandler> previous_;
};

}  // namespace Kestrel::Engine::Testing
