#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/api/IAnalyticsService.h"
#include "core/storage/IDataStorage.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "quests/InertQuests.h"

namespace Cobbleton::Testing {

// Doubles of the services a save or an error flow goes through; each writes what was asked of it
// into one shared list, so the order of the steps shows.

class RecordingStorage final : public Kestrel::IDataStorage {
public:
    explicit RecordingStorage(std::vector<std::string>& steps) : steps(&steps) {}
    bool HasChunk(const std::string&) override { return false; }
    void CacheChunk(std::shared_ptr<Kestrel::DataChunk>) override {}
    void SaveChunk(std::shared_ptr<Kestrel::DataChunk>) override {}
    void SaveAll() override {
        if (fail) {
            throw std::runtime_error("disk full");
        }
        steps->push_back("storage");
    }
    std::string TakeSnapshotJson(bool, bool) override { return "{}"; }
    std::shared_ptr<Kestrel::Snapshot> TakeSnapshot(bool) override { return nullptr; }
    void ApplySnapshotJson(std::string_view) override {}
    void ApplySnapshot(const Kestrel::Snapshot&) override {}
    void ClearStorage() override {}

    std::vector<std::string>* steps;
    // SaveAll throws, as a full disk would.
    bool fail = false;

protected:
    std::shared_ptr<Kestrel::DataChunk> LoadChunkCore(const std::string&, ChunkFactory) override {
        return nullptr;
    }
    std::shared_ptr<Kestrel::DataChunk> SafeLoadChunkCore(const std::string&, ChunkFactory, bool&) override {
        return nullptr;
    }
};

// Writes "analytics" at each state commit.
class RecordingAnalyticsService final : public Kestrel::Analytics::IAnalyticsService {
public:
    explicit RecordingAnalyticsService(std::vector<std::string>& steps) : steps(&steps) {}
    Kestrel::Task<> Initialize(std::string, bool) override { return Kestrel::Task<>::CompletedTask(); }
    Kestrel::Task<> SendPermanentProfile(std::string, std::string) override {
        return Kestrel::Task<>::CompletedTask();
    }
    void SendProfileUpdate(std::string, std::string) override {}
    void AllowSendPerformanceInfo(bool) override {}
    void Send(std::shared_ptr<Kestrel::Analytics::AnalyticsEvent>) override {}
    void OnStateCommit() override { steps->push_back("analytics"); }

    std::vector<std::string>* steps;
};

// No quest chain; tests raise its two events by hand.
class QuietQuestService : public Quest::InertQuestService {
public:
    void RequestHint() override {
        ++hintRequests;
        InertQuestService::RequestHint();
    }

    int hintRequests = 0;
};

}  // namespace Cobbleton::Testing
