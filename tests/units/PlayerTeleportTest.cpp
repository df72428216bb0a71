/*
 * Exercises how a teleport request on the player turns into a move within the current stage or a
 * transition to another one. Requests, decisions, contacts and results are all components of one
 * world, so a test sets components, runs a system by hand and reads back what it left. One system
 * serves requests, decisions and window closing in the late phase, while the tracking system turns
 * collision contacts into enter and exit frames on the teleport. The fixture registers no cleanup
 * system, so tests remove leftover frames themselves where a later check depends on it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/sender/AnalyticsRespawnRequest.h"
#include "camera/IGameCameraController.h"
#include "combat/health/IsDeadFlag.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/CurrentStageProvider.h"
#include "stages/entries/StagePoint.h"
#include "stages/entries/StagePointFinder.h"
#include "stages/entries/StageRequests.h"
#include "stages/teleports/TeleportComponents.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "ui/WindowManager.h"
#include "units/Unit.h"
#include "units/collision/CollisionComponents.h"
#include "units/components/MovementAgentAspect.h"
#include "units/components/TeleportUnitRequest.h"
#include "units/player/PlayerTeleportSystems.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;
using Stages::EntryPoint;
using Stages::StageEntry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stage changes, moves within a stage and plain messages share one list, so an exact match on it
// also proves that nothing else was logged. Leaving the stage reads "to LOC_2 Point2", staying on
// it reads "in Point1".
class RecordingLogger final : public Testing::QuietGameLogger {
public:
    std::vector<std::string> lines;
    void LogTeleportToStage(std::string_view stage, std::string_view entry) override {
        lines.push_back("to " + std::string(stage) + " " + std::string(entry));
    }
    void LogTeleportInStage(std::string_view entry) override { lines.push_back("in " + std::string(entry)); }
    void LogMessage(std::string_view message) override { lines.push_back(std::string(message)); }
};

// The trigger is kept as its integer value, as in "TeleportConfirmationWindow 4", so renumbering
// that enum changes the expected text.
class RecordingAnalytics final : public Testing::QuietAnalyticEventsSender {
public:
    std::vector<std::string> closes;
    void SendWindowClose(std::string window, Kestrel::Ui::WindowTrigger trigger) override {
        closes.push_back(window + " " + std::to_string(static_cast<int>(trigger)));
    }
};

class TargetCamera final : public Camera::IGameCameraController {
public:
    Kestrel::Engine::Transform* target = nullptr;
    void SetView(Camera::GameCameraView&) override {}
    bool IsZoomOut() const override { return false; }
    float ZoomOutPercent() const override { return 0; }
    void ToggleZoom() override {}
    // Keeps the address, not a copy, so a test can check that the camera follows the player's own
    // transform.
    void SetTarget(Kestrel::Engine::Transform& t) override { target = &t; }
    void ToggleTrack(bool) override {}
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform>, Quest::AnimationParams,
                                    Kestrel::CancellationToken) override {
        return Kestrel::Task<bool>::FromResult(false);
    }
};

class PlayerTeleportTest : public ::testing::Test {
protected:
    PlayerTeleportTest() {
        // With LOC_1 as the current stage, destinations on LOC_1 are moves and those on LOC_2 are
        // transitions.
        stages->SetStage("LOC_1");
        windowManager = std::dynamic_pointer_cast<Kestrel::Ui::WindowManager>(
            GameObject::Create("Windows").AddComponent<Kestrel::Ui::WindowManager>().shared_from_this());
        system = std::make_shared<PlayerTeleportSystem>(camera, nullptr, windowManager, finder, logger,
                                                        analytics, Kestrel::CancellationToken{});
        system->SetWorld(world.get());
        system->OnAwake();
        track.SetWorld(world.get());
        track.OnAwake();
        playerObject = &GameObject::Create("Player");
        player = world->CreateEntity();
        // Together these components make the entity a player unit that both systems accept. It has
        // no IsDeadFlag and so counts as alive; a test that needs a dead player adds the flag.
        world->GetStash<ControlledByPlayer>().Set(player, {});
        world->GetStash<Ecs::Common::UnitAgent>().Set(player, {});
        world->GetStash<MovementComponent>().Set(player, {});
        world->GetStash<Ecs::Common::TransformComponent>().Set(player, {&playerObject->GetTransform()});
        world->GetStash<Ecs::Common::PhysicsComponent>().Set(player, {});
        world->GetStash<CurrentTileComponent>().Set(player, {});
    }
    ~PlayerTeleportTest() override { world->Dispose(); }

    Entity Point(EntryPoint entry, Vector3 position) {
        GameObject& object = GameObject::Create(std::string(Stages::ToString(entry)));
        object.GetTransform().SetPosition(position);
        const Entity point = world->CreateEntity();
        world->GetStash<Stages::StagePoint>().Set(point, {entry, {&object.GetTransform()}});
        return point;
    }
    // Both kinds of teleport lead to the same entry of LOC_2, so a difference in outcome comes
    // from the confirm flag.
    Entity Teleport(bool confirm) {
        const Entity teleport = world->CreateEntity();
        world->GetStash<Stages::TeleportComponent>().Set(teleport, {"TP_1", {"LOC_2", EntryPoint::Point2}});
        world->GetStash<Stages::TeleportView>().Set(teleport, {nullptr, confirm, false});
        return teleport;
    }
    void Request(StageEntry destination, Entity teleport = {}) {
        world->GetStash<Units::TeleportUnitRequest>().Set(player,
                                                          {std::move(destination), nullptr, teleport});
    }
    // Runs one late phase of the teleport system without the tracking system. The first commit
    // covers what the test has just set and the second what the system changed, so two calls stand
    // for two successive frames.
    void Late() {
        world->Commit();
        system->OnUpdate(0.02f);
        world->Commit();
    }
    Vector3 PlayerPosition() const { return playerObject->GetTransform().Position(); }

    // Members are built in this order and destroyed in reverse. The harness must exist before any
    // game object is created, and finder has to come after cobble and stages because its
    // initializer uses both.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<Stages::CurrentStageProvider> stages = std::make_shared<Stages::CurrentStageProvider>();
    std::shared_ptr<Stages::StagePointFinder> finder =
        std::make_shared<Stages::StagePointFinder>(cobble, stages);
    std::shared_ptr<TargetCamera> camera = std::make_shared<TargetCamera>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<PlayerTeleportSystem> system;
    PlayerTeleportTrackSystem track;
    GameObject* playerObject = nullptr;
    Entity player;
};

TEST_F(PlayerTeleportTest, ADestinationOnThisStageMovesThePlayerToItsPointOrTheDefaultOne) {
    const Entity fallback = Point(EntryPoint::Default, {1, 0, 1});
    const Entity point1 = Point(EntryPoint::Point1, {5, 0, 5});
    struct Case {
        StageEntry destination;
        Entity arrival;
        Vector3 position;
        const char* line;
    };
    // The first case spells the stage in lower case and must still count as the current one. The
    // second asks for Point7, which has no point here, so the player lands at (1, 0, 1) and the
    // log names Default, not Point7.
    for (const Case& c : {Case{{"loc_1", EntryPoint::Point1}, point1, {5, 0, 5}, "in Point1"},
                          Case{{"LOC_1", EntryPoint::Point7}, fallback, {1, 0, 1}, "in Default"}}) {
        logger->lines.clear();
        Request(c.destination);
        Late();
        EXPECT_EQ(PlayerPosition(), c.position) << c.line;
        EXPECT_EQ(camera->target, &playerObject->GetTransform());
        // The arrival frame belongs to the point actually used, so for Point7 it is found on the
        // fallback entity.
        EXPECT_EQ(world->GetStash<Stages::TeleportArriveFrame>().Get(c.arrival).unit, player);
        EXPECT_TRUE(world->GetStash<UpdateCurrentTileRequest>().Remove(player));
        EXPECT_FALSE(world->GetStash<Units::TeleportUnitRequest>().Has(player));
        EXPECT_THAT(logger->lines, ElementsAre(c.line));
        EXPECT_FALSE(world->GetStash<Stages::StageTransitionRequest>().Has(player));
        // No system here removes these frames, so one left by the first case would still exist
        // during the second.
        world->GetStash<Stages::TeleportArriveFrame>().RemoveAll();
    }
}

// Both passes make the same move within the stage, and UnitCreatedFrame sets them apart from an
// ordinary teleport. With false there is neither a log line nor an analytics request; with true
// there are both.
TEST_F(PlayerTeleportTest, TheFirstPlacementIsSilentAndARespawnIsLoggedAndReported) {
    Point(EntryPoint::Default, {1, 0, 1});
    for (const bool isRespawn : {false, true}) {
        logger->lines.clear();
        world->GetStash<UnitCreatedFrame>().Set(player, {isRespawn});
        Request({"LOC_1", EntryPoint::Default});
        Late();
        EXPECT_EQ(logger->lines.empty(), !isRespawn);
        EXPECT_EQ(world->GetStash<Analytics::AnalyticsRespawnRequest>().Remove(player), isRespawn);
        EXPECT_EQ(PlayerPosition(), Vector3(1, 0, 1));
    }
}

TEST_F(PlayerTeleportTest, AStageWithoutTheEntryOrADefaultPointReportsOnceAndDropsTheRequest) {
    Kestrel::Testing::LogCapture log;
    Point(EntryPoint::Point3, {3, 0, 3});
    Request({"LOC_1", EntryPoint::Point1});
    Late();
    // The second phase shows that the failure consumed the request: had it stayed on the player,
    // the report would come again and the count would be 2.
    Late();
    int reports = 0;
    for (const auto& entry : log.Entries()) {
        reports +=
            entry.message.find("Не найдена дефолтная спавн точка на стейдже LOC_1") != std::string::npos;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(world->GetStash<Units::TeleportUnitRequest>().Has(player));
    // Point3 exists but is not taken as a substitute, so the player stays at the origin instead of
    // going to (3, 0, 3).
    EXPECT_EQ(PlayerPosition(), Vector3::Zero());
}

TEST_F(PlayerTeleportTest, AnotherStageIsEnteredAtOnceOrAfterTheConfirmationWhichWalkingOutCloses) {
    const Entity direct = Teleport(false);
    Request({"LOC_2", EntryPoint::Point2}, direct);
    Late();
    EXPECT_TRUE(world->GetStash<Stages::TeleportUnitDecision>().Get(player).isAccepted);
    Late();  // the decision is served by the next late phase
    EXPECT_FALSE(world->GetStash<Stages::TeleportUnitDecision>().Has(player));
    ASSERT_TRUE(world->GetStash<Stages::StageTransitionRequest>().Has(player));
    EXPECT_EQ(world->GetStash<Stages::StageTransitionRequest>().Get(player).entry,
              StageEntry("LOC_2", EntryPoint::Point2));
    EXPECT_THAT(logger->lines, ElementsAre("to LOC_2 Point2"));
    EXPECT_TRUE(windowManager->IsEmpty()) << "no window without confirmation";
    // Removed by hand so that the later checks for a missing transition speak about the confirming
    // teleport, not this one.
    world->GetStash<Stages::StageTransitionRequest>().Remove(player);

    logger->lines.clear();
    const Entity asking = Teleport(true);
    Request({"LOC_2", EntryPoint::Point2}, asking);
    Late();
    EXPECT_TRUE(world->GetStash<Stages::TeleportView>().Get(asking).isWindowOpened);
    EXPECT_FALSE(windowManager->IsEmpty()) << "the confirmation window is asked for";
    EXPECT_FALSE(world->GetStash<Stages::StageTransitionRequest>().Has(player));

    // The player walks out before answering: the tracker raises the exit, the window closes.
    world->GetStash<CollisionUpdateFrame>().Set(player, CollisionUpdateFrame::Create());
    world->GetStash<CollisionDataReady>().Set(player, {});
    // The exit list names the teleport the player stopped touching. The tracker puts an exit frame
    // on that teleport, and the next late phase uses it to clear the flag, log the message and
    // report the close.
    world->GetStash<CollisionUpdateFrame>().Get(player).collisionExit->push_back(asking);
    world->Commit();
    track.OnUpdate(0.02f);
    EXPECT_EQ(world->GetStash<Stages::TeleportExitFrame>().Get(asking).unit, player);
    Late();
    EXPECT_FALSE(world->GetStash<Stages::TeleportView>().Get(asking).isWindowOpened);
    EXPECT_THAT(logger->lines, ElementsAre(PlayerTeleportSystem::WindowClosedOnExitMessage));
    EXPECT_THAT(analytics->closes, ElementsAre("TeleportConfirmationWindow 4"));
    EXPECT_FALSE(world->GetStash<Stages::StageTransitionRequest>().Has(player));
    world->GetStash<CollisionUpdateFrame>().Get(player).Dispose();

    // A refused answer only clears the flag.
    world->GetStash<Stages::TeleportView>().Get(asking).isWindowOpened = true;
    // The decision is set directly instead of through the window. Its second field is the answer,
    // here false, so no transition may follow.
    world->GetStash<Stages::TeleportUnitDecision>().Set(
        player, {asking, false, {"LOC_2", EntryPoint::Point2}, nullptr});
    Late();
    EXPECT_FALSE(world->GetStash<Stages::TeleportView>().Get(asking).isWindowOpened);
    EXPECT_FALSE(world->GetStash<Stages::StageTransitionRequest>().Has(player));
}

TEST_F(PlayerTeleportTest, ContactsBecomeEnterFramesOnlyWhileAliveAndExitFramesAlways) {
    const Entity teleport = Teleport(false);
    const Entity other = world->CreateEntity();
    world->GetStash<CollisionUpdateFrame>().Set(player, CollisionUpdateFrame::Create());
    world->GetStash<CollisionDataReady>().Set(player, {});
    auto& frame = world->GetStash<CollisionUpdateFrame>().Get(player);
    // The first contact has no teleport component and must yield no frame, without keeping the
    // second from getting one.
    frame.collisionEnter->assign({other, teleport});
    world->Commit();
    track.OnUpdate(0.02f);
    EXPECT_EQ(world->GetStash<Stages::TeleportEnterFrame>().Get(teleport).unit, player);
    EXPECT_FALSE(world->GetStash<Stages::TeleportEnterFrame>().Has(other));

    // Clearing the old frame means a new one could come from the next update alone. The test
    // leaves the teleport in collisionEnter, so it is the dead flag that has to suppress the enter
    // frame.
    world->GetStash<Stages::TeleportEnterFrame>().RemoveAll();
    world->GetStash<Combat::IsDeadFlag>().Set(player, {});
    frame.collisionExit->assign({teleport});
    world->Commit();
    track.OnUpdate(0.02f);
    EXPECT_FALSE(world->GetStash<Stages::TeleportEnterFrame>().Has(teleport))
        << "a dead player enters nothing";
    EXPECT_TRUE(world->GetStash<Stages::TeleportExitFrame>().Has(teleport));
    frame.Dispose();
}

}  // namespace
}  // namespace Cobbleton::Units
