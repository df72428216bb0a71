/*
 * Opens and closes test windows and checks what the exploration and home HUD controllers do with
 * the HUD, its additions, the popup and the home screen. The window manager and the controllers
 * share one event bus, through which a window's opening or closing reaches the HUD. HudRig holds
 * what both controllers need, and each derived rig adds its own controller, initialized last and
 * disposed first. Button handlers are called on the view and judged by the log, the camera and the
 * number of home loads. The model and the zoom button are tested without a controller.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/IGameCameraController.h"
#include "home/components/HomeLocationTransitionLocker.h"
#include "items/components/InventoryModel.h"
#include "platform/ecs/World.h"
#include "quests/hints/AnimationParams.h"
#include "quests/hints/IPopupMessage.h"
#include "support/QuietAnalyticEventsSender.h"
#include "support/QuietGameLogger.h"
#include "ui/WindowAdditionComponent.h"
#include "ui/WindowFixture.h"
#include "ui/hud/HUDModel.h"
#include "ui/hud/HUDView.h"
#include "ui/hud/ZoomButtonView.h"
#include "ui/hud/controllers/HUDControllers.h"
#include "ui/lockers/Lockers.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Ui::Testing::FullscreenWindow;
using Kestrel::Ui::Testing::TestWindow;
using Kestrel::Ui::Testing::WindowA;
using Kestrel::Ui::Testing::WindowB;
using Kestrel::Ui::Testing::WindowC;

// WindowA hides the HUD (the default), WindowB allows it, WindowC is fullscreen and allows it.
struct HudWorld final : Ecs::ICobbleWorld {
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    // The tests put entities into this same world, which is how a controller comes to see a home
    // lock.
    Kestrel::Ecs::World& Get() override { return world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return {}; }
    bool IsWorldReady() override { return true; }
    void Dispose() override {}
    Kestrel::Ecs::World world;
};

struct ZoomCamera final : Camera::IGameCameraController {
    void SetView(Camera::GameCameraView&) override {}
    bool IsZoomOut() const override { return zoomOut; }
    float ZoomOutPercent() const override { return zoomOut ? 1.0f : 0.0f; }
    void ToggleZoom() override { zoomOut = !zoomOut; }
    void SetTarget(Kestrel::Engine::Transform&) override {}
    void ToggleTrack(bool) override {}
    // Finishes without suspending, so a caller that awaits it goes straight on.
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform>, Quest::AnimationParams,
                                    Kestrel::CancellationToken) override {
        co_return true;
    }
    bool zoomOut = false;
};

// Zoom changes and messages go into one list, so a test can check their order relative to each
// other.
struct Lines final : Testing::QuietGameLogger {
    void LogZoom(bool isZoomOut) override { lines.push_back(isZoomOut ? "zoom out" : "zoom in"); }
    void LogMessage(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

template <class TView>
struct HudRig : Kestrel::Ui::Testing::WindowFixture {
    HudRig() {
        // The first flag of Mark is fullscreen, the second allows the HUD.
        Add<WindowB>([](GameObject& o) { o.GetComponent<TestWindow>()->Mark(false, true); });
        Add<WindowC>([](GameObject& o) { o.GetComponent<TestWindow>()->Mark(true, true); });
        // The windows root gets the same bus as the controllers; with a bus of its own, its
        // windows would open without the HUD noticing.
        Root().Construct(NewFactory(), locker, eventBus);
        auto& hud = GameObject::Create("HUD");
        canvas = &hud.AddComponent<Kestrel::Engine::Canvas>();
        view = &hud.AddComponent<TView>();
        view->canvas = canvas;
        // A child of the HUD and active from the start, so a test can see it go off and come back
        // with the HUD.
        auto& extra = GameObject::Create("Addition", &hud.GetTransform());
        addition = &extra.AddComponent<Kestrel::Ui::WindowAdditionComponent>();
    }
    // A modal open stacks on an open window (a main one waits for the container to empty).
    template <class W>
    void Open(bool modal = false) {
        // The task is kept while six frames carry the opening through, and only then let go. Tests
        // can therefore check the result right after this call.
        auto open = modal ? managerPtr->OpenModalSubwindow<W>() : managerPtr->OpenSubwindow<W>();
        Frames(6);
        open.Forget();
    }
    template <class W>
    void Close() {
        auto close = managerPtr->CloseSubwindow<W>(false);
        Frames(6);
        close.Forget();
    }
    bool HudShown() const { return canvas->Enabled(); }
    // shared_from_this gives a pointer to a base type, hence the cast. The result shares ownership
    // with the object's existing owner instead of starting a second count.
    std::shared_ptr<TView> View() { return std::static_pointer_cast<TView>(view->shared_from_this()); }

    std::shared_ptr<Kestrel::Ui::WindowsEventBus> eventBus = std::make_shared<Kestrel::Ui::WindowsEventBus>();
    // Takes the bus, so it must be declared after it.
    std::shared_ptr<Locker::HUDLocker> hudLocker = std::make_shared<Locker::HUDLocker>(doorKeeper, eventBus, nullptr);
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    std::shared_ptr<HUDModel> model = std::make_shared<HUDModel>(std::make_shared<Items::InventoryModel>());
    Kestrel::Engine::Canvas* canvas = nullptr;
    TView* view = nullptr;
    Kestrel::Ui::WindowAdditionComponent* addition = nullptr;
};

struct ExplorationRig : HudRig<ExplorationHUDView> {
    ExplorationRig() {
        // Counts how often a home load is asked for; the tests read the counter, not the command.
        // The lambda holds this, so the factory must not be used once the rig is gone.
        homeFactory->SetCreator([this] {
            ++homeLoads;
            return std::make_shared<Stages::LoadHomeStageCommand>(world, nullptr);
        });
        controller = std::make_shared<ExplorationHUDController>(View(), model, managerPtr, hudLocker, eventBus, popup,
                                                                world, nullptr, camera,
                                                                std::make_shared<Testing::QuietAnalyticEventsSender>(),
                                                                logger, homeFactory);
        // Runs in the constructor body, when all members and the base rig's views exist.
        controller->Initialize();
    }
    // Runs before the members and the base rig are destroyed, so the controller lets go while the
    // bus, the locker and the view are still there.
    ~ExplorationRig() { controller->Dispose(); }

    std::shared_ptr<HudWorld> world = std::make_shared<HudWorld>();
    std::shared_ptr<ZoomCamera> camera = std::make_shared<ZoomCamera>();
    std::shared_ptr<Lines> logger = std::make_shared<Lines>();
    std::shared_ptr<Stages::LoadHomeStageCommand::Factory> homeFactory =
        std::make_shared<Stages::LoadHomeStageCommand::Factory>();
    int homeLoads = 0;
    std::shared_ptr<ExplorationHUDController> controller;
};

// One lock covers any number of windows. The fullscreen window takes it, the modal on top adds
// none, and closing the modal must not release it while the first is still open.
TEST(HudControllerTest, TheFirstCoveringWindowTakesTheOnlyHudLockAndTheLastToCloseGivesItBack) {
    ExplorationRig rig;
    rig.Open<FullscreenWindow>();
    EXPECT_TRUE(rig.controller->IsHudLocked());
    EXPECT_FALSE(rig.HudShown());
    EXPECT_FALSE(rig.addition->GetGameObject().ActiveSelf()) << "an active addition goes off with the HUD";

    rig.Open<WindowA>(true);
    // Without a modal that really opened, the close below would prove nothing.
    ASSERT_NE(rig.Find<WindowA>(), nullptr);
    rig.Close<WindowA>();
    EXPECT_TRUE(rig.controller->IsHudLocked()) << "the fullscreen window still covers the HUD";
    EXPECT_FALSE(rig.HudShown());

    rig.Close<FullscreenWindow>();
    EXPECT_FALSE(rig.controller->IsHudLocked());
    EXPECT_TRUE(rig.HudShown());
    EXPECT_TRUE(rig.addition->GetGameObject().ActiveSelf());
}

// The lock and the popup are separate matters: this window takes no lock, yet its opening hides
// the popup once.
TEST(HudControllerTest, AWindowAllowingTheHudLeavesItShownButHidesThePopup) {
    ExplorationRig rig;
    rig.Open<WindowB>();
    EXPECT_FALSE(rig.controller->IsHudLocked());
    EXPECT_TRUE(rig.HudShown());
    EXPECT_EQ(rig.popup->hidden, 1);
}

// The controller turned the addition off with the HUD and would turn it on again at the close. By
// then the object is gone, so it must be passed over with a warning while the HUD still comes
// back.
TEST(HudControllerTest, AnAdditionDestroyedWhileTheHudHidIsSkipped) {
    ExplorationRig rig;
    rig.Open<FullscreenWindow>();
    Kestrel::Engine::Object::DestroyImmediate(&rig.addition->GetGameObject());
    rig.Close<FullscreenWindow>();
    EXPECT_TRUE(rig.HudShown());
    const auto& lines = rig.logCapture.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Warning: Пропускаем задестроенный addition объект"), lines.end());
}

// Each case either loads home once or not at all. A missing locker and an empty lock table both
// count as open. A lock refuses, and shows a message only if it carries a hint.
TEST(HudControllerTest, GoingHomeShowsTheLockHintWhenLockedAndCountsAsOpenWithoutALocker) {
    struct Case {
        const char* name;
        bool hasLocker;
        std::vector<Home::HomeLocationTransitionLockType> locks;
        int loads;
        // Defaults to true, so only the case about a missing hint has to state it.
        bool hasHint = true;
    };
    const Case cases[] = {
        {"no home mirror yet", false, {}, 1},
        {"no active lock", true, {}, 1},
        {"a battle lock", true, {Home::HomeLocationTransitionLockType::BattleState}, 0},
        {"a lock without a hint refuses quietly", true, {Home::HomeLocationTransitionLockType::BattleState}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExplorationRig rig;
        if (c.hasLocker) {
            auto& locker = rig.world->world.GetStash<Home::HomeLocationTransitionLocker>().Add(rig.world->world.CreateEntity());
            // The table lives behind a pointer that starts out null, so it has to be created even
            // for the case with no locks in it.
            locker.activeLocks = std::make_unique<Home::HomeTransitionLockTable>();
            for (const auto type : c.locks) {
                locker.activeLocks->emplace_back(type, Home::HomeTransitionLockData{});
            }
            if (c.hasHint) {
                locker.highestPriorityLockHint = {"UI", "home_locked"};
            }
            // Comes after the component is filled in, so the new entity is in place before
            // EnterHome looks for a locker.
            rig.world->world.Commit();
        }
        rig.view->EnterHome();
        EXPECT_EQ(rig.homeLoads, c.loads);
        // One message is due only when the load was refused and a hint exists; the other cases
        // expect none.
        EXPECT_EQ(rig.popup->shown.size(), c.loads == 0 && c.hasHint ? 1u : 0u);
        // The check for emptiness comes first because back() on an empty vector is undefined.
        const bool logged = !rig.logger->lines.empty() && rig.logger->lines.back() == "UI: Переход на домашку";
        EXPECT_EQ(logged, c.loads == 1);
    }
}

// The camera starts zoomed in, so two taps log "zoom out" then "zoom in" and end where they began.
// Opening the settings adds no line, which is why the map follows the inventory directly in the
// list.
TEST(HudControllerTest, TheButtonsLogTheirLinesAndOpenTheirWindows) {
    ExplorationRig rig;
    rig.view->ToggleZoom();
    rig.view->ToggleZoom();
    rig.view->OpenInventory();
    rig.view->OpenSettings();
    rig.view->OpenMap();
    rig.view->OpenEquipment();
    EXPECT_EQ(rig.logger->lines, (std::vector<std::string>{"zoom out", "zoom in", "UI: Открыть инвентарь",
                                                            "UI: Открыть карту", "UI: Открыть экипировку"}));
    EXPECT_FALSE(rig.camera->zoomOut);
}

struct HomeRig : HudRig<HomeHUDView> {
    HomeRig() {
        // The home screen and the status canvas are objects of their own, outside the HUD, so
        // turning off the HUD's canvas does not affect them.
        auto& screen = GameObject::Create("MainHomeScreen");
        home = &screen.AddComponent<MainHomeScreen>();
        auto& status = GameObject::Create("Status");
        carriages = &status.AddComponent<Kestrel::Engine::Canvas>();
        statusView = &status.AddComponent<CarriageStatusViewContainer>();
        statusView->carriagesCanvas = carriages;
        controller = std::make_shared<HomeHUDController>(
            View(), model, managerPtr, hudLocker, eventBus, popup,
            std::static_pointer_cast<MainHomeScreen>(home->shared_from_this()),
            std::static_pointer_cast<CarriageStatusViewContainer>(statusView->shared_from_this()), nullptr);
        controller->Initialize();
    }
    ~HomeRig() { controller->Dispose(); }
    // Needs both the screen and the carriages canvas. A true result proves that both are on; a
    // false one only that at least one is off.
    bool HomeScreenShown() const { return home->GetGameObject().ActiveSelf() && carriages->Enabled(); }

    MainHomeScreen* home = nullptr;
    Kestrel::Engine::Canvas* carriages = nullptr;
    CarriageStatusViewContainer* statusView = nullptr;
    std::shared_ptr<HomeHUDController> controller;
};

// The first window takes the lock and hides the popup, count 1. The modal opens while the lock is
// held, so the count stays 1. Once both are closed, the HUD and the home screen are back.
TEST(HomeHudControllerTest, AFullscreenWindowHidesTheHomeScreenAndFurtherOpensLeaveThePopupAlone) {
    HomeRig rig;
    rig.Open<FullscreenWindow>();
    EXPECT_FALSE(rig.HomeScreenShown());
    EXPECT_EQ(rig.popup->hidden, 1);
    rig.Open<WindowA>(true);
    EXPECT_EQ(rig.popup->hidden, 1) << "the HUD lock is held: the popup stays";
    rig.Close<WindowA>();
    rig.Close<FullscreenWindow>();
    EXPECT_TRUE(rig.HomeScreenShown());
    EXPECT_TRUE(rig.HudShown());
}

// Only a fullscreen window turns the home screen off. WindowA is not fullscreen: it takes the HUD
// lock and leaves the screen behind it on.
TEST(HomeHudControllerTest, AWindowHidingTheHudLeavesTheHomeScreenOn) {
    HomeRig rig;
    rig.Open<WindowA>();
    EXPECT_TRUE(rig.controller->IsHudLocked());
    EXPECT_TRUE(rig.HomeScreenShown());
}

// Raised twice, once before Dispose and once after. A count of 1 shows both that Initialize
// subscribed the model and that Dispose ended the subscription.
TEST(HudModelTest, AnInventoryChangeReachesTheHud) {
    auto inventory = std::make_shared<Items::InventoryModel>();
    HUDModel model(inventory);
    model.Initialize();
    int updates = 0;
    model.OnResourceUpdate.Add([&](const Items::CountedEntityItem&) { ++updates; });
    inventory->OnResourcesUpdate().Raise(Items::CountedEntityItem{});
    model.Dispose();
    inventory->OnResourcesUpdate().Raise(Items::CountedEntityItem{});
    EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace Cobbleton::Ui

namespace Cobbleton::Ui {
namespace {

TEST(ZoomButtonViewTest, ItStartsFromItsEditorStateAndFlipsOnEachTap) {
    Kestrel::Testing::EngineHarness engine;
    auto& button = Kestrel::Engine::GameObject::Create("ZoomButton");
    auto& in = Kestrel::Engine::GameObject::Create("ZoomIn", &button.GetTransform());
    auto& out = Kestrel::Engine::GameObject::Create("ZoomOut", &button.GetTransform());
    // Inactive while the fields are set, so the view wakes with both icons and its starting state
    // in place.
    button.SetActive(false);
    auto& view = button.AddComponent<ZoomButtonView>();
    view.zoomIn = &in;
    view.zoomOut = &out;
    view.isZoomedIn = true;
    button.SetActive(true);
    engine.RunFrame();
    EXPECT_TRUE(in.ActiveSelf());
    EXPECT_FALSE(out.ActiveSelf());
    // Swaps the two icons at once, without a frame in between.
    view.ChangeState();
    EXPECT_FALSE(in.ActiveSelf());
    EXPECT_TRUE(out.ActiveSelf());
}

}  // namespace
}  // namespace Cobbleton::Ui
