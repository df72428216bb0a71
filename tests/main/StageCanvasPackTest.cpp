/*
 * Boots the bundled pack from scene 0 to its first ready stage and checks that the player's unit
 * has a canvas under the stage's entity canvas, placed where the camera projects the unit's canvas
 * point. The fixture builds the engine, web, content and scene services itself and registers the
 * component types before the test loads a scene. The test then runs frames explicitly and reads
 * the outcome from the ECS world that the boot container resolves.
 */
#include <memory>

#include <gtest/gtest.h>

#include "analytics/logging/LoggingComponents.h"
#include "app/demo/InputDemo.h"
#include "app/errors/ErrorComponents.h"
#include "app/startup/BootInstallers.h"
#include "camera/CameraInterfaces.h"
#include "core/lifecycle/LifecycleComponents.h"
#include "core/storage/DataStorageMonoInstaller.h"
#include "main/PackBoot.h"
#include "main/Player.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/content/ContentStringTableProvider.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/injection/Context.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/TweenManager.h"
#include "platform/web/FakeWebTransport.h"
#include "support/EngineHarness.h"
#include "ui/UIInstallers.h"
#include "ui/canvas/EntityCanvas.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/player/PlayerComponents.h"
#include "world/ICobbleWorld.h"

namespace Kestrel {
namespace {

using namespace Engine;

// The bundled pack as the player runs it, up to the first stage with the player's unit in it.
struct StageCanvasPackTest : ::testing::Test {
    // The members below are already built when this body runs, so engine, content and data can be
    // used. Registration belongs here because the test's first step is to load scene 0.
    StageCanvasPackTest() {
        Cobbleton::App::RegisterStartupComponents();
        RegisterStorageComponents();
        RegisterContextComponents();
        RegisterLifecycleComponents();
        RegisterLoggingComponents();
        RegisterPlatformServicesComponents();
        Ui::RegisterUiComponents();
        Cobbleton::App::RegisterErrorComponents();
        Cobbleton::App::Demo::RegisterInputDemoComponents();
        Cobbleton::Player::RegisterComponents();
        Cobbleton::Player::SetBootEditorData(engine.runtime, COBBLETON_ASSETS_DIR);
        RegisterEngineAssetProviders(content->Providers());
        engine.runtime.GetLocalization().SetTableProvider(
            std::make_shared<ContentStringTableProvider>(content));
        // Writes into the folder that engine received as its data path, ahead of the scene load in
        // the test.
        Cobbleton::Testing::WriteAnEarlierRun(data);
    }
    // Runs before the members are destroyed, so the boot world is disposed of while engine, runner
    // and the service scope still exist.
    ~StageCanvasPackTest() override { Cobbleton::Testing::DisposeTheBootWorld(engine, runner); }

    std::shared_ptr<Di::Container> BootContainer() {
        return runner.ContainerOf(engine.runtime.GetSceneManager().GetSceneAt(0));
    }

    // Members are built top to bottom and destroyed in reverse. The folder precedes the engine
    // that uses its path, and the engine precedes the services that take its frame loop or
    // runtime.
    Engine::Testing::LogCapture console;
    Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path()}};
    std::shared_ptr<WebRequestService> web =
        std::make_shared<WebRequestService>(engine.frames.loop, std::make_shared<FakeWebTransport>());
    // Receives web as a raw pointer, so web has to be declared first and stay alive as long as
    // this system uses it.
    std::shared_ptr<Content::ContentSystem> content = std::make_shared<Content::ContentSystem>(
        engine.frames.loop, Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, data.Path() / "content", 0},
        web.get(), std::make_shared<EngineSceneLoader>(engine.runtime));
    PlatformServices services{&engine.runtime, web, content};
    PlatformServices::Scope scope{services};
    SceneContextRunner runner{engine.runtime};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
};

TEST_F(StageCanvasPackTest, TheUnitCanvasIsPlacedOverThePlayerUnderTheStagesEntityCanvas) {
    engine.runtime.GetSceneManager().LoadScene(0);
    engine.RunFrame();
    ASSERT_TRUE(Cobbleton::Testing::RunUntilTheFirstStageIsReady(engine, runner));
    auto container = BootContainer();
    ASSERT_NE(container, nullptr);
    Ecs::World& world = container->Resolve<Cobbleton::Ecs::ICobbleWorld>()->Get();
    // Asks for both components, so a player unit that has no canvas component yet does not match.
    auto& players = world.Filter()
                        .With<Cobbleton::Units::PlayerUnit>()
                        .With<Cobbleton::Units::UnitCanvasComponent>()
                        .Build();
    // Gives the unit up to 60 more frames to appear and stops at the first match; the assertion
    // after the loop reports a timeout.
    for (int frame = 0; frame < 60 && players.IsEmpty(); ++frame) {
        engine.RunFrame();
    }
    ASSERT_FALSE(players.IsEmpty());
    // The stage's camera rig follows the standing unit: a few frames and it holds still.
    engine.RunFrames(5);
    const Ecs::Entity player = players.First();
    auto& holders = world.Filter().With<Cobbleton::UI::EntityCanvasHolder>().Build();
    ASSERT_FALSE(holders.IsEmpty());
    const auto& holder = world.GetStash<Cobbleton::UI::EntityCanvasHolder>().Get(holders.First());
    // The holder maps entity ids to canvas entities; the lookup with at() below relies on this key
    // being present.
    ASSERT_TRUE(holder.canvases.contains(player.Id()));
    const auto& canvas = world.GetStash<Cobbleton::UI::EntityCanvas>().Get(holder.canvases.at(player.Id()));
    ASSERT_TRUE(canvas.root && canvas.anchor && holder.entityCanvas);
    // Compares addresses, so the canvas must be a direct child of the entity canvas and not a
    // deeper descendant.
    EXPECT_EQ(canvas.root->GetTransform().Parent(), &holder.entityCanvas->GetTransform());
    const auto& unitCanvas = world.GetStash<Cobbleton::Units::UnitCanvasComponent>().Get(player);
    EXPECT_EQ(canvas.anchor.Get(), unitCanvas.canvasPoint.Get());
    // Where the camera shows the unit's canvas point, on the entity canvas.
    auto camera = container->Resolve<ICameraUtility>();
    auto rect = container->Resolve<ICameraRectTransformUtility>();
    const Vector3 screen = camera->WorldToScreenPoint(canvas.anchor->Position());
    // The placement is compared for a point on the screen, so this precondition is asserted before
    // the canvas is expected to be active.
    ASSERT_TRUE(camera->IsScreenPointOnScreenBounds({screen.x, screen.y}, 0));
    EXPECT_TRUE(canvas.root->GetGameObject().ActiveSelf());
    // Recomputes the expected position with the stage's own utilities: world point to screen, then
    // screen to the entity canvas's local plane. A hundredth of a unit is allowed for rounding.
    const Vector2 expected = rect->ScreenToLocalInRectangle(*holder.entityCanvas, screen);
    EXPECT_NEAR(canvas.root->AnchoredPosition().x, expected.x, 0.01f);
    EXPECT_NEAR(canvas.root->AnchoredPosition().y, expected.y, 0.01f);
}

}  // namespace
}  // namespace Kestrel
