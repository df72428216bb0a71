/*
 * Gives the async tests ways to see when something ran and what failed. Now turns the state of the
 * frame loop into a Stamp that can be compared and printed. ReportedFailures and LogCapture put
 * their own handler in place while they live and restore the previous one at the end, so nested
 * ones must end in reverse order.
 */
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/UnobservedFailureReport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Testing {

// The enum value is the index, so the names must stay in the order of FramePoint.
inline const char* PointName(Engine::FramePoint point) {
    static const char* const names[] = {"EarlyUpdate",   "FixedUpdate",    "PreUpdate",         "Update",
                                        "PreLateUpdate", "PostLateUpdate", "LastPostLateUpdate"};
    return names[static_cast<int>(point)];
}

// Where a frame was when something happened: its number and the point being served, if any.
struct Stamp {
    std::int64_t frame = 0;
    std::optional<Engine::FramePoint> point;
    friend bool operator==(const Stamp&, const Stamp&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Stamp& stamp) {
        return out << "frame " << stamp.frame << " at "
                   << (stamp.point ? PointName(*stamp.point) : "no point");
    }
};

// Asks the loop about every point in turn. Outside of them all the point stays empty; if several
// were being served, the last one would win.
inline Stamp Now(const Engine::FrameLoop& loop) {
    Stamp stamp{loop.Time().FrameCount(), std::nullopt};
    for (int i = 0; i < static_cast<int>(Engine::FramePointCount); ++i) {
        if (loop.IsServing(static_cast<Engine::FramePoint>(i))) {
            stamp.point = static_cast<Engine::FramePoint>(i);
        }
    }
    return stamp;
}

// Collects what goes to the unobserved-failure report while it lives.
class ReportedFailures {
public:
    // The handler writes to messages through this. That member is declared before previous_, so it
    // is already built when the handler goes in.
    ReportedFailures()
        : previous_(UnobservedFailureReport::SetHandler([this](std::exception_ptr failure) {
              messages.push_back(Engine::DescribeException(std::move(failure)));
          })) {}
    ~ReportedFailures() { UnobservedFailureReport::SetHandler(std::move(previous_)); }

    std::vector<std::string> messages;

private:
    UnobservedFailureReport::Handler previous_;
};

// Collects the engine log while it lives.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<Sink>()), previous_(Engine::Debug::SetHandler(sink_)) {}
    ~LogCapture() { Engine::Debug::SetHandler(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return sink_->lines; }

private:
    struct Sink final : Engine::ILogHandler {
        // The log type is dropped, so lines of different severity look alike here.
        void LogFormat(Engine::LogType, std::string_view message) override { lines.emplace_back(message); }
        void LogException(std::exception_ptr exception) override {
            lines.push_back(Engine::DescribeException(std::move(exception)));
        }
        std::vector<std::string> lines;
    };

    std::shared_ptr<Sink> sink_;
    std::shared_ptr<Engine::ILogHandler> previous_;
};

// The exception a finished task ended with, caught as E (null when it is not an E).
template <class E, class T>
const E* FailureAs(const Task<T>& task, std::exception_ptr& keep) {
    keep = task.Exception();
    if (!keep) {
        return nullptr;
    }
    try {
        std::rethrow_exception(keep);
    } catch (const E& e) {
        return &e;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace Kestrel::Testing
