/*
 * Drives the turret camera's tracking and transition systems frame by frame and reads the result
 * off a virtual camera: whether it is on, and where its framing stands on the screen. SetUp seats
 * a player-controlled operator at a turret without a camera; a test adds one with AddCamera, turns
 * the turret with Face and announces entering or leaving with Mark. After setup, time passes in
 * frames of 0.1 s, and Mark spends one of them itself, so the expected values are counts of such
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/turrets/TurretFlags.h"
#include "combat/turrets/TurretOperator.h"
#include "combat/turrets/TurretSeat.h"
#include "combat/turrets/seat/TurretCameraSystems.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Testing {
namespace {

using namespace Combat;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Quaternion;
using Kestrel::Engine::Vector2;

// The two camera systems over a player and one turret whose camera waits `delay` and moves the
// framing at `velocity` screen units a second along a straight curve.
class TurretCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        GroupBuilder builder(Ecs::SystemGroupIds::Stage);
        builder.Late(std::make_shared<TurretCameraTrackingSystem>()).Late(std::make_shared<TurretCameraTransitionSystem>());
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        cobble->PushSystems(builder.Build());
        RunFrame(*world, 0);
        turretObject = &GameObject::Create("Turret");
        turret = world->CreateEntity();
        world->GetStash<Ecs::Common::TransformComponent>().Set(turret, {&turretObject->GetTransform()});
        unit = world->CreateEntity();
        world->GetStash<TurretOperator>().Set(unit, TurretOperator{turret});
        world->GetStash<Units::ControlledByPlayer>().Set(unit, {});
    }
    void TearDown() override { world->Dispose(); }

    // The camera starts switched off, so that Enabled() shows when the systems switch it on. The
    // straight curve keeps the framing proportional to time: at velocity 1, the 0.3 from the
    // default point to the bottom one takes 0.3 s.
    void AddCamera(float delay, float velocity) {
        auto& object = GameObject::Create("TurretCamera");
        camera = &object.AddComponent<Kestrel::VCam::VirtualCamera>();
        camera->SetBody(Kestrel::VCam::FramingTransposer{});
        camera->SetEnabled(false);
        TurretCameraSettings settings;
        settings.delay = delay;
        settings.velocity = velocity;
        settings.moveCurve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        settings.defaultPosition = {0.5f, 0.5f};
        settings.leftPos = {0.3f, 0.5f};
        settings.rightPos = {0.7f, 0.5f};
        settings.topPos = {0.5f, 0.3f};
        settings.bottomPos = {0.5f, 0.8f};
        world->GetStash<TurretCamera>().Set(turret, TurretCamera{&object, settings});
    }
    template <class Frame>
    void Mark() {
        // The mark is taken away by hand after a single frame, because no cleanup step is
        // registered in SetUp; left in place, it would announce the same jump again in the next
        // frame.
        world->GetStash<Frame>().Set(unit, {});
        RunFrame(*world, 0.1f);
        world->GetStash<Frame>().Remove(unit);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame(*world, 0.1f);
        }
    }
    Vector2 Framing() { return {camera->Body()->screenX, camera->Body()->screenY}; }
    void Face(float degrees) { turretObject->GetTransform().SetRotation(Quaternion::Euler(0, degrees, 0)); }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    Entity turret, unit;
    GameObject* turretObject = nullptr;
    Kestrel::VCam::VirtualCamera* camera = nullptr;
};

TEST_F(TurretCameraTest, WithoutACameraNothingIsAdded) {
    Mark<StartGetIntoTurretFrame>();
    Frames(5);
    EXPECT_FALSE(world->GetStash<StartCameraTransition>().Has(turret));
    EXPECT_FALSE(world->GetStash<CameraTransition>().Has(turret));
}

TEST_F(TurretCameraTest, AJumpOutBeforeTheDelayLeavesTheCameraOff) {
    // Mark and two frames cover 0.3 s at most, short of the 0.5 s delay. The five frames after the
    // jump out run past it, which would expose a delay that was still counting.
    AddCamera(0.5f, 1);
    Mark<StartGetIntoTurretFrame>();
    Frames(2);
    Mark<StartGetOutFromTurretFrame>();
    Frames(5);
    EXPECT_FALSE(camera->Enabled());
    EXPECT_FALSE(world->GetStash<CameraTransition>().Has(turret));
}

TEST_F(TurretCameraTest, TheCameraComesOnAtTheDefaultFramingAndMakesOneMoveThatStops) {
    AddCamera(0.25f, 1);
    Face(0);  // +z: bottom
    Mark<StartGetIntoTurretFrame>();
    Frames(1);
    EXPECT_FALSE(camera->Enabled()) << "0.25 s of delay";
    // The mark's own frame does not count towards the delay: the three frames after it make 0.3 s,
    // more than 0.25. Had it counted, the camera would have come on a frame sooner and y would
    // read 0.7 below instead of 0.6.
    Frames(2);
    ASSERT_TRUE(camera->Enabled());
    // On in this frame: from the default framing, already 0.1 s along a 0.3 s move.
    EXPECT_NEAR(Framing().y, 0.5f + 0.3f / 3, 1e-4);
    Frames(5);
    EXPECT_NEAR(Framing().y, 0.8f, 1e-4);
    const auto& move = world->GetStash<CameraTransition>().Get(turret);
    EXPECT_GE(move.Progress(), 1);
    Frames(3);
    EXPECT_NEAR(Framing().y, 0.8f, 1e-4) << "the framing stays";
    Mark<StartGetOutFromTurretFrame>();
    EXPECT_FALSE(camera->Enabled());
}

TEST_F(TurretCameraTest, TheDirectionPicksTheFraming) {
    struct Case {
        float yaw;
        Vector2 framing;
    };
    // +z comes first, so 45 degrees between +z and +x is bottom; within 30 degrees of -z is top.
    const std::vector<Case> cases = {{45, {0.5f, 0.8f}}, {90, {0.3f, 0.5f}}, {-90, {0.7f, 0.5f}},
                                     {180 - 25, {0.5f, 0.3f}}, {180 + 25, {0.5f, 0.3f}}};
    // The longest move between these points, 0.4 from left to right, takes 0.004 s at this speed,
    // so three frames are ample for a pass to settle.
    AddCamera(0, 100);
    Mark<StartGetIntoTurretFrame>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        Face(c.yaw);
        Frames(3);
        EXPECT_NEAR(Framing().x, c.framing.x, 1e-4);
        EXPECT_NEAR(Framing().y, c.framing.y, 1e-4);
    }
}

TEST_F(TurretCameraTest, ASpeedThatIsNotAPositiveNumberPutsTheFramingInPlaceAtOnce) {
    for (const float velocity : {0.0f, -1.0f, NAN}) {
        SCOPED_TRACE(velocity);
        // The fixture is rebuilt by hand so that a pass does not inherit the framing reached by
        // the one before; the TearDown that gtest calls then disposes the last world.
        TearDown();
        SetUp();
        AddCamera(0, velocity);
        Face(90);
        Mark<StartGetIntoTurretFrame>();
        Frames(1);
        EXPECT_FALSE(std::isnan(Framing().x));
        EXPECT_NEAR(Framing().x, 0.3f, 1e-4);
    }
}

}  // namespace
}  // namespace Cobbleton::Testing
