/*
 * Lets a test read back what the code under test logged. The constructor installs a handler that
 * stores entries, the query methods search them, and the destructor puts the former handler back.
 */
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"

namespace Kestrel::Testing {

// Replaces the engine log handler for the life of the object and keeps every entry.
class LogCapture {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
    };

    // Nested captures must end in reverse order, since each restores the handler it found.
    LogCapture() : handler_(std::make_shared<Handler>()) { previous_ = Engine::Debug::SetHandler(handler_); }
    ~LogCapture() { Engine::Debug::SetHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return handler_->entries; }
    // The type must match exactly, while the text may be any part of the message.
    bool Contains(Engine::LogType type, std::string_view part) const {
        for (const auto& entry : handler_->entries) {
            if (entry.type == type && entry.message.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void Clear() { handler_->entries.clear(); }

private:
    struct Handler final : Engine::ILogHandler {
        std::vector<Entry> entries;
        void LogFormat(Engine::LogType type, std::string_view message) override {
            entries.push_back(Entry{type, std::string(message)});
        }
        void LogException(std::exception_ptr exception) override {
            // Exceptions are stored under their own type, so a search for Error does not find
            // them.
            entries.push_back(Entry{Engine::LogType::Exception, Engine::DescribeException(exception)});
        }
    };

    std::shared_ptr<Handler> handler_;
    std::shared_ptr<Engine::ILogHandler> previous_;
};

}  // namespace Kestrel::Testing
