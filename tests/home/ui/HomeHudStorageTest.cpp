/*
 * Follows stored items from a request to views flying onto a HUD counter. DivideInParts and the
 * settings asset are checked on their own; the remaining tests use a fixture world. There a
 * request names a factory, the storage system turns it into one flight entity per group with an
 * origin and a delay, and the animation system waits out the delay, takes a view from the pool and
 * plays an effect at each end. Time runs in frames of 0.01 s, so expected frame numbers follow
 * from the delays and durations in the settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/storage/StorageTestSupport.h"
#include "fx/NullVFXPlayer.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/HomeHUDStorage.h"
#include "items/ItemsTestSupport.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/json/Json.h"
#include "platform/json/Reader.h"
#include "platform/tween/TweenManager.h"
#include "stages/StageTokenSource.h"
#include "support/EngineHarness.h"
#include "ui/WindowFlags.h"
#include "ui/home/HomeHudStorageRequest.h"
#include "ui/home/HomeHUDResourceAnimatorSettings.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Transform;
using Kestrel::Engine::Vector3;
using Settings = Ui::HomeHUDResourceAnimatorSettings;

std::shared_ptr<Settings> MakeSettings(float delay, std::vector<std::pair<std::string, int>> groups, float duration = 0.5f) {
    auto settings = std::make_shared<Settings>();
    settings->delay = delay;
    for (const auto& [id, maxGroupCount] : groups) {
        Settings::Settings entry;
        entry.id = id;
        entry.maxGroupCount = maxGroupCount;
        entry.animationFollowComponent.duration = duration;
        settings->settings.push_back(entry);
    }
    return settings;
}

// A count is shared over the smaller of itself and maxGroupCount: 10 over 3 is 3 each, and the 1
// left over goes to the first, giving 4, 3, 3. Delays rise by 0.1 s per flight and run on across
// items, so stone behind three flights of wood starts at 0.4 s. A skipped item takes no place in
// the sequence: wood after gold and iron still leaves at 0.1 s.
TEST(HomeHudStorageTest, ItemsSplitIntoGroupsAlongOneRunningDelay) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> items;
        std::vector<std::pair<std::string, int>> flights;
        std::vector<float> delays;
    };
    const Case cases[] = {
        {"10 in at most 3", {{"RES_WOOD", 10}}, {{"RES_WOOD", 4}, {"RES_WOOD", 3}, {"RES_WOOD", 3}}, {0.1f, 0.2f, 0.3f}},
        {"a second item goes on", {{"RES_WOOD", 10}, {"RES_STONE", 2}},
         {{"RES_WOOD", 4}, {"RES_WOOD", 3}, {"RES_WOOD", 3}, {"RES_STONE", 1}, {"RES_STONE", 1}},
         {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
        {"2 in at most 5: two of 1", {{"RES_STONE", 2}}, {{"RES_STONE", 1}, {"RES_STONE", 1}}, {0.1f, 0.2f}},
        {"group count 0 and unknown items skipped", {{"RES_GOLD", 5}, {"RES_IRON", 3}, {"RES_WOOD", 1}},
         {{"RES_WOOD", 1}}, {0.1f}},
        {"no count, no flight", {{"RES_WOOD", 0}}, {}, {}},
    };
    Testing::ItemWorld items;
    // RES_GOLD has an entry with a group count of 0, while RES_IRON has no entry; neither may
    // produce a flight or use up a delay.
    const auto settings = MakeSettings(0.1f, {{"RES_WOOD", 3}, {"RES_STONE", 5}, {"RES_GOLD", 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Items::CountedEntityItem> list;
        for (const auto& [id, count] : c.items) {
            list.emplace_back(items.Template(id), count);
        }
        std::vector<HomeHUDStorageAnimationRequest> parts;
        DivideInParts(*settings, list, parts);
        ASSERT_EQ(parts.size(), c.flights.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].item.Id(), c.flights[i].first) << i;
            EXPECT_EQ(parts[i].item.count, c.flights[i].second) << i;
            EXPECT_NEAR(parts[i].delayToSend, c.delays[i], 1e-5f) << i;
        }
    }
}

TEST(HomeHudStorageTest, ThePacksSettingsReadAsTheFlightsNeedThem) {
    std::ifstream file(std::string(COBBLETON_ASSETS_DIR) + "/models/settings/HomeHUDResourceAnimatorSettings.json");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    Settings settings;
    Kestrel::Json::Reader(Kestrel::Json::Parse(text.str()), Kestrel::Json::StorageSettings).Populate(settings);
    EXPECT_FLOAT_EQ(settings.delay, 0.1f);
    const Settings::Settings* wood = settings.Find("RES_WOOD");
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->maxGroupCount, 3);
    EXPECT_FLOAT_EQ(wood->animationFollowComponent.duration, 0.5f);
    EXPECT_EQ(settings.Find("RES_GOLD"), nullptr);
}

// Lets a test cancel the stage's token through source, as an unload would. Each Token() comes from
// the same source, so a cancel reaches flights already under way.
struct StageToken final : Stages::IStageTokenProvider {
    Kestrel::CancellationToken Token() const override { return source.Token(); }
    Kestrel::CancellationTokenSource source;
};

// Keeps the root's name and the offset of each effect in the order played. Without the using line,
// the PlayVfx declared here would hide the base class's other overloads.
struct RecordingVfx final : Fx::NullVFXPlayer {
    using NullVFXPlayer::PlayVfx;
    void PlayVfx(Fx::VFX*, Transform& root, Vector3 offset, float, Kestrel::CancellationToken) override {
        played.push_back({root.GetGameObject().Name(), offset});
    }
    struct Played {
        std::string root;
        Vector3 offset;
    };
    std::vector<Played> played;
};

// A factory with a state view on the HUD and a window point; the HUD animator flies wood to its
// counter under the root (at (100, 0, 0)).
struct Hud {
    // Sets up the links the systems follow: factory to viewEntity through the holder, viewEntity
    // to the state view's transform, animator to the root and the wood counter. Stone has no
    // target here. The window point counts for nothing until Override attaches it to the factory.
    Hud() {
        factory = World().CreateEntity();
        viewEntity = World().CreateEntity();
        stateView.GetTransform().SetPosition({1, 2, 0});
        windowPoint.GetTransform().SetPosition({3, 4, 0});
        root.GetTransform().SetPosition({100, 0, 0});
        counter.GetTransform().SetPosition({100, 50, 0});
        CarriageStateViewComponent view;
        view.transform = &stateView.AddComponent<Kestrel::Engine::RectTransform>();
        World().GetStash<CarriageStateViewComponent>().Set(viewEntity, view);
        World().GetStash<CarriageStateViewHolder>().Set(factory, {viewEntity});
        HomeHUDResourceAnimator hud;
        hud.root = &root.GetTransform();
        hud.settings = {{"RES_WOOD", &counter.GetTransform()}};
        animator = World().CreateEntity();
        World().GetStash<HomeHUDResourceAnimator>().Set(animator, hud);
        storage = std::make_shared<HomeHUDStorageSystem>(settings);
        animation = std::make_shared<HomeHUDStorageAnimationSystem>(settings, vfx, pool, token);
        // Timers tick in Update, and both HUD systems run in Late with storage first, so a request
        // becomes flights with started timers within one frame. Ticking begins in the next frame,
        // which puts the end of a 0.1 s delay near frame 11.
        items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                                      .Late(storage)
                                      .Late(animation)
                                      .Build());
    }
    // Runs before the members are destroyed, so the systems are popped while the world they work
    // on still exists.
    ~Hud() { items.cobble->PopSystems(); }
    Kestrel::Ecs::World& World() { return *items.world; }
    void Store(std::vector<Items::CountedEntityItem> list) {
        World().GetStash<Ui::HomeHudStorageRequest>().Set(World().CreateEntity(), {factory, std::move(list)});
    }
    void OpenWindow() {
        const Entity window = World().CreateEntity();
        World().GetStash<CarriageWindowComponent>().Set(window, {});
        World().GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(window, {});
    }
    void Override() { World().GetStash<HUDResourceAnimationOriginOverrideComponent>().Set(factory, {&windowPoint.GetTransform()}); }
    int Flights() { return World().Filter().With<HomeHUDStorageAnimationRequest>().Build().Count(); }
    // The engine frame comes first, so a tween started in the world's Late phase cannot move
    // before the next Step. Both frames last 0.01 s, which keeps tweens and timers on one clock.
    void Step() {
        engine.RunFrame();
        Testing::RunFrame(World(), 0.01f);
    }
    // Steps until the pool has spawned `count` views in all; the frames they left on.
    std::vector<int> LaunchFrames(int frames) {
        std::vector<int> launched;
        for (int frame = 1; frame <= frames; ++frame) {
            Step();
            // NumTotal grows only when a new view is created, so a reused view would go unnoticed.
            // None is reused here: a flight lasts 0.5 s, about 50 frames, and the longest run is
            // 45. Views leaving together add the same frame once each.
            while (pool->NumTotal() > static_cast<int>(launched.size())) {
                launched.push_back(frame);
            }
        }
        return launched;
    }

    // tweens takes its loop from engine, and wood and stone are templates made in items, so these
    // members must stay in this order.
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    Entity stone = items.Template("RES_STONE");
    std::shared_ptr<Settings> settings = MakeSettings(0.1f, {{"RES_WOOD", 3}, {"RES_STONE", 5}});
    std::shared_ptr<RecordingVfx> vfx = std::make_shared<RecordingVfx>();
    std::shared_ptr<StageToken> token = std::make_shared<StageToken>();
    std::shared_ptr<Ui::HUDResourceAnimationViewPool> pool =
        std::make_shared<Ui::HUDResourceAnimationViewPool>(Kestrel::Di::MemoryPoolSettings{}, [] {
            auto& view = GameObject::Create("View").AddComponent<Ui::HUDResourceAnimationView>();
            return std::static_pointer_cast<Ui::HUDResourceAnimationView>(view.shared_from_this());
        });
    GameObject& stateView = GameObject::Create("StateView");
    GameObject& windowPoint = GameObject::Create("WindowPoint");
    GameObject& root = GameObject::Create("Root");
    GameObject& counter = GameObject::Create("WoodCounter");
    Entity factory;
    Entity viewEntity;
    Entity animator;
    std::shared_ptr<HomeHUDStorageSystem> storage;
    std::shared_ptr<HomeHUDStorageAnimationSystem> animation;
};

// The window point is used only if a window is open, the factory has an override and the
// override's object is alive. Otherwise the state view is the origin. The last case has an
// override but no window, which shows that the override is not a fallback for a lost state view.
TEST(HomeHudStorageTest, FlightsStartFromTheWindowPointOnlyWhileAWindowIsOpenAndItLives) {
    struct Case {
        const char* name;
        bool window;
        bool override;
        bool overrideDies;
        bool stateView;
        const char* origin;  // null: no flights
        bool isWindow;
    };
    const Case cases[] = {
        {"open window with its point", true, true, false, true, "WindowPoint", true},
        {"no window: the state view", false, true, false, true, "StateView", false},
        {"open window, point destroyed: the state view", true, true, true, true, "StateView", false},
        {"open window without a point", true, false, false, true, "StateView", false},
        {"neither: no flights", false, true, false, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud hud;
        if (c.window) {
            hud.OpenWindow();
        }
        if (c.override) {
            hud.Override();
        }
        if (c.overrideDies) {
            GameObject::DestroyImmediate(&hud.windowPoint);
        }
        if (!c.stateView) {
            hud.World().GetStash<CarriageStateViewHolder>().Remove(hud.factory);
        }
        hud.Store({{hud.wood, 10}});
        hud.Step();
        EXPECT_EQ(hud.World().Filter().With<Ui::HomeHudStorageRequest>().Build().Count(), 0) << "the request goes";
        if (c.origin == nullptr) {
            EXPECT_EQ(hud.Flights(), 0);
            continue;
        }
        // 10 wood in at most 3 groups. One Step is 0.01 s, well short of the first 0.1 s delay, so
        // the flight entities still exist.
        ASSERT_EQ(hud.Flights(), 3);
        for (const Entity flight : hud.World().Filter().With<HomeHUDStorageAnimationRequest>().Build()) {
            const auto& request = hud.World().GetStash<HomeHUDStorageAnimationRequest>().Get(flight);
            ASSERT_NE(request.origin.Get(), nullptr);
            EXPECT_EQ(request.origin.Get()->GetGameObject().Name(), c.origin);
            EXPECT_EQ(request.isWindow, c.isWindow);
        }
    }
}

// 6 wood makes three groups of 2 at 0.1, 0.2 and 0.3 s, and the one stone follows at 0.4 s.
// Counted from frame 1, that gives launches at 11, 21, 31 and 41, with one frame of tolerance for
// rounding in the summed steps.
TEST(HomeHudStorageTest, FlightsLeaveOneDelayApartAndLandOnTheCounterWithBothEffects) {
    Hud hud;
    hud.Store({{hud.wood, 6}, {hud.stone, 1}});
    hud.World().GetStash<HomeHUDResourceAnimator>().Get(hud.animator).settings.push_back(
        {"RES_STONE", &hud.counter.GetTransform()});
    const std::vector<int> launched = hud.LaunchFrames(45);
    // Frames of 0.01 s; the timers start in the first frame's late phase.
    ASSERT_EQ(launched.size(), 4u);
    const int expected[] = {11, 21, 31, 41};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(launched[i], expected[i], 1) << i;
    }
    EXPECT_EQ(hud.Flights(), 0) << "no flight entity outlives its timer";
    ASSERT_GE(hud.vfx->played.size(), 3u);
    // The state view's world point, in the root's space.
    EXPECT_EQ(hud.vfx->played[0].root, "Root");
    EXPECT_NEAR(hud.vfx->played[0].offset.x, -99, 1e-4f);
    EXPECT_NEAR(hud.vfx->played[0].offset.y, 2, 1e-4f);
    // Only start effects are dropped: the first flight leaves near frame 11 and lands near 61,
    // after the 45 frames run so far. The 80 steps below reach frame 125, past the last landing
    // near 91.
    hud.vfx->played.clear();
    for (int i = 0; i < 80; ++i) {
        hud.Step();
    }
    EXPECT_EQ(hud.pool->NumActive(), 0) << "every view is back after its flight";
    int finishes = 0;
    for (const auto& played : hud.vfx->played) {
        // The counter at (100, 50) less the root at (100, 0) is (0, 50); start effects sit at
        // (-99, 2) and do not match.
        if (std::abs(played.offset.y - 50) < 1e-4f && std::abs(played.offset.x) < 1e-4f) {
            ++finishes;
        }
    }
    EXPECT_EQ(finishes, 4) << "a finish effect at the counter, in the root's space, per flight";
}

// The window point is read as local to the root, so the root's position is added: 3 + 100 = 103.
// The state view's world point has it subtracted instead, 1 - 100 = -99. Twelve frames end just
// after the launch, so only the start effect has played.
TEST(HomeHudStorageTest, AFlightFromAWindowStartsAtItsPointTakenInTheRootsSpace) {
    Hud hud;
    hud.OpenWindow();
    hud.Override();
    hud.Store({{hud.wood, 1}});
    hud.LaunchFrames(12);
    ASSERT_EQ(hud.pool->NumTotal(), 1);
    ASSERT_EQ(hud.vfx->played.size(), 1u);
    // (3, 4) as a local point of the root at (100, 0, 0).
    EXPECT_NEAR(hud.vfx->played[0].offset.x, 103, 1e-4f);
    EXPECT_NEAR(hud.vfx->played[0].offset.y, 4, 1e-4f);
}

// Two stones make two flights, due at 0.1 and 0.2 s, and 30 frames cover both. The warning is
// still expected once, not per flight. The Russian texts say the item goes without a view, for
// lack of a HUD target or of the HUD animator.
TEST(HomeHudStorageTest, FlightsThatCannotFlyGoWithoutAViewAndWarnOncePerItem) {
    struct Case {
        const char* name;
        bool removeAnimator;
        const char* warning;
    };
    const Case cases[] = {
        {"no target for the item", false, "RES_STONE без вида: нет цели на HUD"},
        {"no HUD animator", true, "RES_STONE без вида: нет аниматора HUD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud hud;
        if (c.removeAnimator) {
            hud.World().DisposeEntity(hud.animator);
        }
        auto log = Kestrel::Testing::InstalledLogCapture::Install();
        hud.Store({{hud.stone, 2}});
        hud.LaunchFrames(30);
        log->Uninstall();
        EXPECT_EQ(hud.Flights(), 0) << "both flights end with their timers";
        EXPECT_EQ(hud.pool->NumTotal(), 0);
        int warnings = 0;
        for (const std::string& line : log->lines) {
            warnings += line.find(c.warning) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(warnings, 1);
    }
}

// Cancelling the stage token ends a flight in mid-air. With the root alive the finish effect still
// plays and the view returns to the pool; with the root destroyed no effect may play.
TEST(HomeHudStorageTest, AnUnloadEndsFlightsWithTheirFinishOnlyWhileTheRootLives) {
    for (const bool rootGone : {false, true}) {
        SCOPED_TRACE(rootGone ? "root gone" : "root alive");
        Hud hud;
        hud.Store({{hud.wood, 1}});
        // Launched near frame 11 and due to land near 61, the flight is under way at frame 15, so
        // an effect right after the cancel is not an ordinary landing.
        hud.LaunchFrames(15);
        ASSERT_EQ(hud.pool->NumActive(), 1);
        hud.vfx->played.clear();
        if (rootGone) {
            GameObject::DestroyImmediate(&hud.root);
        }
        hud.token->source.Cancel();
        hud.Step();
        hud.Step();
        EXPECT_EQ(hud.vfx->played.size(), rootGone ? 0u : 1u);
        if (!rootGone) {
            EXPECT_EQ(hud.pool->NumActive(), 0) << "the view is back";
        }
    }
}

}  // namespace
}  // namespace Cobbleton::Home
