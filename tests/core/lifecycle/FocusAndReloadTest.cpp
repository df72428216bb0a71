/*
 * Platform pause and focus reports are fed to a running engine to see how they become focus
 * events, measured absences and application reloads. The fixture boots a scene from files,
 * installs the project's lifecycle bindings and records what the focus service raises. Events are
 * queued and reach the services when a frame runs, so a test delivers them, steps frames and then
 * looks at the records or the loaded scenes. A reload goes through the shared locker and ends with
 * a freshly loaded boot scene.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "core/lifecycle/IAppReloader.h"
#include "core/lifecycle/IAppReloadingLocker.h"
#include "core/lifecycle/IFocusService.h"
#include "core/lifecycle/LifecycleComponents.h"
#include "core/lifecycle/ProjectCommonInstaller.h"
#include "core/logging/IClientLogger.h"
#include "platform/di/Container.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/SceneManager.h"
#include "support/EngineHarness.h"

namespace Kestrel {
namespace {

using Engine::FocusEvent;
using Engine::PauseEvent;
using ::testing::ElementsAre;
using ::testing::FloatNear;

// Keeps the messages in order so that a test can compare the complete log.
struct Lines final : IClientLogger {
    void Log(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// The lifecycle services as the project installer binds them, on a runtime with a boot scene.
struct FocusAndReloadTest : ::testing::Test {
    FocusAndReloadTest() {
        // The order matters: the components are registered and the scene files written before the
        // engine is built on that folder, and the boot scene is loaded before the container
        // starts.
        RegisterLifecycleComponents();
        content.Write("scenes/Boot.json", R"({"objects": [{"name": "Boot"}]})");
        content.Write("scenes/Stage.json", R"({"objects": [{"name": "Stage"}]})");
        engine.emplace(Engine::RuntimeOptions{content.Path()});
        Scenes().LoadScene("Boot");
        // The load is carried out by a frame, so the scene is in place before the services are
        // created.
        engine->RunFrame();
        container->SetObjectModel(engine->runtime.GetObjectModel());
        container->Install<ProjectCommonInstaller>();
        container->Bind<IClientLogger>().FromInstance(logger).AsSingle();
        container->Start(&engine->frames.loop);
        focus = container->Resolve<IFocusService>();
        focus->OnFocusLost().Add([this] { events.push_back("lost"); });
        focus->OnFocusRegained().Add([this](float away) {
            events.push_back("regained");
            timesAway.push_back(away);
        });
    }
    ~FocusAndReloadTest() override { container->Teardown(); }

    Engine::SceneManager& Scenes() { return engine->runtime.GetSceneManager(); }
    // The events are queued together and delivered by a single frame, so one frame may see several
    // reports.
    void Deliver(std::initializer_list<Engine::PlatformEvent> platformEvents) {
        for (const auto& event : platformEvents) {
            engine->events.Enqueue(event);
        }
        engine->RunFrame();
    }
    // Leaving reports the lost focus before the pause, and coming back mirrors that order.
    void Leave() { Deliver({FocusEvent{false}, PauseEvent{true}}); }
    void ComeBack() { Deliver({PauseEvent{false}, FocusEvent{true}}); }

    Engine::Testing::TempFolder content;
    // Optional because it cannot be built until the scene files exist. The folder is declared
    // above it and therefore outlives it.
    std::optional<Kestrel::Testing::EngineHarness> engine;
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    std::shared_ptr<Lines> logger = std::make_shared<Lines>();
    std::shared_ptr<IFocusService> focus;
    std::vector<std::string> events;
    std::vector<float> timesAway;
};

// Two reports in the same direction must count as one change. The eight platform reports make two
// rounds of leaving and returning, and the three direct calls make a third because the repeated
// Pause() adds nothing: true and false, three times over.
TEST_F(FocusAndReloadTest, PauseAndFocusReportsBecomeOneChangeEach) {
    auto dispatcher = container->Resolve<AppLifecycleDispatcher>();
    std::vector<bool> raised;
    dispatcher->OnPause().Add([&](bool paused) { raised.push_back(paused); });

    Leave();
    ComeBack();
    Deliver({PauseEvent{true}, FocusEvent{false}, FocusEvent{true}, PauseEvent{false}});
    dispatcher->Pause();
    dispatcher->Pause();
    dispatcher->Unpause();
    EXPECT_THAT(raised, ElementsAre(true, false, true, false, true, false));
    // The dispatcher lives on an object of its own in the scene.
    EXPECT_EQ(dispatcher->GetGameObject().GetScene(), Scenes().GetActiveScene());
}

TEST_F(FocusAndReloadTest, LeavingAndComingBackReportTheRealSecondsAway) {
    // With time at a quarter of its speed, a scaled clock would give about 500 seconds for the
    // absence of 2000, so the test can tell the two clocks apart.
    engine->frames.loop.Time().SetTimeScale(0.25f);
    Leave();
    engine->frames.driver.AdvanceInBackground(2000);
    ComeBack();
    EXPECT_THAT(events, ElementsAre("lost", "regained"));
    ASSERT_EQ(timesAway.size(), 1u);
    // The frame that delivered the return adds one frame of real time.
    EXPECT_THAT(timesAway[0], FloatNear(2000 + engine->frames.driver.DeltaTime(), 1e-3f));
    EXPECT_THAT(logger->lines, ElementsAre("lostFocus", "gainedFocus"));
}

TEST_F(FocusAndReloadTest, ComingBackAfterTheLongestAbsenceReloadsOnlyWhenAllowed) {
    const float frame = engine->frames.driver.DeltaTime();
    const struct {
        bool allowed;
        double away;
        bool reloads;
    } cases[] = {{false, 2000, false}, {true, 899.9 - frame, false}, {true, 900 - frame, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        events.clear();
        if (c.allowed) {
            focus->AllowApplicationReload();
        }
        // A reloaded boot scene has the same name as before, so the handle is what tells the new
        // one from the old.
        const int boot = Scenes().GetSceneAt(0).Handle();
        Leave();
        engine->frames.driver.AdvanceInBackground(c.away);
        ComeBack();
        // The reload needs frames to get its lock and to load the scene.
        engine->RunFrames(2);
        // Leaving always records "lost", so there is a last event to read; after a reload
        // "regained" must not follow it.
        EXPECT_EQ(events.back() == "regained", !c.reloads);
        EXPECT_EQ(Scenes().GetSceneAt(0).Handle() != boot, c.reloads);
        EXPECT_EQ(Scenes().GetSceneAt(0).Name(), "Boot");
    }
}

TEST_F(FocusAndReloadTest, AReloadWaitsForTheHoldsThenReplacesEverySceneByTheBootScene) {
    // Added beside the boot scene, so the test can see that a reload removes more than the scene
    // it replaces.
    Scenes().LoadScene("Stage", Engine::LoadSceneMode::Additive);
    engine->RunFrame();
    auto locker = container->Resolve<IAppReloadingLocker>();
    auto holding = locker->Hold();
    engine->RunFrame();
    ASSERT_TRUE(holding.IsCompletedSuccessfully());
    const int boot = Scenes().GetSceneAt(0).Handle();

    container->Resolve<IAppReloader>()->Reload();
    engine->RunFrames(3);
    // Three frames have passed and both scenes still stand, because the hold is out.
    EXPECT_EQ(Scenes().SceneCount(), 2);
    holding.Result()->Dispose();
    engine->RunFrames(2);
    ASSERT_EQ(Scenes().SceneCount(), 1);
    EXPECT_EQ(Scenes().GetSceneAt(0).Name(), "Boot");
    EXPECT_NE(Scenes().GetSceneAt(0).Handle(), boot);
    // The reload's handle went as soon as the load was asked for.
    auto next = locker->Hold();
    // A reload handle that was still out would keep this hold waiting.
    engine->RunFrame();
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

// The container is torn down early, and the fixture's destructor then does it again, so a second
// teardown has to be harmless.
TEST_F(FocusAndReloadTest, DisposedFocusServiceHearsNothing) {
    container->Teardown();
    auto dispatcher = Engine::GameObject::Find("AppLifecycleDispatcher");
    // The dispatcher's object has outlived the container. Without this check the silence below
    // could simply mean that nobody was left to raise the events.
    ASSERT_NE(dispatcher, nullptr);
    Leave();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(logger->lines.empty());
}

}  // namespace
}  // namespace Kestrel
