/*
 * Checks what makes the save system save, and in which order the steps of one save happen. The
 * fake services all append to one shared event list, so comparing that list shows the order, the
 * number of saves and the reason logged for each. Saves are triggered along three paths: an engine
 * focus event, the quest service's events, and a teleport request that the system finds during the
 * world's late phase. The fixture runs one frame first, so that each test starts with the group in
 * place and an empty list.
 */
#include "world/database/SaveSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "WorldTestSupport.h"
#include "platform/engine/PlatformEvents.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietGameLogger.h"
#include "support/RecordingServices.h"
#include "units/components/MovementAgentAspect.h"
#include "units/components/TeleportUnitRequest.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Appends its step to the caller's list through a plain pointer, so the list must outlive this
// object.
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

// The full trace of one successful save. Comparing with it for equality also rejects a missing,
// repeated or reordered step.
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
        // The order of the two Late calls matters: the save step must see the teleport request
        // before the next step clears it.
        group = GroupBuilder(Ecs::SystemGroupIds::Stage).Late(saveSystem).Late(teleport).Build();
        cobble.PushSystems(group);
        RunFrame(*world);
        // The first frame has already recorded a "teleport" entry, which would otherwise show up
        // in every test's expectations.
        events.clear();
    }

    // The event is only queued by Enqueue; the engine frame delivers it. The world gets no frame
    // here, so no "teleport" entry mixes into the list.
    void RaiseFocus(bool hasFocus) {
        engine.events.Enqueue(Kestrel::Engine::FocusEvent{hasFocus});
        engine.RunFrame();
    }

    // Without the agent components the entity carries only the player marker, which is the
    // half-matching case a teleport request must not save for.
    Entity MakePlayer(bool withAgent) {
        const Entity player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Add(player);
        if (withAgent) {
            AddAgent(player);
        }
        return player;
    }

    void AddAgent(Entity unit) {
        world->GetStash<Ecs::Common::UnitAgent>().Add(unit);
        world->GetStash<Units::MovementComponent>().Add(unit);
        world->GetStash<Ecs::Common::TransformComponent>().Add(unit);
        world->GetStash<Ecs::Common::PhysicsComponent>().Add(unit);
        world->GetStash<Units::CurrentTileComponent>().Add(unit);
    }

    Kestrel::Testing::EngineHarness engine;
    // Members are built in declaration order: the services below take this list by reference and
    // the save system takes the services, so the list has to come first. It is also destroyed
    // after them.
    Events events;
    std::shared_ptr<Testing::RecordingStorage> storage = std::make_shared<Testing::RecordingStorage>(events);
    std::shared_ptr<Testing::QuietQuestService> quests = std::make_shared<Testing::QuietQuestService>();
    std::shared_ptr<Ecs::Database::SaveSystem> saveSystem = std::make_shared<Ecs::Database::SaveSystem>(
        storage, std::make_shared<Testing::RecordingAnalyticsService>(events), quests,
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
    // Raised twice with no frame between: the two saves must not be merged, so two full traces are
    // expected one after the other.
    quests->questFinished.Raise();
    quests->questFinished.Raise();
    const Events once = OneSave("Выполнение квеста");
    Events twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(events, twice);
}

TEST_F(SaveSystemTest, APlayerTeleportRequestSavesOnceBeforeTheTeleportSystemsRun) {
    const Entity player = MakePlayer(true);
    world->GetStash<Units::TeleportUnitRequest>().Add(player, {Stages::StageEntry("LOC_B", Stages::EntryPoint::Default)});
    RunFrame(*world);
    Events expected = OneSave("Телепорт");
    expected.push_back("teleport");
    EXPECT_EQ(events, expected);

    events.clear();
    // The teleport step removed the request in the frame before, so this frame records that step
    // alone and no second save.
    RunFrame(*world);
    EXPECT_THAT(events, ElementsAre("teleport"));
}

TEST_F(SaveSystemTest, ATeleportRequestOfAUnitThatIsNotThePlayersOwnSavesNothing) {
    // Each unit lacks one half of the match: the first has the marker but no agent components, the
    // second the reverse. One request for each shows that both halves are needed.
    const Entity noAgent = MakePlayer(false);
    const Entity notPlayer = world->CreateEntity();
    AddAgent(notPlayer);
    world->GetStash<Units::TeleportUnitRequest>().Add(noAgent);
    world->GetStash<Units::TeleportUnitRequest>().Add(notPlayer);
    RunFrame(*world);
    EXPECT_THAT(events, ElementsAre("teleport"));
}

TEST_F(SaveSystemTest, AFailedSaveIsLoggedWithItsReasonAndTheEventsOtherHandlersStillRun) {
    Kestrel::Testing::LogCapture log;
    storage->fail = true;
    bool laterHandlerRan = false;
    // The save system subscribed during the fixture's first frame, so this handler comes after it
    // and would be missed if the failure left the save handler as an exception.
    const auto later = quests->questFinished.Add([&] { laterHandlerRan = true; });
    EXPECT_NO_THROW(quests->questFinished.Raise());
    EXPECT_TRUE(laterHandlerRan);
    // The storage step fails first, so analytics, snapshot and the save log must not run for a
    // save that did not happen.
    EXPECT_THAT(events, IsEmpty());
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "Выполнение квеста"));
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Error, "disk full"));
    EXPECT_NO_THROW(RaiseFocus(false));
    EXPECT_THAT(events, IsEmpty());
    // The handler captures a local by reference, while the event belongs to the fixture and lives
    // on after this body.
    quests->questFinished.Remove(later);
}

TEST_F(SaveSystemTest, AfterTheGroupIsRemovedNothingSaves) {
    cobble.RemoveSystems(group);
    RunFrame(*world);
    // Drops whatever the frame after the removal recorded, so that only the raises below can fill
    // the list.
    events.clear();
    RaiseFocus(false);
    quests->questFinished.Raise();
    quests->saveRequested.Raise();
    EXPECT_THAT(events, IsEmpty());
    // An empty event proves that the system unsubscribed, and does not merely ignore the calls.
    EXPECT_TRUE(quests->questFinished.Empty());
    EXPECT_TRUE(quests->saveRequested.Empty());
}

}  // namespace
}  // namespace Cobbleton::Testing
