/*
 * Boots the pack's first scene anew for each test and exercises what comes up with it: the loading
 * screen, the screen fade, the audio mixer, the terms window and the connection error window. The
 * fixture puts the platform together by hand, loads scene 0, runs until the first stage is ready
 * and keeps that scene's container. Tests resolve services from the container or find objects by
 * name, then run the frames themselves, mostly in bounded loops that stop once a task or window is
 * ready. Button presses are sent as touches at projected screen positions, so canvas and input
 * take part too.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameDataAssets.h"
#include "app/errors/ConnectionErrorWindow.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "app/settings/EulaURLs.h"
#include "audio/AudioModuleSettings.h"
#include "audio/IAudioSettings.h"
#include "fx/installers/VFXInstaller.h"
#include "main/PackBoot.h"
#include "main/Player.h"
#include "platform/addressables/ContentSystem.h"
#include "platform/di/Container.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/content/ContentStringTableProvider.h"
#include "platform/engine/content/EngineSceneLoader.h"
#include "platform/engine/injection/SceneContextRunner.h"
#include "platform/engine/localization/LocalizationSettings.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/RenderPipeline.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/services/PlatformServices.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/tween/TweenManager.h"
#include "platform/web/FakeWebTransport.h"
#include "support/EngineHarness.h"
#include "ui/UIFilter.h"
#include "ui/WindowManager.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeRenderFeature.h"
#include "ui/fade/ScreenFadeSettings.h"
#include "ui/loading/LoadingUI.h"
#include "ui/loading/LoadingUIController.h"
#include "ui/loading/LoadingUiInstaller.h"
#include "ui/terms/EULAWindow.h"

namespace Cobbleton {
namespace {

using namespace Kestrel;
using namespace Kestrel::Engine;

// Looks at the scene's root objects only and wants the exact name; nested objects are reached
// through FindChild.
GameObject* FindRoot(const Scene& scene, std::string_view name) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (root->Name() == name) {
            return root;
        }
    }
    return nullptr;
}

// The path is relative to the parent, and a slash steps down a level, as in "Panel/TermsOfUse". A
// path that leads nowhere gives nullptr.
GameObject* FindChild(GameObject& parent, std::string_view path) {
    Transform* found = parent.GetTransform().Find(path);
    return found != nullptr ? &found->GetGameObject() : nullptr;
}

// The pack's boot scene and templates, loaded as the player loads them, with the content started.
struct BootScreensPackTest : ::testing::Test {
    BootScreensPackTest() {
        // Component types, editor data, asset providers, string tables and the earlier run are all
        // in place before LoadScene(0), so that the load and the boot behind it can find them.
        Player::RegisterComponents();
        Player::SetBootEditorData(engine.runtime, COBBLETON_ASSETS_DIR);
        RegisterEngineAssetProviders(content->Providers());
        engine.runtime.GetLocalization().SetTableProvider(
            std::make_shared<ContentStringTableProvider>(content));
        Testing::WriteAnEarlierRun(data);
        auto boot = Scenes().LoadScene(0);
        engine.RunFrame();
        // These are EXPECT and not ASSERT because GoogleTest's fatal assertions cannot be used in
        // a constructor. The load is judged after a frame has run, not right after the request.
        EXPECT_FALSE(boot->Failed());
        EXPECT_TRUE(Testing::RunUntilTheFirstStageIsReady(engine, runner));
        container = runner.ContainerOf(Scenes().GetSceneAt(0));
    }

    // A destructor's body runs before the members are destroyed, so the boot world is disposed of
    // while the engine and the runner still exist.
    ~BootScreensPackTest() override { Testing::DisposeTheBootWorld(engine, runner); }
    SceneManager& Scenes() { return engine.runtime.GetSceneManager(); }
    void Touch(Vector3 screen) {
        // Press and release go out in separate frames with the same touch id, so the UI sees one
        // finger go down in one frame and up in the next. The z of the point is not used.
        for (const auto phase : {TouchPhase::Began, TouchPhase::Ended}) {
            engine.events.Enqueue(TouchEvent{1, phase, screen.x, screen.y});
            engine.RunFrame();
        }
    }

    // Members are constructed in this order and destroyed in reverse. The engine needs the
    // folder's path, the web service and the content system need the engine's frame loop, and the
    // runner needs its runtime, so none of them can move above what it uses.
    Engine::Testing::LogCapture console;
    Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{RuntimeOptions{COBBLETON_ASSETS_DIR, data.Path()}};
    std::shared_ptr<WebRequestService> web =
        std::make_shared<WebRequestService>(engine.frames.loop, std::make_shared<FakeWebTransport>());
    // The content system is handed the web service as a raw pointer, so web has to be declared
    // above it.
    std::shared_ptr<Kestrel::Content::ContentSystem> content =
        std::make_shared<Kestrel::Content::ContentSystem>(
            engine.frames.loop,
            Kestrel::Content::ContentSettings{COBBLETON_ASSETS_DIR, {}, data.Path() / "content", 0},
            web.get(), std::make_shared<EngineSceneLoader>(engine.runtime));
    PlatformServices services{&engine.runtime, web, content};
    PlatformServices::Scope scope{services};
    SceneContextRunner runner{engine.runtime};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    std::shared_ptr<Di::Container> container;
};

TEST_F(BootScreensPackTest, TheLoadingScreenShowsAndHidesWithItsGuards) {
    // The boot's own controller, down once the first stage is ready and its start comics are over.
    engine.RunFrames(120);
    auto controller = container->Resolve<Ui::ILoadingUIController>();
    auto* ui = FindRoot(Scenes().GetSceneAt(0), "LoadingUI")->GetComponent<Ui::LoadingUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->uiRoot.Get(), nullptr);
    // Hidden to begin with, so that the active screen seen below is the work of the guards.
    EXPECT_FALSE(ui->IsActive());

    // Two guards are held at once. The screen has to stay up after the first is disposed of and go
    // down with the second, so two overlapping loads cannot hide it from each other.
    auto first = controller->ShowLoadingScreen();
    auto second = controller->ShowLoadingScreen();
    controller->UpdateText("Загружаем сцену");
    // No other segment is touched here, yet the whole bar is expected to read 1 after the next
    // frame.
    controller->GetLoadingSegments()->GetSegment(2)->SetProgress(1);
    engine.RunFrame();
    EXPECT_TRUE(ui->IsActive());
    EXPECT_FLOAT_EQ(ui->LoadingBar()->Progress(), 1);
    first->Dispose();
    EXPECT_TRUE(ui->IsActive());
    second->Dispose();
    EXPECT_FALSE(ui->IsActive());
    EXPECT_FALSE(ui->LoadingBar()->IsShown());
}

TEST_F(BootScreensPackTest, TheFadeFeatureIsFoundForBothFidelityModes) {
    auto* installer = FindRoot(Scenes().GetSceneAt(0), "ProjectContext")->GetComponent<Fx::VFXInstaller>();
    ASSERT_NE(installer, nullptr);
    auto& pipeline = engine.runtime.GetRenderPipeline();
    // The flag picks between the installer's two renderer data assets, and the pipeline's
    // renderers have to agree: low fidelity is index 0, high fidelity is index 1.
    for (const bool low : {true, false}) {
        SCOPED_TRACE(low ? "low fidelity" : "high fidelity");
        auto feature = Fx::VFXInstaller::FindScreenFade(installer->rendererDataLowQuality.get(),
                                                        installer->rendererDataHighQuality.get(), low);
        ASSERT_NE(feature, nullptr);
        // The same feature the pipeline draws with at that quality level.
        EXPECT_EQ(feature, pipeline.RendererOf(low ? 0 : 1)->Find<Ui::ScreenFadeRenderFeature>());
        ASSERT_NE(feature->settings, nullptr);
        EXPECT_FLOAT_EQ(feature->settings->fadeTime, 0.5F);
    }
    // The settings bound in the container must carry the same fade time as those on the feature
    // itself.
    EXPECT_FLOAT_EQ(container->Resolve<Ui::ScreenFadeSettings>()->fadeTime, 0.5F);
    EXPECT_NE(container->Resolve<Di::IFactory<Ui::ScreenFadeAwaiter>>(), nullptr);

    // Black on the camera tagged "UICamera", and only there.
    auto feature = pipeline.RendererOf(1)->Find<Ui::ScreenFadeRenderFeature>();
    // RenderedCameras is read after a frame has run, since a camera shows up there by being drawn;
    // the same goes for Disable below, which must leave the list empty.
    feature->BlackenScreen();
    engine.RunFrame();
    // Fatal, because front() needs an element to return.
    ASSERT_EQ(feature->RenderedCameras().size(), 1u);
    EXPECT_EQ(feature->RenderedCameras().front()->GetGameObject().Name(), "UI Camera");
    feature->Disable();
    engine.RunFrame();
    EXPECT_TRUE(feature->RenderedCameras().empty());
}

TEST_F(BootScreensPackTest, TheMixerLoadsAndItsTracksSwitch) {
    auto audio = container->Resolve<Audio::IAudioSettings>();
    auto initialize = audio->Initialize({});
    // At most ten frames, so an initialization that hangs ends in a failure. The message then
    // tells a fault, with its exception text, from a task that is still pending.
    for (int frame = 0; frame < 10 && !initialize.IsCompleted(); ++frame) {
        engine.RunFrame();
    }
    ASSERT_TRUE(initialize.IsCompletedSuccessfully())
        << (initialize.IsFaulted() ? DescribeException(initialize.Exception()) : "pending");
    // The mixer and ToEngineVolume are reached through the concrete class, and the cast gives null
    // if the container bound another one.
    auto settings = std::dynamic_pointer_cast<Audio::AudioModuleSettings>(audio);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->AudioMixer(), nullptr);
    float value = 0;
    // Both tracks go off and must read -80 in the mixer, each under its own parameter; afterwards
    // SFX alone comes back on.
    audio->Toggle(Audio::IAudioSettings::Track::SFX, false);
    audio->Toggle(Audio::IAudioSettings::Track::UI, false);
    ASSERT_TRUE(settings->AudioMixer()->GetFloat("SfxVolume", value));
    EXPECT_FLOAT_EQ(value, -80);
    ASSERT_TRUE(settings->AudioMixer()->GetFloat("UiVolume", value));
    EXPECT_FLOAT_EQ(value, -80);
    audio->Toggle(Audio::IAudioSettings::Track::SFX, true);
    // The variable still holds -80 from the UI track, so the 0 expected next shows that this call
    // wrote a new value.
    settings->AudioMixer()->GetFloat("SfxVolume", value);
    EXPECT_FLOAT_EQ(value, 0);  // cleared: the mixer's own volume again
    // A full setting of 1 maps to half the engine's volume.
    EXPECT_FLOAT_EQ(settings->ToEngineVolume(1), 0.5F);
}

TEST_F(BootScreensPackTest, TheTermsWindowOpensFromItsTemplateAndATouchOnAcceptCompletesItsData) {
    auto manager = container->Resolve<Kestrel::Ui::WindowManager>();
    auto windowData = std::make_shared<Ui::EULAWindow::Data>();
    // The task is taken from the data before the window opens. It reports the player's answer,
    // while the task from OpenSubwindow reports only that the window is up.
    auto result = windowData->CompletionResult();
    auto open = manager->OpenSubwindow<Ui::EULAWindow>(windowData);
    // The limit of 60 frames turns an open that hangs into a failed check.
    for (int frame = 0; frame < 60 && !open.IsCompleted(); ++frame) {
        engine.RunFrame();
    }
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    // The instance carries its template's name with "(Clone)" added and sits directly under the
    // manager's object.
    auto* window = FindChild(manager->GetGameObject(), "EULAWindow(Clone)");
    ASSERT_NE(window, nullptr);
    auto* terms = window->GetComponent<Ui::EULAWindow>();
    ASSERT_TRUE(terms->IsWindowActive());
    // The null test comes first, so the comparison by value is reached only when there is data to
    // dereference.
    ASSERT_EQ(terms->GetData().get() != nullptr && *terms->GetData() == *windowData, true);

    // Where a button is on the screen, as the window's canvas draws it.
    const Canvas* canvas = terms->GetCanvas();
    // An overlay canvas is drawn without a camera, so the projection gets null for it; other modes
    // use the canvas's own camera.
    const Camera* camera =
        canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : canvas->WorldCamera();
    // Projects the button's world position to a screen point and touches there instead of calling
    // its handler, so the press takes the same way as a player's finger.
    auto touchButton = [&](std::string_view path) {
        auto* button = FindChild(*window, path);
        ASSERT_NE(button, nullptr) << path;
        const Vector2 point =
            RectTransformUtility::WorldToScreenPoint(camera, button->GetTransform().Position());
        Touch({point.x, point.y, 0});
    };

    // The links, with the pack's addresses (the settings installer binds them in a full boot).
    App::EditorDataSource source(COBBLETON_ASSETS_DIR, App::GameDataAssets(),
                                 std::make_shared<App::ModelsRepository>());
    auto links = std::dynamic_pointer_cast<App::EulaURLs>(source.LoadSettings("Settings/EulaURLs"));
    ASSERT_NE(links, nullptr);
    // The panel has to get its links before the first touch. The check on the opened addresses
    // reads the same object, so the two cannot drift apart.
    FindChild(*window, "Panel")->GetComponent<Ui::EULAPanel>()->Construct(links);
    touchButton("Panel/TermsOfUse");
    touchButton("Panel/PrivacyPolicy");
    // The whole list is compared, so each link must open once and in the order of the touches.
    EXPECT_EQ(engine.runtime.GetApplication().OpenedUrls(),
              (std::vector<std::string>{links->termsOfUse, links->privacyPolicy}));
    // Reading the terms is not an answer: both links leave the result pending and the window open.
    EXPECT_FALSE(result.IsCompleted());
    EXPECT_TRUE(terms->IsWindowActive());

    touchButton("Accept");
    // Fatal, so that Result is read from a completed task.
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_TRUE(result.Result());
    EXPECT_TRUE(terms->IsWindowActive());  // still closing: the wait did not wait for it
    terms->Confirm();                      // a second accept changes nothing
    EXPECT_TRUE(result.Result());
    // The window gets up to 120 frames to finish closing.
    for (int frame = 0; frame < 120 && terms->IsWindowActive(); ++frame) {
        engine.RunFrame();
    }
    EXPECT_FALSE(terms->IsWindowActive());
}

TEST_F(BootScreensPackTest,
       TheErrorWindowOpensFromItsTemplateWithTheTextOfItsKindAndItsButtonCompletesItsData) {
    auto manager = container->Resolve<Kestrel::Ui::WindowManager>();
    App::ErrorWindowOpener opener(manager);
    // Both kinds go through one manager in one boot. Each pass therefore closes its window at the
    // end; otherwise the search by name in the second pass could find the window of the first.
    for (const auto kind : {App::ConnectionErrorKind::DataFault, App::ConnectionErrorKind::Connection}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto data = std::make_shared<App::ConnectionErrorWindow::Data>();
        data->kind = kind;
        // Taken before the opener gets the data, so the press is seen however soon it comes.
        auto pressed = data->completionSource.Task();
        opener.OpenConnectionErrorWindow(data);
        GameObject* window = nullptr;
        // The test does not wait on the opener; it looks for the instance after each frame, for at
        // most 60 frames.
        for (int frame = 0; frame < 60 && window == nullptr; ++frame) {
            engine.RunFrame();
            window = FindChild(manager->GetGameObject(), "ConnectionErrorWindow(Clone)");
        }
        ASSERT_NE(window, nullptr);
        engine.RunFrames(30);  // its opening animation
        auto* errorWindow = window->GetComponent<App::ConnectionErrorWindow>();
        ASSERT_TRUE(errorWindow->IsWindowActive());
        // Exactly one of the two texts may be on: for DataFault local is true, so LocalFaultText
        // shows and ConnectionText does not, and for Connection it is the other way round.
        const bool local = kind == App::ConnectionErrorKind::DataFault;
        EXPECT_EQ(FindChild(*window, "LocalFaultText")->ActiveSelf(), local);
        EXPECT_EQ(FindChild(*window, "ConnectionText")->ActiveSelf(), !local);

        const Canvas* canvas = errorWindow->GetCanvas();
        const Camera* camera =
            canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : canvas->WorldCamera();
        const Vector2 point = RectTransformUtility::WorldToScreenPoint(
            camera, FindChild(*window, "Reload")->GetTransform().Position());
        Touch({point.x, point.y, 0});
        // The task must be complete by the end of the touch's two frames; no further frame is run
        // for it.
        EXPECT_TRUE(pressed.IsCompletedSuccessfully());
        errorWindow->Reload();  // a second press changes nothing
        EXPECT_TRUE(pressed.IsCompletedSuccessfully());
        // The reload takes the window down with the scene; here it is closed by hand.
        auto close = manager->CloseSubwindow<App::ConnectionErrorWindow>(false);
        for (int frame = 0; frame < 120 && !close.IsCompleted(); ++frame) {
            engine.RunFrame();
        }
        ASSERT_TRUE(close.IsCompletedSuccessfully());
        // An empty manager is also what the second kind needs to start from.
        EXPECT_TRUE(manager->IsEmpty());
    }
}

}  // namespace
}  // namespace Cobbleton
