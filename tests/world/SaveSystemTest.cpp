#include "world/database/SaveSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "WorldTestSupport.h"
#include "platform/engine/PlatformEvents.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietGameLogger.h"
#include "units/components/MovementAgentAspect.h"
#include "units/components/TeleportUnitRequest.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each service writes what was asked of it into one shared list, so the order shows.
class RecordingStorage final : public Kestrel::IDataStorage {
public:
    explicit RecordingStorage(Events& events) : events(&events) {}
    bool HasChunk(const std::string&) override { return false; }
    void CacheChunk(std::shared_ptr<Kestrel::DataChunk>) override {}
    void SaveChunk(std::shared_ptr<Kestrel::DataChunk>) override {}
    void SaveAll() override {
        if (fail) {
            throw std::runtime_error("disk full");
        }
        events->push_back("storage");
    }
    std::string TakeSnapshotJson(bool, bool) override { return "{}"; }
    std::shared_ptr<Kestrel::Snapshot> TakeSnapshot(bool) override { return nullptr; }
    void ApplySnapshotJson(std::string_view) override {}
    void ApplySnapshot(const Kestrel::Snapshot&) override {}
    void ClearStorage() override {}

    Events* events;
    bool fail = false;

protected:
    std::shared_ptr<Kestrel::DataChunk> LoadChunkCore(const std::string&, ChunkFactory) override {
        return nullptr;
    }
    std::shared_ptr<Kestrel::DataChunk> SafeLoadChunkCore(const std::string&, ChunkFactory, bool&) override {
        return nullptr;
    }
};

class RecordingAnalytics final : public Kestrel::Analytics::IAnalyticsService {
public:
    explicit RecordingAnalytics(Events& events) : events(&events) {}
    Kestrel::Task<> Initialize(std::string, bool) override { return Kestrel::Task<>::CompletedTask(); }
    Kestrel::Task<> SendPermanentProfile(std::string, std::string) override {
        return Kestrel::Task<>::CompletedTask();
    }
    void SendProfileUpdate(std::string, std::string) override {}
    void AllowSendPerformanceInfo(bool) override {}
    void Send(std::shared_ptr<Kestrel::Analytics::AnalyticsEvent>) override {}
    void OnStateCommit() override { events->push_back("analytics"); }
    Events* events;
};

class RecordingSnapshots final : public App::ISnapshotService {
public:
    explicit RecordingSnapshots(Events& events) : events(&events) {}
    void Load() override {}
    void Save() override { events->push_back("snapshot"); }
    Events* events;
};

class RecordingLogger final : public QuietGameLogger {
public:
    explicit RecordingLogger(Events& events) : events(&events) {}
    void LogSave(std::string_view reason) override { events->push_back("log " + std::string(reason)); }
    void LogMessage(std::string_view message) override { events->push_back(std::string(message)); }
    Events* events;
};

class TestQuests final : public Quest::IQuestService {
public:
    void Initialize(const std::shared_ptr<Quest::QuestLocationInitialState>&, const std::string&) override {}
    void Dispose() override {}
    std::shared_ptr<Quest::QuestModel> CurrentQuest() const override { return nullptr; }
    Kestrel::Event<>& OnQuestFinished() override { return finished; }
    Kestrel::Event<>& OnSaveRequested() override { return saveRequested; }
    Kestrel::Event<> finished;
    Kestrel::Event<> saveRequested;
};

const Events OneSave(std::string_view reason) {
    return {"storage", "analytics", "snapshot", "log " + std::string(reason)};
}

class SaveSystemTest : public ::testing::Test {
protected:
    SaveSystemTest() {
        // The player teleport system runs after the save in the same late phase and takes the request.
        auto teleport = std::make_shared<LateStep>(events, "teleport", [](World& world) {
            world.GetStash<Units::TeleportUnitRequest>().RemoveAll();
        });
        group = GroupBuilder(Ecs::SystemGroupIds::Stage).Late(saveSystem).Late(teleport).Build();
        cobble.PushSystems(group);
        RunFrame(*world);
        events.clear();
    }

    void RaiseFocus(bool hasFocus) {
        engine.events.Enqueue(Kestrel::Engine::FocusEvent{hasFocus});
        engine.RunFrame();
    }

    Entity MakePlayer(bool withAgent) {
        const Entity player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Add(player);
        if (withAgent) {
            world->GetStash<Units::MovementAgentComponent>().Add(player);
        }
        return player;
    }

    Kestrel::Testing::EngineHarness engine;
    Events events;
    std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>(events);
    std::shared_ptr<TestQuests> quests = std::make_shared<TestQuests>();
    std::shared_ptr<Ecs::Database::SaveSystem> saveSystem = std::make_shared<Ecs::Database::SaveSystem>(
        storage, std::make_shared<RecordingAnalytics>(events), quests,
        std::make_shared<RecordingLogger>(events), std::make_shared<RecordingSnapshots>(events));
    std::shared_ptr<World> world = MakeWorld();
    Ecs::CobbleWorld cobble{world};
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> group;
};

TEST_F(SaveSystemTest, LosingFocusSavesOnceInOrderAndRegainingItSavesNothing) {
    RaiseFocus(false);
    EXPECT_EQ(events, OneSave("Смена фокуса"));
    events.clear();
    RaiseFocus(true);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(SaveSystemTest, EachQuestEventSavesOnceWithItsOwnReason) {
    quests->saveRequested.Raise();
    EXPECT_EQ(events, OneSave("Запрос сохранения из квеста"));
    events.clear();
    quests->finished.Raise();
    quests->finished.Raise();
    const Events once = OneSave("Выполнение квеста");
    Events twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(events, twice);
}

TEST_F(SaveSystemTest, APlayerTeleportRequestSavesOnceBeforeTheTeleportSystemsRun) {
    const Entity player = MakePlayer(true);
    world->GetStash<Units::TeleportUnitRequest>().Add(player, {"LOC_B", "Default"});
    RunFrame(*world);
    Events expected = OneSave("Телепорт");
    expected.push_back("teleport");
    EXPECT_EQ(events, expected);

    events.clear();
    RunFrame(*world);
    EXPECT_THAT(events, ElementsAre("teleport"));
}

TEST_F(SaveSystemTest, ATeleportRequestOfAUnitThatIsNotThePlayersOwnSavesNothing) {
    const Entity noAgent = MakePlayer(false);
    const Entity notPlayer = world->CreateEntity();
    world->GetStash<Units::MovementAgentComponent>().Add(notPlayer);
    world->GetStash<Units::TeleportUnitRequest>().Add(noAgent);
    world->GetStash<Units::TeleportUnitRequest>().Add(notPlayer);
    RunFrame(*world);
    EXPECT_THAT(events, ElementsAre("teleport"));
}

TEST_F(SaveSystemTest, AFailedSaveIsLoggedWithItsReasonAndTheEventsOtherHandlersStillRun) {
    Kestrel::Testing::LogCapture log;
    storage->fail = true;
    bool laterHandlerRan = false;
    const auto later = quests->finished.Add([&] { laterHandlerRan = true; });
    EXPECT_NO_THROW(quests->finished.Raise());
    EXPECT_TRUE(laterHandlerRan);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Выполнение квеста"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "disk full"));
    EXPECT_NO_THROW(RaiseFocus(false));
    EXPECT_THAT(events, IsEmpty());
    quests->finished.Remove(later);
}

TEST_F(SaveSystemTest, AfterTheGroupIsRemovedNothingSaves) {
    cobble.RemoveSystems(group);
    RunFrame(*world);
    events.clear();
    RaiseFocus(false);
    quests->finished.Raise();
    quests->saveRequested.Raise();
    EXPECT_THAT(events, IsEmpty());
    EXPECT_TRUE(quests->finished.Empty());
    EXPECT_TRUE(quests->saveRequested.Empty());
}

}  // namespace
}  // namespace Cobbleton::Testing
