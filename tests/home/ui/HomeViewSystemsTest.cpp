/*
 * Runs the home screen's view systems, and some views on their own, against small worlds built by
 * fixture structs. The shared fixture holds a player with an item storage, two item templates and
 * an engine; others add a resource panel, a warehouse with a balloon pool, or a scrolling row of
 * tabs. System tests change components, set the marker that reports the change, run a frame and
 * read the resulting texts, balloons or components. Holding or dropping items reports nothing by
 * itself, so a refresh needs its marker. View tests call the views directly and step the engine to
 * pass time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/factory/FactoryComponents.h"
#include "home/reception/ReceptionComponents.h"
#include "home/ui/CarriageScrollView.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageStateViewSystems.h"
#include "home/ui/CarriageView.h"
#include "home/ui/ResourcePanel.h"
#include "home/warehouse/WarehouseComponents.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemDataModels.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/async/CompletionSource.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineHarness.h"
#include "ui/common/CommonControls.h"
#include "ui/routing/FocusHighlight.h"
#include "ui/routing/Routers.h"
#include "units/components/PlayerComponents.h"
#include "world/common/CommonTags.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/IsDirtyFlag.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Color;
using Kestrel::Engine::GameObject;
using Testing::GroupBuilder;

// A world with wood and gold, a player, and an engine for the views.
struct Home {
    Home() {
        player = items.world->CreateEntity();
        items.world->GetStash<Units::PlayerUnitStateComponent>().Set(player, {"PLAYER", 0, {}});
        items.world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
    }
    // Some tests use only views and push no systems, so the pop is guarded. pushed is a flag and
    // not a count: a second Push on the same Home would leave one group behind.
    ~Home() {
        if (pushed) {
            items.cobble->PopSystems();
        }
    }
    void Push(GroupBuilder builder) {
        items.cobble->PushSystems(builder.Build());
        pushed = true;
    }
    // Adds to what is already held and does not set the count. Like Drop, it sets no marker, so
    // systems waiting for ItemStorageChangedFrame need a StorageChanged call as well.
    void Hold(Entity item, int count) { World().GetStash<Items::ItemStorage>().Get(player).AddItem(item, count); }
    void Drop(const char* id, int count) { World().GetStash<Items::ItemStorage>().Get(player).RemoveItem(id, count); }
    void StorageChanged() { World().GetStash<Items::ItemStorageChangedFrame>().Set(player, {}); }
    Entity Warehouse(std::vector<Items::CountedEntityItem> capacity) {
        const Entity warehouse = World().CreateEntity();
        World().GetStash<WarehouseComponent>().Set(warehouse, {});
        Items::ItemReceiver receiver;
        receiver.items = std::move(capacity);
        World().GetStash<Items::ItemReceiver>().Set(warehouse, receiver);
        return warehouse;
    }
    Kestrel::Ecs::World& World() { return *items.world; }

    // tweens runs on engine's loop, and wood and gold are templates made in items, so these
    // members must stay in this order.
    Kestrel::Testing::EngineHarness engine{{}, 0.01f};
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::ItemWorld items;
    Entity wood = items.Template("RES_WOOD");
    Entity gold = items.Template("RES_GOLD");
    Entity player;
    bool pushed = false;
};

// The request becomes a CarriagesWindowReinitializeFrame in Update, a Late system sees it in the
// same frame, and Cleanup removes it. A late reader thus gets one frame in which to react to a
// request.
TEST(CarriagesWindowReinitializationTest, TheRequestBecomesAFrameSeenLateInItsFrameAndGoneAfterCleanup) {
    Testing::Events events;
    Home home;
    // -1 stands for a late step that has not run, which a count of 0 could not show.
    int seen = -1;
    auto& frames = home.World().Filter().With<CarriagesWindowReinitializeFrame>().Build();
    home.Push(GroupBuilder(Ecs::SystemGroupIds::Stage)
                  .Update(std::make_shared<CarriagesWindowReinitializationSystem>())
                  .Late(std::make_shared<Testing::StepSystem<Ecs::Systems::SimpleLateUpdateSystem<>>>(
                      events, "late", [&](Kestrel::Ecs::World&) { seen = frames.Count(); }))
                  .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>()));
    const Entity request = home.World().CreateEntity();
    home.World().GetStash<CarriagesWindowReinitializeRequest>().Set(request, {});
    home.items.Frame();
    EXPECT_EQ(seen, 1);
    home.World().Commit();
    EXPECT_EQ(frames.Count(), 0) << "the marker lives one frame";
    EXPECT_FALSE(request.IsAlive()) << "the request's entity is removed";
    home.items.Frame();
    EXPECT_EQ(seen, 0);
}

// A panel of wood (over the warehouses' maximum, white below and red at it) and gold, with an
// inhabitant counter; template texts "-".
struct Panel {
    // The models are named after the item template ids, the only link here between a counter and
    // the stored items. Wood alone shows a maximum; gold keeps the default for shouldShowMaxCount.
    // The constructor also pushes the system, so a Home takes one Panel.
    explicit Panel(Home& home) {
        wood->SetName("RES_WOOD");
        gold->SetName("RES_GOLD");
        ResourcePanel value;
        value.inhabitantCounter = &MakeText("Inhabitants");
        ResourcePanel::ItemCounter woodCounter;
        woodCounter.item = wood;
        woodCounter.counter = &MakeText("Wood");
        woodCounter.shouldShowMaxCount = true;
        woodCounter.settings = {Color::White(), Color::Red()};
        ResourcePanel::ItemCounter goldCounter;
        goldCounter.item = gold;
        goldCounter.counter = &MakeText("Gold");
        value.itemCounters = {woodCounter, goldCounter};
        entity = home.World().CreateEntity();
        home.World().GetStash<ResourcePanel>().Set(entity, value);
        home.Push(GroupBuilder(Ecs::SystemGroupIds::Stage).Late(std::make_shared<ResourcePanelSystem>()));
    }
    // The "-" marks a text the system has not written yet, so a test can tell an untouched counter
    // from one that was refreshed.
    static Kestrel::Engine::Text& MakeText(const char* name) {
        auto& text = GameObject::Create(name).AddComponent<Kestrel::Engine::Text>();
        text.SetText("-");
        return text;
    }
    const Kestrel::Engine::Text& Counter(Home& home, std::size_t index) {
        return *home.World().GetStash<ResourcePanel>().Get(entity).itemCounters[index].counter.Get();
    }

    std::shared_ptr<Items::ItemDataModel> wood = std::make_shared<Items::ItemDataModel>();
    std::shared_ptr<Items::ItemDataModel> gold = std::make_shared<Items::ItemDataModel>();
    Entity entity;
};

// The maximum is summed over the warehouses: 100 + 50 = 150, or 0 with none. Wood turns red once
// its count reaches the maximum, so 150/150 and 5/0 are red and 149/150 is white. Gold shows its
// count alone, cut down and not rounded up: 12500 becomes 12K. A first gold count of 0 leaves the
// template text in place.
TEST(ResourcePanelSystemTest, CountsShowOverTheWarehousesMaximumInNotationAndColour) {
    struct Case {
        const char* name;
        std::vector<int> warehouses;
        int wood;
        int gold;
        std::string woodText;
        std::string goldText;
        Color woodColor;
    };
    const std::vector<Case> cases = {
        {"no warehouse", {}, 5, 0, "5/0", "-", Color::Red()},
        {"nothing held yet", {100}, 0, 0, "0/100", "-", Color::White()},
        {"two warehouses", {100, 50}, 150, 12500, "150/150", "12K", Color::Red()},
        {"below the maximum", {100, 50}, 149, 3, "149/150", "3", Color::White()},
    };
    for (const Case& c : cases) {
        Home home;
        for (const int capacity : c.warehouses) {
            home.Warehouse({{home.wood, capacity}});
        }
        Panel panel(home);
        home.Hold(home.wood, c.wood);
        home.Hold(home.gold, c.gold);
        // The dirty flag refreshes the panel without a reported storage change. The system has to
        // take it off again, or the panel would count as dirty in later frames too.
        home.World().GetStash<Ecs::Database::IsDirtyFlag>().Set(panel.entity, {});
        home.items.Frame();
        EXPECT_EQ(panel.Counter(home, 0).GetText(), c.woodText) << c.name;
        EXPECT_EQ(panel.Counter(home, 0).GetColor(), c.woodColor) << c.name;
        EXPECT_EQ(panel.Counter(home, 1).GetText(), c.goldText) << c.name;
        EXPECT_FALSE(home.World().GetStash<Ecs::Database::IsDirtyFlag>().Has(panel.entity)) << c.name;
    }
}

// A counter is rewritten only when its count or maximum differs from what it holds, and both start
// at 0. So 0/0 leaves the "-" here, while 0/100 in the table test is written because the maximum
// differs.
TEST(ResourcePanelSystemTest, AFirstCountOfZeroKeepsTheTemplateTextAndChangesFollowTheStorage) {
    Home home;
    Panel panel(home);
    home.World().GetStash<Ecs::Database::IsDirtyFlag>().Set(panel.entity, {});
    home.items.Frame();
    EXPECT_EQ(panel.Counter(home, 0).GetText(), "-") << "0 over 0 is what the counter holds already";
    // The first frame used up the dirty flag, so this change stays unseen until StorageChanged
    // reports it.
    home.Hold(home.gold, 7);
    home.items.Frame();
    EXPECT_EQ(panel.Counter(home, 1).GetText(), "-") << "no storage change reported, no refresh";
    home.StorageChanged();
    home.items.Frame();
    EXPECT_EQ(panel.Counter(home, 1).GetText(), "7");
}

// All five inhabitants are in the reception's list and the first two carry IsWorkingFlag, hence
// 2/5. The panel is not marked dirty: AssignmentChangedFrame, on an entity of its own, is enough
// to refresh this counter.
TEST(ResourcePanelSystemTest, TheInhabitantCounterShowsWorkersOverInhabitants) {
    Home home;
    Panel panel(home);
    ReceptionComponent reception;
    for (int i = 0; i < 5; ++i) {
        const Entity inhabitant = home.World().CreateEntity();
        if (i < 2) {
            home.World().GetStash<IsWorkingFlag>().Set(inhabitant, {});
        }
        reception.inhabitants.push_back(inhabitant);
    }
    home.World().GetStash<ReceptionComponent>().Set(home.World().CreateEntity(), reception);
    home.World().GetStash<AssignmentChangedFrame>().Set(home.World().CreateEntity(), {});
    home.items.Frame();
    EXPECT_EQ(home.World().GetStash<ResourcePanel>().Get(panel.entity).inhabitantCounter->GetText(), "2/5");
}

// A warehouse of 100 wood and 0 gold with its state view, and a balloon pool.
struct WarehouseView {
    // Wires what the system goes through: the warehouse's receiver for capacities, its holder for
    // the view entity, and that entity's poolableBalloonsRoot as parent of the balloons. The pool
    // gets its objects and its creating function before Prewarm, which needs them to build
    // balloons. Gold's capacity of 0 makes it full while none is held.
    explicit WarehouseView(Home& home) {
        pool->SetObjects(std::make_shared<Kestrel::Engine::EngineObjectModel>(home.engine.runtime), nullptr);
        pool->Setup({2}, [] {
            auto& balloon = GameObject::Create("Balloon").AddComponent<WarehouseFullBalloon>();
            balloon.icon = &balloon.GetGameObject().AddComponent<Kestrel::Engine::Image>();
            return std::static_pointer_cast<WarehouseFullBalloon>(balloon.shared_from_this());
        });
        pool->Prewarm();
        warehouse = home.Warehouse({{home.wood, 100}, {home.gold, 0}});
        home.World().GetStash<CarriageView>().Set(warehouse, {});
        view = home.World().CreateEntity();
        CarriageStateViewComponent component;
        component.poolableBalloonsRoot = &root;
        home.World().GetStash<CarriageStateViewComponent>().Set(view, component);
        home.World().GetStash<CarriageStateViewHolder>().Set(warehouse, {view});
        home.Push(GroupBuilder(Ecs::SystemGroupIds::Stage).Late(std::make_shared<WarehouseStateViewSystem>(pool)));
    }
    // Call this only after a frame in which the system has initialised the warehouse, since the
    // fixture itself puts no WarehouseStateViewComponent on the view. Each balloon's parent is
    // checked on the way, and sorting the ids makes the result independent of the container's
    // order.
    std::vector<std::string> Balloons(Home& home) const {
        std::vector<std::string> ids;
        for (const auto& [id, balloon] : home.World().GetStash<WarehouseStateViewComponent>().Get(view).fullStateBalloons) {
            EXPECT_EQ(balloon->GetTransform().Parent(), &root) << id;
            ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::shared_ptr<WarehouseFullBalloon::Pool> pool = std::make_shared<WarehouseFullBalloon::Pool>();
    Kestrel::Engine::Transform& root = GameObject::Create("Balloons").GetTransform();
    Entity warehouse;
    Entity view;
};

// An item is full when the held count is at or above its capacity. Gold is full at 0 of 0, and
// wood goes through 99, 100, 120 and 99: its balloon appears at 100, stays the only one for wood
// at 120 and leaves at 99. The final pool count of 1 is gold's, so wood's balloon went back.
TEST(WarehouseStateViewSystemTest, ABalloonMarksEachItemHeldAtCapacityAndGoesBelowIt) {
    Home home;
    WarehouseView warehouse(home);
    home.Hold(home.wood, 99);
    home.World().GetStash<Ecs::Common::IsInitializedFrame>().Set(warehouse.warehouse, {});
    home.items.Frame();
    EXPECT_EQ(warehouse.Balloons(home), (std::vector<std::string>{"RES_GOLD"})) << "a capacity of 0 shows at once";
    // No cleanup system is pushed here, so the one-frame marker is taken off by hand. Left on, it
    // would still announce a new warehouse in the steps below, which are meant to test storage
    // changes alone.
    home.World().GetStash<Ecs::Common::IsInitializedFrame>().Remove(warehouse.warehouse);

    struct Step {
        int change;
        std::vector<std::string> balloons;
    };
    const std::vector<Step> steps = {
        {1, {"RES_GOLD", "RES_WOOD"}},
        {20, {"RES_GOLD", "RES_WOOD"}},
        {-21, {"RES_GOLD"}},
    };
    for (const Step& step : steps) {
        if (step.change > 0) {
            home.Hold(home.wood, step.change);
        } else {
            home.Drop("RES_WOOD", -step.change);
        }
        home.StorageChanged();
        home.items.Frame();
        EXPECT_EQ(warehouse.Balloons(home), step.balloons) << "after " << step.change;
    }
    EXPECT_EQ(warehouse.pool->NumActive(), 1);
}

// The holder still names the disposed view entity, and the system must pass over it both on
// initialisation and on a storage change. Gold, full at 0 of 0, would otherwise ask the pool for a
// balloon in the first frame.
TEST(WarehouseStateViewSystemTest, AWarehouseWhoseViewDiedIsSkipped) {
    Home home;
    WarehouseView warehouse(home);
    home.World().GetStash<Ecs::Common::IsInitializedFrame>().Set(warehouse.warehouse, {});
    home.World().DisposeEntity(warehouse.view);
    home.items.Frame();
    home.StorageChanged();
    home.items.Frame();
    EXPECT_EQ(warehouse.pool->NumActive(), 0);
}

// Two factories built from one model, each with its router and its own state view; the views
// share one parent.
TEST(FactoryHintViewSystemTest, EachFactoryPointsAtItsOwnBalloonOnceItsOutputIsReady) {
    Home home;
    auto& parent = GameObject::Create("StateViews").AddComponent<Kestrel::Engine::RectTransform>();
    struct Built {
        Entity factory;
        Ui::OverrideFocusTarget* target = nullptr;
        FactoryStateView* view = nullptr;
        GameObject* router = nullptr;
    };
    std::vector<Built> built(2);
    for (Built& b : built) {
        b.factory = home.World().CreateEntity();
        home.World().GetStash<FactoryComponent>().Set(b.factory, {});
        Items::ItemReceiver receiver;
        // 1 wood against an empty storage means the output is not ready; later the second factory
        // alone receives that 1 wood.
        receiver.items = {{home.wood, 1}};
        home.World().GetStash<Items::ItemReceiver>().Set(b.factory, receiver);
        home.World().GetStash<Items::ItemStorage>().Set(b.factory, Items::ItemStorage::Create(nullptr));
        b.router = &GameObject::Create("Router");
        CarriageView view;
        view.router = &b.router->AddComponent<Ui::CarriageWindowRouter>();
        b.target = &b.router->AddComponent<Ui::OverrideFocusTarget>();
        home.World().GetStash<CarriageView>().Set(b.factory, view);
        // Both state views hang under the same parent, so a search from there could return the
        // first factory's icon for either factory. The link through each factory's own holder
        // avoids that.
        GameObject& stateView = GameObject::Create("FactoryStateView", &parent.GetTransform());
        b.view = &stateView.AddComponent<FactoryStateView>();
        b.view->completeIcon = &GameObject::Create("CompleteIcon", &stateView.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        const Entity viewEntity = home.World().CreateEntity();
        b.view->InitializeEntity(viewEntity, {b.factory, &parent});
        home.World().GetStash<CarriageStateViewHolder>().Set(b.factory, {viewEntity});
    }
    home.Push(GroupBuilder(Ecs::SystemGroupIds::Stage).Late(std::make_shared<FactoryHintViewSystem>()));
    home.items.Frame();
    home.items.Frame();
    const auto focus = [](Ui::OverrideFocusTarget& target) {
        target.OnFocusStart(Kestrel::CompletionSource<void>());
        return target.Transform();
    };
    for (Built& b : built) {
        EXPECT_TRUE(home.World().GetStash<FactoryView>().Has(b.factory));
        EXPECT_EQ(focus(*b.target), &b.router->GetTransform()) << "output not ready: the router itself";
    }
    // No frame runs between this and the checks, so readiness has to be worked out when the focus
    // starts and cannot come from the system's last pass.
    home.World().GetStash<Items::ItemStorage>().Get(built[1].factory).AddItem(home.wood, 1);
    EXPECT_EQ(focus(*built[0].target), &built[0].router->GetTransform());
    EXPECT_EQ(focus(*built[1].target), &built[1].view->CompleteIcon()->GetTransform())
        << "the second factory's own balloon, not the first under the shared root";

    // A tap on the balloon asks for the store and ends a waiting show-me step.
    built[1].view->OnTap();
    EXPECT_TRUE(home.World().GetStash<FactoryBalloonStoreRequest>().Has(built[1].view->Entity()));
}

// The curve rises from 0 to 30 over 0.3 s, so after 10 frames, or 0.1 s, the angle must have left
// 0. The second call comes at that point and must change nothing: 22 more frames make 0.32 s, past
// the end counted from the first call, whereas a restart would run until 0.4 s.
TEST(FactoryStateViewTest, TheFailureWobbleRunsOnceAtATimeAndSettles) {
    Home home;
    GameObject& object = GameObject::Create("FactoryStateView");
    // Wired before it wakes, as a template copy is.
    object.SetActive(false);
    auto& view = object.AddComponent<FactoryStateView>();
    view.completeBalloon = &GameObject::Create("Complete", &object.GetTransform());
    view.failureAnimation.duration = 0.3f;
    view.failureAnimation.value = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 30);
    object.SetActive(true);

    view.AnimateFailure();
    EXPECT_TRUE(view.IsAnimatingFailure());
    home.engine.RunFrames(10);
    EXPECT_GT(view.completeBalloon->GetTransform().LocalEulerAngles().z, 1) << "the balloon turns";
    view.AnimateFailure();
    home.engine.RunFrames(22);
    EXPECT_FALSE(view.IsAnimatingFailure()) << "0.3 s from the first call, not restarted by the second";
}

// Levels count from 0 in the data and are shown from 1, so level 0 gives the argument 1.
// SetRepairState and SetCompleteState swap their two objects and leave the upgrade marker alone;
// SetActiveState(false) hides it.
TEST(CarriageStateViewComponentTest, LooksShowTheLevelFromOneAndKeepTheUpgradeMarker) {
    Home home;
    CarriageStateViewComponent view;
    view.completeState = &GameObject::Create("Complete");
    view.repairState = &GameObject::Create("Repair");
    view.upgradeNotification = &GameObject::Create("Upgrade");
    view.levelLabel.localizeEvent = &GameObject::Create("Level").AddComponent<Kestrel::Engine::LocalizeStringEvent>();
    view.SetData(0, {"UI", "warehouse"}, nullptr);
    EXPECT_EQ(view.levelLabel.StringReference().Arguments(),
              (std::vector<Kestrel::Engine::LocalizedArgument>{Kestrel::Engine::LocalizedArgument(1)}));
    view.SetActiveState(true);
    view.SetRepairState();
    EXPECT_TRUE(view.repairState->ActiveSelf());
    EXPECT_FALSE(view.completeState->ActiveSelf());
    EXPECT_TRUE(view.upgradeNotification->ActiveSelf());
    view.SetCompleteState();
    EXPECT_TRUE(view.completeState->ActiveSelf());
    EXPECT_FALSE(view.repairState->ActiveSelf());
    EXPECT_TRUE(view.upgradeNotification->ActiveSelf());
    view.SetActiveState(false);
    EXPECT_FALSE(view.upgradeNotification->ActiveSelf());
}

// Three tabs of width 100 in a 200-wide window, padding 10 and 10.
struct Row {
    // The content adds up to 10 + 3 * 100 + 10 = 320, which is 120 more than the window, so there
    // is room to scroll. Each tab's entity is stored at the tab's own index, so entities[1] names
    // the middle tab.
    Row() {
        GameObject& object = GameObject::Create("Centerer");
        centerer = &object.AddComponent<CarriageScrollCenterer>();
        centerer->root = &GameObject::Create("Content").AddComponent<Kestrel::Engine::RectTransform>();
        centerer->window = &GameObject::Create("Window").AddComponent<Kestrel::Engine::RectTransform>();
        centerer->window->SetSizeDelta({200, 80});
        auto& layout = centerer->root->GetGameObject().AddComponent<Kestrel::Engine::HorizontalLayoutGroup>();
        layout.SetPadding({10, 10, 0, 0});
        centerer->layoutGroup = &layout;
        for (int i = 0; i < 3; ++i) {
            GameObject& tabObject = GameObject::Create("Tab");
            auto& tab = tabObject.AddComponent<CarriageScrollView>();
            tab.root = &tabObject.AddComponent<Kestrel::Engine::RectTransform>();
            tab.root->SetSizeDelta({100, 80});
            entities.push_back(home.World().CreateEntity());
            tab.Initialize({entities.back(), static_cast<float>(i), false, "CARRIAGE", nullptr});
            tabs.push_back(&tab);
        }
    }
    float X() const { return centerer->root->AnchoredPosition().x; }

    Home home;
    CarriageScrollCenterer* centerer = nullptr;
    std::vector<CarriageScrollView*> tabs;
    std::vector<Entity> entities;
};

// GetCenteredPositionX only returns a position and leaves the row at 0, so the -30 read later
// comes from the first CenterSelected. After that one, further calls are ignored until Reset. A
// default Entity matches no tab and gives the same -60 as the middle tab.
TEST(CarriageScrollCentererTest, TheCentringPositionIsClampedToTheRow) {
    Row row;
    EXPECT_FLOAT_EQ(row.centerer->GetCenteredPositionX(row.tabs, row.entities[1]), -60);
    EXPECT_FLOAT_EQ(row.centerer->GetCenteredPositionX(row.tabs, row.entities[0]), -30);
    EXPECT_FLOAT_EQ(row.centerer->GetCenteredPositionX(row.tabs, Entity{}), -60) << "no tab: every tab counts";

    row.centerer->CenterSelected(row.tabs, row.entities[0]);
    EXPECT_FLOAT_EQ(row.X(), -30) << "the first centring is at once";
    row.centerer->CenterSelected(row.tabs, row.entities[1]);
    EXPECT_FLOAT_EQ(row.X(), -30) << "later ones wait for a reset";
    row.centerer->Reset();
    row.centerer->CenterSelected(row.tabs, row.entities[1]);
    EXPECT_FLOAT_EQ(row.X(), -60);
}

// The glide's length is read from durationPerDistance, and a negative value makes the row jump
// within ScrollTo itself. Both cases head for the middle tab at -60 and differ only in where they
// start.
TEST(CarriageScrollCentererTest, AGlideLastsTheCurveAtTheDistanceAndANegativeDurationIsNone) {
    struct Case {
        const char* name;
        float from;
        float duration;
        bool atOnce;
    };
    const std::vector<Case> cases = {
        {"from 60 to -60", 60, 0.5f, false},
        {"from 0 to -60", 0, 0, true},
    };
    for (const Case& c : cases) {
        Row row;
        // 0.5 s at a distance of 0, below 0 under -50.
        row.centerer->animationData.durationPerDistance = Kestrel::Engine::AnimationCurve::Linear(-60, -0.1f, 0, 0.5f);
        row.centerer->animationData.ease = Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1);
        row.centerer->root->SetAnchoredPosition({c.from, 0});
        row.centerer->ScrollTo(row.tabs, row.entities[1]);
        // The curve climbs 0.6 s over 60 units, or 0.01 s per unit. The expected durations fit
        // start plus target as its key: 60 - 60 = 0 gives 0.5 s, while 0 - 60 = -60 gives -0.1 s,
        // which is reported as 0.
        EXPECT_FLOAT_EQ(row.centerer->LastDuration(), c.duration) << c.name;
        // Read before any engine frame runs, so only a jump can be at -60 already. The 60 frames
        // that follow are 0.6 s, enough for the 0.5 s glide to end.
        EXPECT_EQ(row.X() == -60, c.atOnce) << c.name;
        row.home.engine.RunFrames(60);
        EXPECT_NEAR(row.X(), -60, 1e-3f) << c.name;
    }
}

}  // namespace
}  // namespace Cobbleton::Home
