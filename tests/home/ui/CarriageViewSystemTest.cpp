/*
 * Runs the carriage view system frame by frame over a small hand-built world and checks what it
 * does to slots, state views and effects. A fixture builds the locomotive, player, slots and
 * carriages, commits them, updates the system and then reads the result back as short strings.
 * Taps go through the real button components, while windows, popups, transitions and reports end
 * in recording doubles. A tap on a built carriage passes through a held transition, so its window
 * shows up in the record after the test releases that transition. The fixture's world is shared
 * state: changes made by hand need a commit or a frame before the system is expected to act on
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairCompleteFrame.h"
#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/BuildCarriageWindow.h"
#include "home/ui/CarriageStateView.h"
#include "home/ui/CarriageView.h"
#include "home/ui/CarriageViewSystem.h"
#include "home/ui/CarriageWindow.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "camera/CameraInterfaces.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/train/TrainDataModels.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/common/CommonControls.h"
#include "ui/common/TransitionAndWidgets.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "ui/routing/Routers.h"
#include "units/components/PlayerComponents.h"
#include "world/WorldReadyFlag.h"
#include "world/actions/UnlockComponents.h"
#include "world/common/CommonTags.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// Joins the id and the level as they were passed, so a carriage at level index 1 is expected as
// "CARRIAGE_WAREHOUSE 2": reports count levels from one, the components from zero.
struct Reports final : Testing::QuietAnalyticEventsSender {
    void SendCarriageUpgrade(std::string id, int level) override { upgrades.push_back(id + " " + std::to_string(level)); }
    std::vector<std::string> upgrades;
};

// Keeps the action until the test runs it, as the circle transition does after its show.
struct HeldTransition final : Ui::ITransitionAnimationPopup {
    void Show() override {}
    void Hide() override {}
    // The duration is dropped and nothing runs here. That leaves the test a gap between the tap
    // and its action, in which it can dispose entities, add carriages or end the system.
    void Animate(std::function<void()> method, float) override { actions.push_back(std::move(method)); }
    void RunAll() {
        // The list is moved out before it is run. An action that calls Animate again then appends
        // to the member, not to the vector being walked, and waits for the next RunAll. The
        // clear() is needed because a moved-from vector has no promised content.
        auto pending = std::move(actions);
        actions.clear();
        for (auto& action : pending) {
            action();
        }
    }
    std::vector<std::function<void()>> actions;
};

// Each view an entity with the three look objects.
struct LookFactory final : CarriageStateViewFactory {
    // Builds a view entity the way the system expects to get one back: the component is complete
    // before the entity is returned, and it points back at its carriage. The view data is ignored,
    // so the looks tested here come from what the system switches on and off afterwards.
    Entity Create(Entity carriage, CarriageStateView*, const std::string& name, const CarriageStateView::Data&) override {
        Kestrel::Ecs::World& world = *carriage.World();
        const Entity view = world.CreateEntity();
        CarriageStateViewComponent component;
        component.carriageEntity = carriage;
        component.completeState = &GameObject::Create("Complete");
        component.repairState = &GameObject::Create("Repair");
        component.upgradeNotification = &GameObject::Create("Notification");
        component.parent = &GameObject::Create("Root").AddComponent<Kestrel::Engine::RectTransform>();
        component.transform = &GameObject::Create("View").AddComponent<Kestrel::Engine::RectTransform>();
        world.GetStash<CarriageStateViewComponent>().Set(view, component);
        // The names show how many views were created as well as what they were called, which is
        // how a test notices a view made twice or too early.
        names.push_back(name);
        return view;
    }
    std::vector<std::string> names;
};

// Screen = world x 2; the rectangle's local point = screen less one in x.
struct ScalingCamera final : Kestrel::ICameraUtility, Kestrel::ICameraRectTransformUtility {
    using Vector3 = Kestrel::Engine::Vector3;
    using Vector2 = Kestrel::Engine::Vector2;
    using Rect = Kestrel::Engine::RectTransform;
    Vector3 ViewportToWorldPoint(Vector3 p) const override { return p; }
    // Together with ScreenToLocalInRectangle this makes the route visible in the numbers: world
    // (3, 4) becomes screen (6, 8) and then local (5, 8). A caller that used
    // WorldToLocalInRectangle directly would get (3, 4) and fail the position test.
    Vector3 WorldToScreenPoint(Vector3 p) const override { return {p.x * 2, p.y * 2, p.z}; }
    Vector3 WorldToViewportPoint(Vector3 p) const override { return p; }
    Vector3 ScreenToWorldPoint(Vector3 p) const override { return p; }
    Kestrel::Engine::Ray ScreenPointToRay(Vector3) const override { return {}; }
    bool IsBoundsVisible(const Kestrel::Engine::Bounds&, Vector3) const override { return true; }
    bool IsWorldPointOnScreenBounds(Vector3, float) const override { return true; }
    bool IsScreenPointOnScreenBounds(Vector2, float) const override { return true; }
    Vector2 MainWorldToLocalInRectangle(const Rect&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 WorldToLocalInRectangle(const Rect&, Vector3 p) const override { return {p.x, p.y}; }
    Vector2 ScreenToLocalInRectangle(const Rect&, Vector3 p) const override { return {p.x - 1, p.y}; }
    bool RectangleContainsScreenPoint(const Rect&, Vector2) const override { return true; }
};

// The type is stored beside the data because the data is held through its base class. Readers
// compare the type first, through Outcome, and then cast the data statically.
struct Opened {
    Kestrel::Ui::WindowType type;
    std::shared_ptr<const Kestrel::Ui::WindowData> data;
};

struct RecordingSystem final : CarriageViewSystem {
    using CarriageViewSystem::CarriageViewSystem;
    // Overrides the point where the system hands over to the window layer, so a tap ends in this
    // record and the tests need no window to be built.
    void OpenHudWindow(Kestrel::Ui::WindowType type, std::shared_ptr<const Kestrel::Ui::WindowData> data) override {
        opened.push_back({type, std::move(data)});
    }
    std::vector<Opened> opened;
};

// A locomotive with a design of carriage models per level, slots, a player and the system.
struct Home {
    // The members are already constructed when this body runs, so the system can be given the
    // world at once. SetWorld comes before OnAwake, and the wood template must exist before
    // Template or Model is called, since both put it in their prices.
    Home() {
        system.SetWorld(items.world.get());
        system.OnAwake();
        wood = items.Template("RES_WOOD");
        World().GetStash<Ecs::WorldReadyFlag>().Set(World().CreateEntity(), {});
    }
    // A destructor body runs before the members are destroyed, so the system is disposed while the
    // world, the buttons and the engine still exist. A test that disposes the system itself makes
    // this the second call, which Dispose has to tolerate.
    ~Home() { system.Dispose(); }

    Kestrel::Ecs::World& World() { return *items.world; }
    // Gives the levels one shared price and requirement. With the defaults an upgrade costs 1
    // wood, so holding a single piece is enough to turn the upgrade notification on.
    Entity Template(const std::string& id, int levels, int price = 1, int requirement = 0) {
        const Entity entity = World().CreateEntity();
        CarriageTemplate value;
        value.modelId = id;
        for (int i = 0; i < levels; ++i) {
            CarriageTemplate::Level level;
            level.upgradePrice = {{wood, price}};
            level.locomotiveLevelIndexRequirement = requirement;
            value.levels.push_back(level);
        }
        World().GetStash<CarriageTemplate>().Set(entity, value);
        return entity;
    }
    // The locomotive level here counts from one, while the locomotive's own level index counts
    // from zero. A model asking for level 3 is locked at index 0 and free at index 2; one asking
    // for level 1 is free at index 0. Building costs 3 wood, apart from the upgrade price of 1.
    CarriageDataModelInfo Model(const std::string& id, int locomotiveLevel = 1) {
        auto model = std::make_shared<Stages::ReceptionDataModel>();
        model->SetName(id);
        Stages::CarriageDataModel::Level first;
        first.locomotiveLevel = locomotiveLevel;
        model->levels.push_back(first);
        auto buildInfo = std::make_shared<CarriageBuildInfo>();
        buildInfo->price = {{wood, 3}};
        return CarriageDataModelInfo(model, buildInfo);
    }
    // Gives the entity a button, a router and two effects. The component in the stash and the
    // returned one are separate copies that point at the same objects. The status target stays
    // unset, so a test that checks positions has to assign it in the stash.
    CarriageView View(Entity entity) {
        CarriageView view;
        GameObject& object = GameObject::Create("View");
        view.interactEntityButton = &object.AddComponent<Ui::InteractEntityButton>();
        view.router = &object.AddComponent<Ui::CarriageWindowRouter>();
        view.buildVfx = &GameObject::Create("Build", &object.GetTransform()).AddComponent<Kestrel::Engine::ParticleSystem>();
        view.upgradeVfx = &GameObject::Create("Upgrade", &object.GetTransform()).AddComponent<Kestrel::Engine::ParticleSystem>();
        World().GetStash<CarriageView>().Set(entity, view);
        return view;
    }
    // The outer vector of the design has one entry per locomotive level, the inner one the models
    // of that level. The template has three levels, so index 0 or 1 leaves an upgrade to offer and
    // index 2 is the last. Without the hint the component keeps its default text.
    Entity Locomotive(std::vector<std::vector<CarriageDataModelInfo>> design, int levelIndex = 0,
                      bool hint = true) {
        locomotive = World().CreateEntity();
        const Entity templateEntity = Template("LOCOMOTIVE", 3);
        LocomotiveTemplate locomotiveTemplate;
        for (auto& models : design) {
            locomotiveTemplate.levels.push_back({std::move(models)});
        }
        World().GetStash<LocomotiveTemplate>().Set(templateEntity, locomotiveTemplate);
        LocomotiveComponent component;
        if (hint) {
            component.comingSoonHint = Kestrel::Engine::LocalizedString("UI", "coming_soon");
        }
        World().GetStash<LocomotiveComponent>().Set(locomotive, component);
        World().GetStash<BaseCarriageComponent>().Set(locomotive, {templateEntity, levelIndex});
        View(locomotive);
        return locomotive;
    }
    // The storage is set before Hold is called, because Hold fetches it from the stash and writes
    // into it.
    Entity Player(int woodHeld = 0) {
        player = World().CreateEntity();
        World().GetStash<Units::PlayerUnitStateComponent>().Set(player, {});
        World().GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        Hold(player, woodHeld);
        return player;
    }
    // Sets the amount instead of adding to it: Hold(player, 0) after Hold(player, 1) leaves no
    // wood. A test that wants the views to react adds the matching frame component itself.
    void Hold(Entity entity, int count) {
        World().GetStash<Items::ItemStorage>().Get(entity).SetItem(Items::CountedEntityItem(wood, count));
    }
    // The holder starts without children, which makes the slot an empty one. A test turns it into
    // a placeholder by creating a child object under the holder before the first frame.
    Entity Slot(int line, int index) {
        const Entity entity = World().CreateEntity();
        World().GetStash<CarriageSlotComponent>().Set(
            entity, {line, index, &GameObject::Create("Holder").GetTransform(), {}});
        View(entity);
        return entity;
    }
    Entity Carriage(const std::string& id, int levelIndex = 0, int levels = 3) {
        const Entity entity = Slot(0, 0);
        World().GetStash<IsBuilt>().Set(entity, {});
        World().GetStash<BaseCarriageComponent>().Set(entity, {Template(id, levels), levelIndex});
        return entity;
    }
    // The first commit makes the test's own changes part of the world before the system updates;
    // the second settles what the update added or removed, so that the checks after the call see
    // it.
    void Frame() {
        World().Commit();
        system.OnUpdate(0);
        World().Commit();
    }
    // Adds a one-frame component T to `entity`, runs a frame and takes it off again.
    template <class T>
    void FrameWith(Entity entity, T value = {}) {
        // The component is present for exactly one update. If it stayed, the next Frame would
        // present the same event again, and a test that counts reactions would see it twice.
        World().GetStash<T>().Set(entity, std::move(value));
        Frame();
        World().GetStash<T>().Remove(entity);
        World().Commit();
    }
    // A build window or a hint is recorded during the click itself. A carriage window is not: its
    // action sits in the held transition until RunAll, so a test that forgets that call sees
    // nothing open.
    void Tap(Entity entity) { World().GetStash<CarriageView>().Get(entity).interactEntityButton.Get()->Click(); }
    std::string Router(Entity entity) {
        return World().GetStash<CarriageView>().Get(entity).router.Get()->RouterName();
    }
    // Reduces the look objects to one word. The order decides when several are active: complete
    // hides repair, and repair hides the notification. The plus sign marks an upgrade notification
    // on an otherwise plain view, and "none" means that no view was created for the carriage.
    std::string Look(Entity carriage) {
        const auto* holder = World().GetStash<CarriageStateViewHolder>().TryGet(carriage);
        if (holder == nullptr) {
            return "none";
        }
        const auto& view = World().GetStash<CarriageStateViewComponent>().Get(holder->entity);
        if (view.completeState.Get()->ActiveSelf()) {
            return "complete";
        }
        if (view.repairState.Get()->ActiveSelf()) {
            return "repair";
        }
        return view.upgradeNotification.Get()->ActiveSelf() ? "active+" : "active";
    }
    // What the taps did: windows opened (by name) and hints shown.
    std::string Outcome() {
        // Lists the windows in the order they opened and then the number of popups, so one
        // comparison also catches extra reactions. Two build windows would read "build build 0
        // hint".
        std::string outcome;
        for (const Opened& open : system.opened) {
            outcome += Kestrel::Ui::SameType(open.type, Kestrel::Ui::WindowTypeOf<BuildCarriageWindow>()) ? "build "
                       : Kestrel::Ui::SameType(open.type, Kestrel::Ui::WindowTypeOf<CarriageWindow>()) ? "carriage "
                                                                                                        : "other ";
        }
        outcome += std::to_string(popup->shown.size()) + " hint";
        return outcome;
    }
    std::vector<std::string> BuildList() {
        std::vector<std::string> list;
        // Needs at least one opened window, and the last one must be a build window: back() on an
        // empty vector is undefined and static_cast checks nothing. The caller therefore asserts
        // Outcome first.
        const auto& data = static_cast<const BuildCarriageWindow::Data&>(*system.opened.back().data);
        for (const BuildCarriageInfo& info : data.Carriages) {
            list.push_back(info.Info.model()->Id() + (info.DoneLevelRequirement ? "" : " locked") +
                           (info.DonePriceRequirement ? " paid" : ""));
        }
        return list;
    }

    // Declaration order matters. The engine and the world come before the system, so they are
    // constructed first and destroyed last.
    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    std::shared_ptr<LookFactory> factory = std::make_shared<LookFactory>();
    std::shared_ptr<HeldTransition> transition = std::make_shared<HeldTransition>();
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::shared_ptr<ScalingCamera> camera = std::make_shared<ScalingCamera>();
    // The camera double is passed twice because it implements both camera interfaces. The services
    // given as null are ones these tests do without.
    RecordingSystem system{nullptr, nullptr, popup, nullptr, factory, camera, transition, reports, camera};
    Entity wood, locomotive, player;
};

TEST(CarriageViewSystemTest, TheBuildListFollowsTheDesignAndWhatIsBuilt) {
    struct Case {
        const char* name;
        int built;  // copies of the twice-listed model already on the train
        int locomotiveLevel;
        int woodHeld;
        std::vector<std::string> list;
    };
    // The design has three entries in the order warehouse, factory, warehouse, and the list covers
    // later levels too: with the locomotive at index 0 the second level's models still appear. One
    // built warehouse removes the later copy, so the list becomes warehouse, factory. Two built
    // leave the factory alone. Holding 3 wood pays the build price of 3, even for a locked model.
    const Case cases[] = {
        {"none built", 0, 0, 3, {"CARRIAGE_WAREHOUSE paid", "CARRIAGE_FACTORY locked paid", "CARRIAGE_WAREHOUSE paid"}},
        {"one built", 1, 0, 0, {"CARRIAGE_WAREHOUSE", "CARRIAGE_FACTORY locked"}},
        {"level reached", 1, 2, 0, {"CARRIAGE_WAREHOUSE", "CARRIAGE_FACTORY"}},
        {"both built", 2, 2, 0, {"CARRIAGE_FACTORY"}},
    };
    for (const Case& c : cases) {
        Home home;
        const CarriageDataModelInfo warehouse = home.Model("CARRIAGE_WAREHOUSE", 1);
        const CarriageDataModelInfo factory = home.Model("CARRIAGE_FACTORY", 3);
        home.Locomotive({{warehouse}, {factory, warehouse}}, c.locomotiveLevel);
        for (int i = 0; i < c.built; ++i) {
            home.World().GetStash<LocomotiveComponent>().Get(home.locomotive).builtTemplates.push_back(warehouse);
        }
        home.Player(c.woodHeld);
        const Entity stub = home.Slot(0, 1);
        // The child has to be there before the first frame, since that is when the system looks at
        // the slot and gives it the "Build" name.
        GameObject::Create("Stub", home.World().GetStash<CarriageSlotComponent>().Get(stub).visualHolder.Get());
        home.Frame();
        EXPECT_EQ(home.Router(stub), "Build") << c.name;
        home.Tap(stub);
        // An assertion that stops the test, because BuildList reads the last opened window and
        // would fail badly without one.
        ASSERT_EQ(home.Outcome(), "build 0 hint") << c.name;
        EXPECT_EQ(home.BuildList(), c.list) << c.name;
        const auto& data = static_cast<const BuildCarriageWindow::Data&>(*home.system.opened.back().data);
        EXPECT_EQ(data.Player, home.player);
    }
}

TEST(CarriageViewSystemTest, WithEverythingBuiltAStubShowsTheComingSoonHintOrNothing) {
    for (const bool hint : {true, false}) {
        Home home;
        const CarriageDataModelInfo warehouse = home.Model("CARRIAGE_WAREHOUSE");
        home.Locomotive({{warehouse}}, 0, hint);
        // The design holds one warehouse and it counts as built, so nothing is left to offer.
        home.World().GetStash<LocomotiveComponent>().Get(home.locomotive).builtTemplates.push_back(warehouse);
        home.Player();
        const Entity stub = home.Slot(0, 1);
        home.Frame();
        // The holder has no child, so the first frame sees an empty slot. The spawn frame is what
        // gives it the stub action whose outcome is checked: one hint when the locomotive has the
        // text, nothing when it has not.
        home.FrameWith<StubCarriageSpawnFrame>(stub);
        home.Tap(stub);
        EXPECT_EQ(home.Outcome(), hint ? "1 hint" : "0 hint") << hint;
    }
}

TEST(CarriageViewSystemTest, EachSlotGetsOneActionAndItsRoutingName) {
    struct Case {
        const char* name;
        std::function<Entity(Home&)> make;
        const char* router;
        const char* outcome;
    };
    const Case cases[] = {
        {"built", [](Home& h) { return h.Carriage("CARRIAGE_WAREHOUSE"); }, "CARRIAGE_WAREHOUSE", "carriage 0 hint"},
        {"coming soon",
         [](Home& h) {
             const Entity slot = h.Slot(1, 0);
             h.World().GetStash<ComingSoonCarriage>().Set(slot, {});
             return slot;
         },
         "", "1 hint"},
        {"placeholder",
         [](Home& h) {
             const Entity slot = h.Slot(0, 1);
             GameObject::Create("Stub", h.World().GetStash<CarriageSlotComponent>().Get(slot).visualHolder.Get());
             return slot;
         },
         "Build", "build 0 hint"},
        {"empty", [](Home& h) { return h.Slot(0, 1); }, "", "0 hint"},
    };
    // An empty slot is marked initialized like the others, though it gets neither a name nor an
    // action. RunAll is called for the built case; for the others the outcome is already settled
    // by the tap.
    for (const Case& c : cases) {
        Home home;
        // Both models are unbuilt, so the placeholder has something to offer and opens the build
        // window instead of falling back to the hint.
        home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE"), home.Model("CARRIAGE_FACTORY")}});
        home.Player();
        const Entity slot = c.make(home);
        home.Frame();
        EXPECT_TRUE(home.World().GetStash<Ecs::Common::IsInitialized>().Has(slot)) << c.name;
        EXPECT_EQ(home.Router(slot), c.router) << c.name;
        home.Tap(slot);
        home.transition->RunAll();
        EXPECT_EQ(home.Outcome(), c.outcome) << c.name;
    }
}

TEST(CarriageViewSystemTest, AStubSpawnedIntoAWiredSlotReplacesItsAction) {
    Home home;
    home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
    home.Player();
    const Entity slot = home.Slot(1, 0);
    home.World().GetStash<ComingSoonCarriage>().Set(slot, {});
    // This frame wires the slot with the coming soon action. The two spawn frames that follow must
    // replace it and then replace their own: actions that piled up would give a hint or "build
    // build".
    home.Frame();
    home.World().GetStash<ComingSoonCarriage>().Remove(slot);
    home.FrameWith<StubCarriageSpawnFrame>(slot);
    home.FrameWith<StubCarriageSpawnFrame>(slot);
    home.Tap(slot);
    EXPECT_EQ(home.Outcome(), "build 0 hint") << "one action, not the hint as well nor a second build";
}

TEST(CarriageViewSystemTest, TheLocomotiveWaitsForThePlayer) {
    Home home;
    home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
    // Without a player the locomotive must stay uninitialized and not be half wired, so that the
    // later frame can still do the whole setup.
    home.Frame();
    EXPECT_FALSE(home.World().GetStash<Ecs::Common::IsInitialized>().Has(home.locomotive));
    EXPECT_EQ(home.Look(home.locomotive), "none");
    home.Tap(home.locomotive);
    EXPECT_EQ(home.Outcome(), "0 hint") << "no action before the player";
    home.Player(5);
    home.Frame();
    EXPECT_EQ(home.Router(home.locomotive), "LOCOMOTIVE");
    EXPECT_EQ(home.Look(home.locomotive), "active+") << "the next level's price is held";
    // One name after two frames shows that the first frame created no view and the second created
    // exactly one.
    EXPECT_EQ(home.factory->names, std::vector<std::string>{"Locomotive State View"});
    home.Tap(home.locomotive);
    home.transition->RunAll();
    EXPECT_EQ(home.Outcome(), "carriage 0 hint");
}

TEST(CarriageViewSystemTest, StateViewsFollowConstructionUnlocksAndStorage) {
    Home home;
    home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
    home.Player(0);
    const Entity finished = home.Carriage("CARRIAGE_FINISHED");
    home.World().GetStash<Ecs::Actions::IsLocked>().Set(finished, {});
    const Entity carriage = home.Carriage("CARRIAGE_WAREHOUSE");
    home.Frame();
    EXPECT_EQ(home.Look(finished), "complete") << "created locked and finished";
    EXPECT_EQ(home.Look(carriage), "active");
    // The third view belongs to the locomotive, which gets one like the two carriages.
    EXPECT_EQ(home.factory->names.size(), 3u);

    // Another entity's storage change refreshes every unlocked carriage too.
    home.Hold(home.player, 1);
    const Entity chest = home.World().CreateEntity();
    home.World().GetStash<Items::ItemStorage>().Set(chest, Items::ItemStorage::Create(nullptr));
    // The change is announced on the chest, but the carriage is judged by the player's storage: 1
    // wood meets the upgrade price of 1, so the notification appears. The finished carriage could
    // afford its upgrade as well and still keeps its look, because it is locked.
    home.FrameWith<Items::ItemStorageChangedFrame>(chest, Items::ItemStorageChangedFrame::Create());
    EXPECT_EQ(home.Look(carriage), "active+");
    EXPECT_EQ(home.Look(finished), "complete") << "a locked carriage is not refreshed";

    // Broken and locked together mean under construction. Locked without broken means finished and
    // waiting for a tap, which is why the broken component is taken off before the complete frame
    // is sent.
    home.World().GetStash<Buildings::BrokenObjectComponent>().Set(carriage, {});
    home.World().GetStash<Ecs::Actions::IsLocked>().Set(carriage, {});
    home.FrameWith<Buildings::RepairStartFrame>(carriage);
    EXPECT_EQ(home.Look(carriage), "repair");
    home.World().GetStash<Buildings::BrokenObjectComponent>().Remove(carriage);
    home.FrameWith<Buildings::RepairCompleteFrame>(carriage);
    EXPECT_EQ(home.Look(carriage), "complete");
    home.World().GetStash<Ecs::Actions::IsLocked>().Remove(carriage);
    // The earlier look was "active+". Emptying the storage before the unlock frame shows that
    // unlocking works the notification out again and does not bring back the old one.
    home.Hold(home.player, 0);
    home.FrameWith<Ecs::Actions::ObjectUnlockedFrame>(carriage);
    EXPECT_EQ(home.Look(carriage), "active");
}

TEST(CarriageViewSystemTest, AFinishedCarriagesTapUnlocksItAndOnlyTheNextTapOpensTheWindow) {
    Home home;
    home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
    home.Player();
    const Entity carriage = home.Carriage("CARRIAGE_WAREHOUSE", 1);
    home.World().GetStash<Ecs::Actions::IsLocked>().Set(carriage, {});
    home.Frame();
    // Locked and not broken, so this tap collects the finished level: the request, the report and
    // the new look come at once, and no transition starts.
    home.Tap(carriage);
    EXPECT_TRUE(home.World().GetStash<Ecs::Actions::UnlockRequest>().Has(carriage));
    EXPECT_EQ(home.reports->upgrades, std::vector<std::string>{"CARRIAGE_WAREHOUSE 2"});
    EXPECT_EQ(home.Look(carriage), "active");
    EXPECT_TRUE(home.transition->actions.empty());

    // Nothing in this fixture acts on the unlock request, so the test lifts the lock itself before
    // the second tap.
    home.World().GetStash<Ecs::Actions::IsLocked>().Remove(carriage);
    home.Tap(carriage);
    // Gathered when the transition runs: a carriage added in between is listed.
    const Entity later = home.Carriage("CARRIAGE_LATER");
    home.World().Commit();
    home.transition->RunAll();
    ASSERT_EQ(home.Outcome(), "carriage 0 hint");
    const auto& data = static_cast<const CarriageWindow::Data&>(*home.system.opened.back().data);
    EXPECT_EQ(data.SelectedCarriage, carriage);
    EXPECT_EQ(data.Player, home.player);
    EXPECT_EQ(data.LocomotiveEntity, home.locomotive);
    // The locomotive comes first, and the carriage added after the tap is included.
    EXPECT_EQ(data.Carriages, (std::vector<Entity>{home.locomotive, carriage, later}));
}

TEST(CarriageViewSystemTest, ATapOpensNothingWhenThePlayerOrTheCarriageIsGone) {
    struct Case {
        const char* name;
        bool playerAtTap;
        std::function<void(Home&, Entity)> beforeAction;
    };
    const Case cases[] = {
        {"no player at the tap", false, [](Home&, Entity) {}},
        {"carriage gone before the action", true, [](Home& h, Entity c) { h.World().DisposeEntity(c); }},
        {"player gone before the action", true, [](Home& h, Entity) { h.World().DisposeEntity(h.player); }},
        {"locomotive gone before the action", true, [](Home& h, Entity) { h.World().DisposeEntity(h.locomotive); }},
    };
    // The stub's tap opens its window at once, before beforeAction runs, so "build" stays in the
    // outcome whenever a player was there. The real check is that "carriage" is missing. No frame
    // runs after the player is added, so the taps have to look the player up themselves.
    for (const Case& c : cases) {
        Home home;
        home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
        const Entity carriage = home.Carriage("CARRIAGE_WAREHOUSE");
        const Entity stub = home.Slot(0, 1);
        home.Frame();
        home.FrameWith<StubCarriageSpawnFrame>(stub);
        if (c.playerAtTap) {
            home.Player();
            home.World().Commit();
        }
        home.Tap(carriage);
        home.Tap(stub);
        // Placed between the tap and RunAll, so the held action finds the world changed since it
        // was created and has to check its entities again.
        c.beforeAction(home, carriage);
        home.World().Commit();
        home.transition->RunAll();
        EXPECT_EQ(home.Outcome(), c.playerAtTap ? "build 0 hint" : "0 hint") << c.name;
    }
}

TEST(CarriageViewSystemTest, StateViewsArePinnedOverTheirCarriageEveryFrame) {
    Home home;
    home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
    home.Player();
    const Entity carriage = home.Carriage("CARRIAGE_WAREHOUSE");
    Kestrel::Engine::Transform& target = GameObject::Create("Status").GetTransform();
    home.World().GetStash<CarriageView>().Get(carriage).statusTarget = &target;
    const Entity gone = home.Carriage("CARRIAGE_GONE");
    home.World().GetStash<CarriageView>().Get(gone).statusTarget = &GameObject::Create("Status").GetTransform();
    target.SetPosition({3, 4, 0});
    home.Frame();
    const auto position = [&home](Entity of) {
        const Entity view = home.World().GetStash<CarriageStateViewHolder>().Get(of).entity;
        return home.World().GetStash<CarriageStateViewComponent>().Get(view).transform.Get()->AnchoredPosition();
    };
    EXPECT_EQ(position(carriage).x, 5);
    EXPECT_EQ(position(carriage).y, 8);
    // Leaves a carriage whose holder names a disposed view. The next frame has to pass over it and
    // still move the other view.
    home.World().DisposeEntity(home.World().GetStash<CarriageStateViewHolder>().Get(gone).entity);
    target.SetPosition({1, 1, 0});
    // The target is now at (1, 1): doubled to (2, 2), then less one in x gives (1, 2).
    home.Frame();
    EXPECT_EQ(position(carriage).x, 1) << "follows the train as it scrolls";
    EXPECT_EQ(position(carriage).y, 2);
}

TEST(CarriageViewSystemTest, ButtonsAndPendingActionsMayOutliveOrPredateTheSystemsEnd) {
    Home home;
    home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
    home.Player();
    const Entity gone = home.Carriage("CARRIAGE_GONE");
    const Entity carriage = home.Carriage("CARRIAGE_WAREHOUSE");
    home.Frame();
    // Destroyed at once, so that Dispose meets a carriage whose button is already gone. The other
    // carriage keeps its button, with one action still held in the transition.
    Kestrel::Engine::Object::DestroyImmediate(
        &home.World().GetStash<CarriageView>().Get(gone).interactEntityButton.Get()->GetGameObject());
    home.Tap(carriage);
    home.system.Dispose();
    home.transition->RunAll();
    home.Tap(carriage);
    EXPECT_EQ(home.Outcome(), "0 hint") << "nothing opens once the system is gone";
}

TEST(CarriageViewSystemTest, AConstructionEffectWaitsForTheFadeAndPicksBuildOrUpgrade) {
    struct Case {
        int levelIndex;
        bool removeEffects;
        bool build, upgrade;
    };
    // Level index 0 means the carriage was just built and plays the build effect; index 1 means an
    // upgrade. In the last case the effects are missing: nothing plays, yet the request must still
    // be removed.
    const Case cases[] = {{0, false, true, false}, {1, false, false, true}, {0, true, false, false}};
    for (const Case& c : cases) {
        Home home;
        home.Locomotive({{home.Model("CARRIAGE_WAREHOUSE")}});
        home.Player();
        const Entity carriage = home.Carriage("CARRIAGE_WAREHOUSE", c.levelIndex);
        CarriageView& view = home.World().GetStash<CarriageView>().Get(carriage);
        Kestrel::Engine::ParticleSystem* build = view.buildVfx.Get();
        Kestrel::Engine::ParticleSystem* upgrade = view.upgradeVfx.Get();
        // Both effects are stopped first, so that a playing one later can be put down to the
        // system. The pointers were taken before the view's references are cleared, so they can be
        // checked in the last case too.
        build->Stop();
        upgrade->Stop();
        if (c.removeEffects) {
            view.buildVfx = nullptr;
            view.upgradeVfx = nullptr;
        }
        home.World().GetStash<PlayRepairVfxRequest>().Set(carriage, {});
        home.World().GetStash<Buildings::BrokenObjectComponent>().Set(carriage, {});
        home.Frame();
        EXPECT_TRUE(home.World().GetStash<PlayRepairVfxRequest>().Has(carriage)) << "waits for the construction";
        home.World().GetStash<Buildings::BrokenObjectComponent>().Remove(carriage);
        const Entity fade = home.World().CreateEntity();
        home.World().GetStash<Ui::ScreenFadeComponent>().Set(fade, {});
        home.Frame();
        const Entity loading = home.World().CreateEntity();
        // The loading flag is added before the fade is disposed, so no frame runs with neither of
        // them present. The single check below then covers both reasons to wait.
        home.World().GetStash<Stages::IsLoadingFlag>().Set(loading, {});
        home.World().DisposeEntity(fade);
        home.Frame();
        EXPECT_FALSE(build->IsPlaying() || upgrade->IsPlaying()) << "not during a fade or a load";
        home.World().DisposeEntity(loading);
        home.Frame();
        EXPECT_EQ(build->IsPlaying(), c.build) << c.levelIndex;
        EXPECT_EQ(upgrade->IsPlaying(), c.upgrade) << c.levelIndex;
        EXPECT_FALSE(home.World().GetStash<PlayRepairVfxRequest>().Has(carriage));
    }
}

}  // namespace
}  // namespace Cobbleton::Home
