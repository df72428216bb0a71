/*
 * Tests the screen fade in three layers. The render feature is run in a test engine, where its
 * normalized value goes between 1, a clear picture, and 0, black. The lookup picks the feature
 * from the renderer that fits the current graphics fidelity. The last part puts request entities
 * into an ECS world: ScreenFadeSystem turns an accepted one into calls on the fade and holds locks
 * while it runs, and the request is destroyed when the fade ends. There the fade is a recorder, so
 * it ends only when the test calls Finish().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "camera/IGraphicsFidelity.h"
#include "core/DoorKeeper.h"
#include "platform/di/Container.h"
#include "core/IInputLocker.h"
#include "fx/installers/VFXInstaller.h"
#include "platform/async/CompletionSource.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/RenderPipeline.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "ui/WindowsEventBus.h"
#include "ui/fade/IScreenFade.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "ui/fade/ScreenFadeRenderFeature.h"
#include "ui/fade/ScreenFadeSettings.h"
#include "ui/fade/ScreenFadeSystem.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/lockers/Lockers.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"

namespace Cobbleton::Ui {
namespace {

using FadeType = ScreenFadeRenderFeature::FadeType;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::LogType;

// ---- the feature

struct ScreenFadeFeatureTest : ::testing::Test {
    ScreenFadeFeatureTest() {
        // At 0.01 s a frame a fade of fadeTime takes about ten frames, and the linear curve makes
        // the normalized value follow the elapsed share directly.
        settings->fadeTime = 0.1F;
        settings->curve = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        feature->settings = settings;
        feature->Create();
    }

    Kestrel::Testing::EngineHarness harness{{}, 0.01F};
    Kestrel::Tween::TweenManager tweens{harness.frames.loop};
    std::shared_ptr<ScreenFadeSettings> settings = std::make_shared<ScreenFadeSettings>();
    std::shared_ptr<ScreenFadeRenderFeature> feature = std::make_shared<ScreenFadeRenderFeature>();
};

TEST_F(ScreenFadeFeatureTest, AFadeOutEndsHeldBlackAndAFadeInBringsThePictureBack) {
    auto out = feature->FadeOut(0.1F, {});
    EXPECT_EQ(feature->GetFadeType(), FadeType::Out);
    // The tween starts in the first frame, so six frames advance it by about 0.05 of 0.1 s. One
    // frame moves the value by 0.1, and the tolerance of 0.11 allows for one frame either way.
    harness.RunFrames(6);
    EXPECT_NEAR(feature->NormalizedValue(), 0.5F, 0.11F);
    harness.RunFrames(10);
    EXPECT_TRUE(out.IsCompleted());
    // Static keeps the black picture drawn after the fade is over; None after the fade-in means
    // there is nothing left to draw.
    EXPECT_EQ(feature->GetFadeType(), FadeType::Static);
    EXPECT_FLOAT_EQ(feature->NormalizedValue(), 0);

    auto in = feature->FadeIn(0.1F, {});
    EXPECT_EQ(feature->GetFadeType(), FadeType::In);
    harness.RunFrames(16);
    EXPECT_TRUE(in.IsCompleted());
    EXPECT_EQ(feature->GetFadeType(), FadeType::None);
    EXPECT_FLOAT_EQ(feature->NormalizedValue(), 1);
}

TEST_F(ScreenFadeFeatureTest, DisableAndBlackenScreenEndARunningFadeAtOnce) {
    struct Case {
        const char* name;
        bool fadeOut;
        bool blacken;
        FadeType type;
        float value;
    };
    const Case cases[] = {
        {"Disable during a fade-in", false, false, FadeType::None, 1},
        {"BlackenScreen during a fade-out", true, true, FadeType::Static, 0},
        {"Disable during a fade-out", true, false, FadeType::None, 1},
        {"BlackenScreen during a fade-in", false, true, FadeType::Static, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one feature, so each begins from the clear, idle state whatever the last
        // one left.
        feature->Disable();
        // A duration of 1 s is about a hundred frames; after three the fade can only have been
        // ended by the call below.
        auto fade = test.fadeOut ? feature->FadeOut(1, {}) : feature->FadeIn(1, {});
        harness.RunFrames(3);
        if (test.blacken) {
            feature->BlackenScreen();
        } else {
            feature->Disable();
        }
        harness.RunFrame();
        EXPECT_TRUE(fade.IsCompleted());
        EXPECT_EQ(feature->GetFadeType(), test.type);
        EXPECT_FLOAT_EQ(feature->NormalizedValue(), test.value);
    }
}

TEST_F(ScreenFadeFeatureTest, DurationsThatAreNotPositiveOrNotANumber) {
    struct Case {
        float duration;
        bool fadeOut;
        int framesToEnd;  // at 0.01 s a frame
        FadeType type;
        float value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {nan, true, 12, FadeType::Static, 0},   // lasts fadeTime (0.1 s)
        {nan, false, 12, FadeType::None, 1},
        {0, true, 0, FadeType::Static, 0},       // ends at once at its end value
        {-1, false, 0, FadeType::None, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.duration);
        // Starts from the picture opposite to the expected end, so the final checks cannot pass on
        // leftover state.
        if (test.fadeOut) {
            feature->Disable();
        } else {
            feature->BlackenScreen();
        }
        auto fade = test.fadeOut ? feature->FadeOut(test.duration, {}) : feature->FadeIn(test.duration, {});
        // The NaN cases are caught halfway, at frame 5, to show that they last; the total of 12
        // covers the ten frames of fadeTime and the frame in which the tween starts. A count of 0
        // demands that the task be complete on return, with no frame run.
        if (test.framesToEnd > 0) {
            harness.RunFrames(5);
            EXPECT_FALSE(fade.IsCompleted());
            harness.RunFrames(test.framesToEnd - 5);
        }
        EXPECT_TRUE(fade.IsCompleted());
        EXPECT_EQ(feature->GetFadeType(), test.type);
        EXPECT_FLOAT_EQ(feature->NormalizedValue(), test.value);
    }
}

TEST_F(ScreenFadeFeatureTest, TheFadeInRunsTheFadeOutEaseBackwards) {
    // An ease that is not its own mirror: x squared.
    settings->curve = Kestrel::Engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
    feature->BlackenScreen();
    auto in = feature->FadeIn(1, {});
    harness.RunFrames(26);  // the tween starts in the first frame: about 0.25 s in
    const float t = 0.25F;
    // At t = 0.25 the backwards ease gives 1 - 0.75 * 0.75 = 0.4375, the forward one 0.0625. The
    // value moves by about 0.015 a frame here, so a tolerance of 0.03 covers two frames.
    const float mirrored = 1 - settings->curve.Evaluate(1 - t);
    EXPECT_NEAR(feature->NormalizedValue(), mirrored, 0.03F);
    // Guards the test itself: with a curve that mirrored itself both directions would give the
    // same value and the check above would prove nothing. Here they differ by 0.375.
    EXPECT_GT(std::fabs(mirrored - settings->curve.Evaluate(t)), 0.2F);
}

TEST_F(ScreenFadeFeatureTest, ACancelledCallerStopsTheFadeWhereItStands) {
    Kestrel::CancellationTokenSource cancel;
    auto out = feature->FadeOut(0.1F, cancel.Token());
    harness.RunFrames(5);
    cancel.Cancel();
    // Read after the cancel and compared after twenty more frames, more than the fade had left, so
    // a tween still running would show.
    const float stood = feature->NormalizedValue();
    harness.RunFrames(20);
    EXPECT_TRUE(out.IsCompleted());
    EXPECT_FLOAT_EQ(feature->NormalizedValue(), stood);
    EXPECT_GT(stood, 0);
    // A cancelled fade skips its closing step: the type stays Out and does not become Static, yet
    // the awaiting task still completes.
    EXPECT_EQ(feature->GetFadeType(), FadeType::Out);
}

// Each of the other two cameras fails one condition: the main camera lacks the tag, and the
// preview camera has the tag but the wrong camera type.
TEST_F(ScreenFadeFeatureTest, ThePassDrawsOnlyOnTheGameCameraTaggedUICamera) {
    harness.runtime.GetTagsAndLayers().AddTag("UICamera");
    auto& uiObject = Kestrel::Engine::GameObject::Create("UI Camera");
    uiObject.SetTag("UICamera");
    auto& uiCamera = uiObject.AddComponent<Kestrel::Engine::Camera>();
    auto& mainCamera = Kestrel::Engine::GameObject::Create("Main Camera").AddComponent<Kestrel::Engine::Camera>();
    auto& previewObject = Kestrel::Engine::GameObject::Create("Preview");
    previewObject.SetTag("UICamera");
    auto& preview = previewObject.AddComponent<Kestrel::Engine::Camera>();
    preview.SetCameraType(Kestrel::Engine::CameraType::Preview);

    auto renderer = std::make_shared<Kestrel::Engine::RendererData>();
    renderer->AddFeature(nullptr);  // an empty slot
    renderer->AddFeature(feature);
    auto& pipeline = harness.runtime.GetRenderPipeline();
    pipeline.SetRenderer(harness.runtime.GetGraphics().QualityLevel(), renderer);

    pipeline.Render({&uiCamera, &mainCamera, &preview});
    EXPECT_TRUE(feature->RenderedCameras().empty());  // no fade: nothing drawn
    // realtimeUpdate makes the pass draw although no fade runs. It is switched off again before
    // BlackenScreen, so that the next drawing is due to the fade alone.
    feature->realtimeUpdate = true;
    pipeline.Render({&uiCamera, &mainCamera, &preview});
    EXPECT_TRUE(feature->RendersFor(uiCamera));
    feature->realtimeUpdate = false;

    feature->BlackenScreen();
    pipeline.Render({&uiCamera, &mainCamera, &preview});
    ASSERT_EQ(feature->RenderedCameras().size(), 1u);
    EXPECT_TRUE(feature->RendersFor(uiCamera));
    EXPECT_EQ(feature->Pass()->LastCamera(), &uiCamera);
    EXPECT_FLOAT_EQ(feature->Pass()->Material()->GetFloat("_NormalizedFloat"), 0);
    EXPECT_EQ(feature->Pass()->Material()->GetShader()->Name(), "Shader Graphs/FullscreenFade");
}

// ---- the lookup by graphics fidelity

TEST(ScreenFadeLookupTest, TheModeChoosesTheRendererAndARendererWithoutTheFeatureFailsNamingIt) {
    auto low = std::make_shared<Kestrel::Engine::RendererData>();
    low->SetName("LowRenderer");
    auto lowFade = std::make_shared<ScreenFadeRenderFeature>();
    // An empty slot ahead of the feature must be stepped over, not dereferenced or taken for the
    // end of the list.
    low->AddFeature(nullptr);
    low->AddFeature(lowFade);
    auto high = std::make_shared<Kestrel::Engine::RendererData>();
    high->SetName("HighRenderer");
    auto highFade = std::make_shared<ScreenFadeRenderFeature>();
    high->AddFeature(highFade);
    auto bare = std::make_shared<Kestrel::Engine::RendererData>();
    bare->SetName("BareRenderer");
    // Holding nothing but an empty slot, this renderer counts as one without the feature. The
    // error has to name both the feature and the renderer, so that the wrongly set up asset can be
    // found.
    bare->AddFeature(nullptr);

    EXPECT_EQ(Fx::VFXInstaller::FindScreenFade(low.get(), high.get(), true), lowFade);
    EXPECT_EQ(Fx::VFXInstaller::FindScreenFade(low.get(), high.get(), false), highFade);
    try {
        Fx::VFXInstaller::FindScreenFade(low.get(), bare.get(), false);
        FAIL() << "expected a failure";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("ScreenFadeRenderFeature"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("BareRenderer"), std::string::npos);
    }
}

// What the installer binds: IScreenFade looked up anew at every injection, by the mode of that moment.
TEST(ScreenFadeLookupTest, TheInstallersFadeFollowsTheCurrentFidelityAtEachInjection) {
    // Only IsLowFidelityMode() matters here. The test flips low directly and never raises the
    // changed event, so a binding that relied on the event alone would still return the old
    // renderer's fade.
    struct Fidelity final : Kestrel::IGraphicsFidelity {
        Kestrel::Event<bool>& OnFidelityChanged() override { return changed; }
        bool IsLowFidelityMode() const override { return low; }
        void SetIsLowFidelityMode(bool value) override { low = value; }
        void SetTargetFramerate(std::int32_t) override {}
        Kestrel::Event<bool> changed;
        bool low = true;
    };
    Kestrel::Testing::EngineHarness harness;
    auto& installer = Kestrel::Engine::GameObject::Create("Effects").AddComponent<Fx::VFXInstaller>();
    installer.rendererDataLowQuality = std::make_shared<Kestrel::Engine::RendererData>();
    installer.rendererDataLowQuality->SetName("Low");
    auto lowFade = std::make_shared<ScreenFadeRenderFeature>();
    installer.rendererDataLowQuality->AddFeature(lowFade);
    // Has no fade feature: the first Resolve succeeds on the low renderer, and the failure after
    // the switch proves that the lookup ran again and went to this one.
    installer.rendererDataHighQuality = std::make_shared<Kestrel::Engine::RendererData>();
    installer.rendererDataHighQuality->SetName("High");
    installer.screenFadeSettings = std::make_shared<ScreenFadeSettings>();

    auto container = Kestrel::Di::Container::Create();
    auto fidelity = std::make_shared<Fidelity>();
    container->Bind<Kestrel::IGraphicsFidelity>().FromInstance(fidelity);
    installer.InstallBindings(*container);
    EXPECT_EQ(container->Resolve<IScreenFade>(), lowFade);
    EXPECT_EQ(container->Resolve<ScreenFadeSettings>(), installer.screenFadeSettings);
    EXPECT_NE(container->Resolve<Kestrel::Di::IFactory<ScreenFadeAwaiter>>(), nullptr);
    fidelity->low = false;
    try {
        container->Resolve<IScreenFade>();
        FAIL() << "expected a failure";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("ScreenFadeRenderFeature"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("High"), std::string::npos);
    }
}

// ---- the requests

// Records what the system asks of the fade; each fade ends when the test says so.
struct RecordingFade final : IScreenFade {
    Kestrel::Task<> FadeOut(float duration, Kestrel::CancellationToken) override {
        // to_string gives six decimals and four characters are kept, so a duration of 1 is
        // recorded as "out 1.00" and 0.4 as "out 0.40".
        calls.push_back("out " + std::to_string(duration).substr(0, 4));
        // A completed source stays completed, so each fade gets a new one. Finish() therefore ends
        // the latest fade, not one it replaced.
        running = Kestrel::CompletionSource<>();
        return running.Task();
    }
    Kestrel::Task<> FadeIn(float duration, Kestrel::CancellationToken) override {
        calls.push_back("in " + std::to_string(duration).substr(0, 4));
        running = Kestrel::CompletionSource<>();
        return running.Task();
    }
    void Disable() override { calls.push_back("disable"); }
    void BlackenScreen() override { calls.push_back("black"); }
    void Finish() { running.TrySetResult(); }

    std::vector<std::string> calls;
    Kestrel::CompletionSource<> running;
};

struct Door final : Kestrel::ILockable {
    void Lock() override { locked = true; }
    void Unlock() override { locked = false; }
    bool locked = false;
};

struct DoorLocker final : Kestrel::IInputLocker {
    DoorLocker(std::shared_ptr<Kestrel::DoorKeeper> keeper, std::shared_ptr<Door> door)
        : keeper(std::move(keeper)), door(std::move(door)) {}
    std::shared_ptr<Kestrel::IDisposable> LockInput() override { return keeper->Lock(door); }
    std::shared_ptr<Kestrel::DoorKeeper> keeper;
    std::shared_ptr<Door> door;
};

struct ScreenFadeSystemTest : ::testing::Test {
    ScreenFadeSystemTest() {
        bus->OnToggleUI.Add([this](bool shown) { hudShown = shown; });
        cobble = std::make_unique<Ecs::CobbleWorld>(world);
        // The system gets the three lockers separately because a fade-out holds the whole UI,
        // while a running fade-in lets the HUD return and keeps only touches and the joystick
        // blocked. The group is kept in a member so that a test can unload it.
        uiGroup = Testing::GroupBuilder(Ecs::SystemGroupIds::Ui)
                      .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                      .Late(std::make_shared<ScreenFadeSystem>(uiLocker, inputLocker, joystickLocker, fade,
                                                               Kestrel::CancellationToken{}))
                      .Build();
        cobble->PushSystems(uiGroup);
        cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::GlobalPostStage)
                                .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                .Build());
        // Runs the new systems once with no request present, so the next Frame() after Request()
        // is the first in which the system sees it.
        Frame();
    }
    // Disposed in the body, while the lockers, the bus and hudShown that its systems may still
    // reach are alive.
    ~ScreenFadeSystemTest() override { world->Dispose(); }

    void Frame() { Testing::RunFrame(*world, 0.02F); }
    Entity Request(bool isFadeOut, float delay = 0, float duration = 1) {
        const Entity entity = world->CreateEntity();
        ScreenFadeComponent request;
        request.delay = delay;
        request.duration = duration;
        request.isFadeOut = isFadeOut;
        world->GetStash<ScreenFadeComponent>().Add(entity, std::move(request));
        return entity;
    }
    bool Has(Entity entity, bool outFlag) const {
        return outFlag ? world->GetStash<ScreenFadeOutFlag>().Has(entity) : world->GetStash<ScreenFadeInFlag>().Has(entity);
    }
    bool NothingLocked() const { return !uiDoor->locked && !joystick->IsLocked() && hudShown; }

    std::shared_ptr<Kestrel::Ecs::World> world = Testing::MakeWorld();
    std::unique_ptr<Ecs::CobbleWorld> cobble;
    std::shared_ptr<Kestrel::DoorKeeper> keeper = std::make_shared<Kestrel::DoorKeeper>();
    std::shared_ptr<Kestrel::Ui::WindowsEventBus> bus = std::make_shared<Kestrel::Ui::WindowsEventBus>();
    std::shared_ptr<OnScreenJoystick> joystick = std::make_shared<OnScreenJoystick>();
    std::shared_ptr<Door> uiDoor = std::make_shared<Door>();
    std::shared_ptr<Kestrel::IInputLocker> inputLocker = std::make_shared<DoorLocker>(keeper, uiDoor);
    std::shared_ptr<Locker::JoystickLocker> joystickLocker = std::make_shared<Locker::JoystickLocker>(keeper, joystick);
    std::shared_ptr<Locker::HUDLocker> hudLocker = std::make_shared<Locker::HUDLocker>(keeper, bus, joystickLocker);
    std::shared_ptr<Locker::UILocker> uiLocker = std::make_shared<Locker::UILocker>(inputLocker, hudLocker);
    std::shared_ptr<RecordingFade> fade = std::make_shared<RecordingFade>();
    std::shared_ptr<Ecs::Systems::WorldSystemGroup> uiGroup;
    bool hudShown = true;
};

TEST_F(ScreenFadeSystemTest, AFadeOutStartsInItsFirstFrameHoldsTheWholeUiAndLeavesWhenDone) {
    const Entity request = Request(true);
    EXPECT_FALSE(world->GetStash<ScreenFadeComponent>().Get(request).IsDone());  // not accepted yet
    Frame();
    EXPECT_EQ(fade->calls, std::vector<std::string>{"out 1.00"});
    EXPECT_TRUE(Has(request, true));
    EXPECT_TRUE(uiDoor->locked);
    EXPECT_FALSE(hudShown);
    EXPECT_TRUE(joystick->IsLocked());

    Frame();
    EXPECT_TRUE(request.IsAlive());  // still fading
    fade->Finish();
    // Done as soon as the fade's task completes, but the entity stays until the next frame, which
    // removes it and releases the locks.
    EXPECT_TRUE(world->GetStash<ScreenFadeComponent>().Get(request).IsDone());
    Frame();
    EXPECT_FALSE(request.IsAlive());
    EXPECT_TRUE(NothingLocked());
    EXPECT_EQ(fade->calls, std::vector<std::string>{"out 1.00"});  // held black: no further call
}

TEST_F(ScreenFadeSystemTest, ADelayedFadeInIsBlackUntilItsDelayThenShowsTheHud) {
    // Frames of 0.02 s bring the wait to 0.02, 0.04 and 0.06 s, so a delay of 0.05 s runs out in
    // the third. The screen is blackened once, in the first frame, to hide the scene during the
    // wait.
    const Entity request = Request(false, 0.05F, 0.5F);
    Frame();
    EXPECT_EQ(fade->calls, std::vector<std::string>{"black"});
    EXPECT_FALSE(hudShown);
    Frame();
    EXPECT_EQ(fade->calls.size(), 1u);
    Frame();  // 0.06 s
    EXPECT_EQ(fade->calls, (std::vector<std::string>{"black", "in 0.50"}));
    EXPECT_TRUE(Has(request, false));
    // Touches and the joystick stay blocked, the HUD shows again.
    EXPECT_TRUE(hudShown);
    EXPECT_TRUE(uiDoor->locked);
    EXPECT_TRUE(joystick->IsLocked());
    fade->Finish();
    Frame();
    EXPECT_FALSE(request.IsAlive());
    EXPECT_TRUE(NothingLocked());
}

TEST_F(ScreenFadeSystemTest, ASecondRequestOfTheSameDirectionIsRefused) {
    for (const bool isFadeOut : {true, false}) {
        SCOPED_TRACE(isFadeOut ? "fade-out" : "fade-in");
        Kestrel::Testing::LogCapture log;
        fade->calls.clear();
        const Entity first = Request(isFadeOut);
        Frame();
        const Entity second = Request(isFadeOut);
        Frame();
        EXPECT_TRUE(log.Contains(LogType::Warning, isFadeOut ? "Попытка показать FadeOut повторно"
                                                             : "Попытка показать FadeIn повторно"));
        EXPECT_FALSE(second.IsAlive());
        EXPECT_TRUE(first.IsAlive());
        // A fade-in makes two calls, black and then in, a fade-out one. A restart would add to
        // these counts.
        EXPECT_EQ(fade->calls.size(), isFadeOut ? 1u : 2u);  // the first is not restarted
        // Ends the pass with no request left, or the pass for the other direction would begin as
        // an interruption.
        fade->Finish();
        Frame();
        EXPECT_FALSE(first.IsAlive());
        EXPECT_TRUE(NothingLocked());
    }
}

TEST_F(ScreenFadeSystemTest, AFadeInDuringAFadeOutInterruptsItFromBlack) {
    Kestrel::Testing::LogCapture log;
    const Entity out = Request(true);
    Frame();
    const Entity in = Request(false);
    Frame();
    EXPECT_TRUE(log.Contains(LogType::Warning, "Попытка показать FadeIn, активный FadeOut будет прерван"));
    EXPECT_FALSE(out.IsAlive());
    // The black call between the two makes the fade-in start from full black, not from the
    // half-faded picture of a fade-out cut short.
    EXPECT_EQ(fade->calls, (std::vector<std::string>{"out 1.00", "black", "in 1.00"}));
    EXPECT_TRUE(Has(in, false));
    EXPECT_TRUE(hudShown);  // the fade-out's UI hold went with it

    // And back: a fade-out interrupts the fade-in.
    const Entity outAgain = Request(true);
    Frame();
    EXPECT_TRUE(log.Contains(LogType::Warning, "Показать FadeOut, активный FadeIn будет прерван"));
    EXPECT_FALSE(in.IsAlive());
    EXPECT_TRUE(Has(outAgain, true));
    EXPECT_FALSE(hudShown);
}

TEST_F(ScreenFadeSystemTest, AStageUnloadedMidFadeReleasesTheLocks) {
    for (const bool isFadeOut : {true, false}) {
        SCOPED_TRACE(isFadeOut ? "fade-out" : "fade-in");
        const Entity request = Request(isFadeOut);
        Frame();
        // Must stop the test: unless a lock was held before, finding nothing locked afterwards
        // would prove nothing.
        ASSERT_TRUE(uiDoor->locked);
        // Removing the group destroys the request although its fade never finishes, and the locks
        // have to go with it.
        cobble->RemoveSystems(uiGroup);
        EXPECT_FALSE(request.IsAlive());
        EXPECT_TRUE(NothingLocked());
        // The new group is stored while it is pushed, so the next pass unloads this one and not
        // the group already removed.
        cobble->PushSystems(uiGroup = Testing::GroupBuilder(Ecs::SystemGroupIds::Ui)
                                          .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                                          .Late(std::make_shared<ScreenFadeSystem>(uiLocker, inputLocker, joystickLocker,
                                                                                   fade, Kestrel::CancellationToken{}))
                                          .Build());
        Frame();
    }
}

TEST_F(ScreenFadeSystemTest, TheAwaiterEndsWhenItsRequestIsGone) {
    auto settings = std::make_shared<ScreenFadeSettings>();
    settings->fadeTime = 0.4F;
    Kestrel::Testing::FrameHarness frames;
    // The deleter does nothing because the fixture's unique_ptr owns the world; the awaiter must
    // not outlive it.
    ScreenFadeAwaiter awaiter(std::shared_ptr<Ecs::ICobbleWorld>(cobble.get(), [](auto*) {}), settings);
    auto waiting = awaiter.FadeOut({});
    // The awaiter waits on the loop of this harness, while the fade system runs in Frame(), so the
    // two are stepped separately.
    frames.RunFrame();
    Frame();
    EXPECT_EQ(fade->calls, std::vector<std::string>{"out 0.40"});
    frames.RunFrame();
    EXPECT_FALSE(waiting.IsCompleted());
    fade->Finish();
    // The order matters: Frame() removes the finished request, and only then can a frame of the
    // awaiter's loop find it gone and end the wait.
    Frame();
    frames.RunFrame();
    EXPECT_TRUE(waiting.IsCompleted());
}

}  // namespace
}  // namespace Cobbleton::Ui
