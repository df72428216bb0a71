#pragma once

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/addressables/AddressableDownloadStatistic.h"
#include "core/addressables/IAddressableLogger.h"
#include "core/addressables/IDownloadReport.h"
#include "core/logging/IClientLogger.h"
#include "platform/async/Task.h"
#include "platform/engine/Debug.h"
#include "support/FrameHarness.h"

namespace Kestrel::AddressableAssets::Testing {

// Captures the engine log while it lives.
class LogRecorder final : public Engine::ILogHandler {
public:
    struct Entry {
        Engine::LogType type;
        std::string message;
    };

    static std::shared_ptr<LogRecorder> Install() {
        auto recorder = std::make_shared<LogRecorder>();
        recorder->previous_ = Engine::Debug::SetHandler(recorder);
        return recorder;
    }
    ~LogRecorder() override = default;
    void Uninstall() { Engine::Debug::SetHandler(previous_); }

    void LogFormat(Engine::LogType type, std::string_view message) override {
        entries.push_back(Entry{type, std::string(message)});
    }
    void LogException(std::exception_ptr exception) override {
        entries.push_back(Entry{Engine::LogType::Exception, Engine::DescribeException(exception)});
    }
    std::vector<std::string> Of(Engine::LogType type) const {
        std::vector<std::string> found;
        for (const auto& entry : entries) {
            if (entry.type == type) {
                found.push_back(entry.message);
            }
        }
        return found;
    }

    std::vector<Entry> entries;

private:
    std::shared_ptr<Engine::ILogHandler> previous_;
};

// Installs a LogRecorder for a test's lifetime.
struct ScopedLog {
    ScopedLog() : recorder(LogRecorder::Install()) {}
    ~ScopedLog() { recorder->Uninstall(); }
    LogRecorder* operator->() const { return recorder.get(); }
    std::shared_ptr<LogRecorder> recorder;
};

// Every line, with the scaled time at which it was written.
class RecordingClientLogger final : public IClientLogger {
public:
    void Log(std::string_view message) override {
        lines.emplace_back(message);
        const auto* loop = Engine::FrameLoop::TryCurrent();
        times.push_back(loop ? loop->Time().TimeSinceStartup() : 0);
    }
    std::vector<std::string> lines;
    std::vector<double> times;
};

// Every statistic it receives: the message and the record's JSON at that moment.
class RecordingAddressableLogger final : public Logging::IAddressableLogger {
public:
    struct Entry {
        std::string message;
        std::string json;
        std::int64_t frame;
    };
    void LogDownloadStatistic(std::string_view message,
                              const Logging::AddressableDownloadStatistic& statistic) override {
        const auto* loop = Engine::FrameLoop::TryCurrent();
        entries.push_back(
            Entry{std::string(message), statistic.ToJson(), loop ? loop->Time().FrameCount() : -1});
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& entry : entries) {
            messages.push_back(entry.message);
        }
        return messages;
    }
    std::vector<Entry> entries;
};

// Keeps the handles it was shown and the completed fraction each had when it completed.
class RecordingDownloadReport final : public IDownloadReport {
public:
    void Report(Content::AsyncOperationHandle<void> handle, CancellationToken /*token*/) override {
        handles.push_back(handle);
        handle.OnCompleted([this](Content::AsyncOperationHandle<void> done) {
            completedPercents.push_back(done.PercentComplete());
        });
    }
    std::vector<Content::AsyncOperationHandle<void>> handles;
    std::vector<float> completedPercents;
};

// Runs frames until the task ends; false when it did not within `maxFrames`.
template <class T>
bool RunUntilDone(Kestrel::Testing::FrameHarness& harness, const Task<T>& task, int maxFrames = 1000) {
    for (int i = 0; i < maxFrames && task.Status() == TaskStatus::Pending; ++i) {
        harness.RunFrame();
    }
    return task.Status() != TaskStatus::Pending;
}

// The failure a finished task ended with, as E; null when it is not one.
template <class E, class T>
const E* FailureAs(const Task<T>& task) {
    const std::exception_ptr failure = task.Exception();
    if (!failure) {
        return nullptr;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const E& matched) {
        return &matched;
    } catch (...) {
        return nullptr;
    }
}

}  // namespace Kestrel::AddressableAssets::Testing
