/*
 * Checks the reception window's inhabitant list over real components, a real slot pool and an
 * entity world: the order of slots, what a slot displays in each state, which slots count as seen,
 * when new marks are removed, and the delayed sort after an upgrade. The Reception fixture builds
 * the object tree by hand; a test adds inhabitants, sets the reception level and the gold if it
 * needs them, and then calls Open, which hands the window its data and fills the slots.
 * ResortFixture extends it with running systems and half-second frames, and changes levels while
 * the window is open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/reception/ReceptionComponents.h"
#include "home/ui/ReceptionWindow.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/WindowFlags.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/common/PriceView.h"
#include "world/ICobbleWorld.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerSystem.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Color;
using Kestrel::Engine::GameObject;
using State = InhabitantSlot::SlotState;

// The comparer over bare slots: only the sort keys matter.
struct Keys {
    InhabitantRole role;
    State state;
    bool working;
    int level;
};

TEST(InhabitantSlotComparerTest, RoleThenStateThenWorkThenHigherLevel) {
    struct Case {
        const char* name;
        Keys x;
        Keys y;
        int expected;
    };
    // In the first four rows a lower key disagrees with the deciding one, so swapping the priority
    // of two neighbouring keys breaks a row. The third, for example, puts a working level 4 slot
    // after an idle level 1 slot, because LimitLevel against Upgrade is settled before work and
    // level are looked at.
    const Case cases[] = {
        {"Any at maximum before Food upgradeable", {InhabitantRole::Any, State::MaxLevel, false, 3},
         {InhabitantRole::Food, State::Upgrade, false, 2}, -1},
        {"Food upgradeable before Food at maximum", {InhabitantRole::Food, State::Upgrade, false, 2},
         {InhabitantRole::Food, State::MaxLevel, false, 3}, -1},
        {"waiting for the reception after upgradeable", {InhabitantRole::Bolt, State::LimitLevel, true, 4},
         {InhabitantRole::Bolt, State::Upgrade, false, 1}, 1},
        {"working before idle", {InhabitantRole::Food, State::Upgrade, true, 1},
         {InhabitantRole::Food, State::Upgrade, false, 4}, -1},
        {"level 5 before 3", {InhabitantRole::Food, State::Upgrade, false, 3},
         {InhabitantRole::Food, State::Upgrade, false, 5}, 1},
        {"equal", {InhabitantRole::Happiness, State::Upgrade, false, 2},
         {InhabitantRole::Happiness, State::Upgrade, false, 2}, 0},
    };
    // GameObject::Create takes no engine argument, so the harness is set up first and lives until
    // the test ends.
    Kestrel::Testing::EngineHarness engine;
    auto make = [](const Keys& keys) -> InhabitantSlot& {
        auto& slot = GameObject::Create("Slot").AddComponent<InhabitantSlot>();
        slot.Role = static_cast<int>(keys.role);
        slot.State = static_cast<int>(keys.state);
        slot.IsWorking = keys.working;
        slot.Level = keys.level;
        return slot;
    };
    InhabitantSlotComparer comparer;
    for (const Case& c : cases) {
        InhabitantSlot& x = make(c.x);
        InhabitantSlot& y = make(c.y);
        // The result must be exactly -1, 0 or 1, not just have the right sign, and swapping the
        // arguments must negate it; a sort needs that symmetry.
        EXPECT_EQ(comparer.Compare(&x, &y), c.expected) << c.name;
        EXPECT_EQ(comparer.Compare(&y, &x), -c.expected) << c.name << ", swapped";
    }
    InhabitantSlot& present = make(cases[0].x);
    EXPECT_EQ(comparer.Compare(nullptr, &present), 1) << "a missing slot goes last";
    EXPECT_EQ(comparer.Compare(&present, nullptr), -1);
    // Two missing slots are equal. Putting either one first would contradict the swapped call.
    EXPECT_EQ(comparer.Compare(nullptr, nullptr), 0);
}

// Tests fill this by position, so the order of the fields is part of its use: a new field belongs
// at the end, with a default.
struct InhabitantRow {
    std::string id;
    InhabitantRole role = InhabitantRole::Any;
    // Zero-based; a slot displays it plus one. With the three default levels, index 2 is the last
    // level and gives MaxLevel.
    int levelIndex = 0;
    // Per level: productivity and the reception level index it needs.
    std::vector<std::pair<int, int>> levels = {{1, 0}, {2, 0}, {3, 0}};
    bool working = false;
    bool isNew = false;
    int price = 5;
};

// Keeps window openings and closings as text, in call order, with the trigger as its integer
// value, as in "open ReceptionWindow 1". The other events stay with the base class.
struct Sorts final : Testing::QuietAnalyticEventsSender {
    void SendWindowOpen(std::string id, Kestrel::Ui::WindowTrigger trigger) override {
        events.push_back("open " + id + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendWindowClose(std::string id, Kestrel::Ui::WindowTrigger trigger) override {
        events.push_back("close " + id + " " + std::to_string(static_cast<int>(trigger)));
    }
    std::vector<std::string> events;
};

// A reception window over real pools from its installer, the reception at a level and a player
// holding gold; slots are 100 high in a 250 high viewport with spacing 10.
struct Reception {
    // The steps depend on each other: the container gets the object model and the world before the
    // installer adds its bindings, the pool is resolved only after that, and the window has its
    // pool, sender and world before a test can call Open.
    Reception() {
        RegisterReceptionWindowComponents();
        Ui::RegisterCommonUiComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        container->Bind<Ecs::ICobbleWorld>().FromInstance(std::shared_ptr<Ecs::ICobbleWorld>(items.cobble)).AsSingle();
        GameObject& slotTemplate = GameObject::Create("SlotTemplate");
        slotTemplate.SetActive(false);
        auto& slot = slotTemplate.AddComponent<InhabitantSlot>();
        slot.rectTransform = &slotTemplate.AddComponent<Kestrel::Engine::RectTransform>();
        slot.rectTransform->SetSizeDelta({300, 100});
        // Parents each part under the template, so that the slot and the parts it points to form
        // one hierarchy.
        auto child = [&](const char* name) -> GameObject& { return GameObject::Create(name, &slotTemplate.GetTransform()); };
        slot.button = &child("Buy").AddComponent<Kestrel::Engine::Button>();
        slot.buttonIcon = &child("BuyIcon").AddComponent<Kestrel::Engine::Image>();
        slot.background = &child("Background").AddComponent<Kestrel::Engine::Image>();
        slot.priceViewsRoot = &child("Prices").GetTransform();
        slot.maxLevel = &child("Max");
        slot.limitLevel = &child("Limit");
        slot.limitLevelMessage.localizeEvent = &child("LimitText").AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        slot.level.localizeEvent = &child("Level").AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        slot.statArrow = &child("Arrow");
        slot.currentStat = &child("Now").AddComponent<Kestrel::Engine::Text>();
        slot.nextStat = &child("Next").AddComponent<Kestrel::Engine::Text>();
        slot.workingTag = &child("Working");
        slot.isNewTag = &child("New");
        slot.iconBackground = &child("IconBack").AddComponent<Kestrel::Engine::Image>();
        slot.roleIcon = &child("Role").AddComponent<Kestrel::Engine::Image>();
        // Only Food gets a colour, so a test that checks iconBackground has to use a Food row.
        slot.iconBackgroundColors.insert_or_assign(InhabitantRole::Food, Color::Green());
        // The position in these pairs carries meaning: the stat is drawn in the first colour at
        // the last level and in the second below it, and the background takes its first colour
        // when the price is held and its second when it is not.
        slot.statColors = {Color::Green(), Color::White()};
        slot.backgroundColor = {Color::Blue(), Color::Red()};
        slot.buttonColor = {Color::Green(), Color::Red()};
        slot.maxLevelBackgroundColor = Color::Yellow();
        GameObject& priceTemplate = GameObject::Create("PriceTemplate");
        priceTemplate.SetActive(false);
        auto& installer = GameObject::Create("Installer").AddComponent<ReceptionWindowInstaller>();
        installer.inhabitantSlot = &slot;
        installer.priceView = &priceTemplate.AddComponent<Ui::PriceView>();
        installer.InstallBindings(*container);

        GameObject& root = GameObject::Create("ReceptionWindow");
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<ReceptionWindow>();
        window->content = &GameObject::Create("Content", &root.GetTransform()).AddComponent<Kestrel::Engine::RectTransform>();
        window->viewport = &GameObject::Create("Viewport", &root.GetTransform()).AddComponent<Kestrel::Engine::RectTransform>();
        window->viewport->SetSizeDelta({300, 250});
        window->layoutGroup = &window->content->GetGameObject().AddComponent<Kestrel::Engine::VerticalLayoutGroup>();
        window->layoutGroup->SetSpacing(10);
        pool = container->Resolve<InhabitantSlot::Pool>();
        // Injected by hand, so the fixture shares the window's pool and sender and tests can count
        // active slots and read the recorded events.
        window->Construct(pool, sender);
        window->InjectWorld(World());

        reception = World().CreateEntity();
        World().GetStash<BaseCarriageComponent>().Set(reception, {World().CreateEntity(), 0});
        World().GetStash<ReceptionComponent>().Set(reception, {});
        player = World().CreateEntity();
        World().GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
    }
    Kestrel::Ecs::World& World() { return *items.world; }
    // Zero-based like the inhabitants' levels: a level that requires index 2 is announced to the
    // player as reception level 3.
    void SetReceptionLevel(int index) { World().GetStash<BaseCarriageComponent>().Get(reception).currentLevelIndex = index; }
    void Hold(int count) { World().GetStash<Items::ItemStorage>().Get(player).SetItem({gold, count}); }
    // Makes two entities: a template with the id, role and levels, and the inhabitant that refers
    // to it. The inhabitant is the one returned and the one appended to the reception's list, so
    // the stashes of flags and requests are queried with it.
    Entity Add(const InhabitantRow& row) {
        const Entity templateEntity = World().CreateEntity();
        InhabitantHomeTemplate data;
        data.id = row.id;
        data.role = row.role;
        for (const auto& [productivity, required] : row.levels) {
            // All levels of a row cost the same, so the price a slot shows does not depend on the
            // level it is at.
            data.levels.push_back({productivity, required, {{gold, row.price}}});
        }
        World().GetStash<InhabitantHomeTemplate>().Set(templateEntity, data);
        const Entity inhabitant = World().CreateEntity();
        World().GetStash<InhabitantHomeComponent>().Set(inhabitant, {row.id + "-unique", row.levelIndex, templateEntity});
        // The presence of the component is the flag, so nothing is set for false.
        if (row.working) {
            World().GetStash<IsWorkingFlag>().Set(inhabitant, {});
        }
        if (row.isNew) {
            World().GetStash<IsNewInhabitantFlag>().Set(inhabitant, {});
        }
        World().GetStash<ReceptionComponent>().Get(reception).inhabitants.push_back(inhabitant);
        return inhabitant;
    }
    void Open() { window->HandleData(std::make_shared<ReceptionWindowData>(reception, player)); }
    // Goes from slot to inhabitant to template to get readable ids, in the window's current sorted
    // order.
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        for (const InhabitantSlot* slot : window->SortedSlots()) {
            const auto& component = World().GetStash<InhabitantHomeComponent>().Get(slot->SlotData().Inhabitant);
            ids.push_back(World().GetStash<InhabitantHomeTemplate>().Get(component.templateEntity).id);
        }
        return ids;
    }
    // Reads the first argument handed to the localized text rather than the finished string, so
    // the checks do not depend on a translation. Text that was given no argument yields an empty
    // string.
    static std::string Argument(const Kestrel::LocalizedTextArgumentDisplay& text) {
        const auto& arguments = text.StringReference().Arguments();
        return arguments.empty() ? "" : arguments[0].ToString();
    }
    // Looks for the request and not for the flag being gone: the tests that use this run no system
    // that would act on the request.
    bool RemovalAsked(Entity inhabitant) { return World().GetStash<RemoveIsNewInhabitantRequest>().Has(inhabitant); }

    // Members are built in this order and destroyed in reverse, so the engine outlives the rest.
    // The initializer of gold uses items and must stay below it.
    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<Sorts> sender = std::make_shared<Sorts>();
    std::shared_ptr<InhabitantSlot::Pool> pool;
    // Points to a component living on its game object; the fixture does not delete it.
    ReceptionWindow* window = nullptr;
    Entity gold = items.Template("RES_GOLD");
    Entity reception;
    Entity player;
};

TEST(ReceptionWindowTest, OpeningListsTheReceptionsInhabitantsSortedAndReportsTheOpening) {
    Reception home;
    // With three default levels, index 2 is at maximum and index 1 can still be upgraded. Rows are
    // added out of order, so an unsorted list would fail.
    home.Add({"INH_FOOD_MAX", InhabitantRole::Food, 2});
    home.Add({"INH_FOOD_UP", InhabitantRole::Food, 1});
    home.Add({"INH_ANY_MAX", InhabitantRole::Any, 2});
    const std::vector<std::pair<int, int>> six{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    // With six levels neither index 2 nor index 4 is the last, so all three Bolt rows are in the
    // Upgrade state and only work and then level decide between them. That no gold is held does
    // not change the state.
    home.Add({"INH_IDLE_3", InhabitantRole::Bolt, 2, six});
    home.Add({"INH_IDLE_5", InhabitantRole::Bolt, 4, six});
    home.Add({"INH_WORKING_1", InhabitantRole::Bolt, 0, {{1, 0}, {2, 0}}, true});
    home.SetReceptionLevel(2);
    home.Open();
    EXPECT_EQ(home.Order(), (std::vector<std::string>{"INH_ANY_MAX", "INH_FOOD_UP", "INH_FOOD_MAX", "INH_WORKING_1",
                                                      "INH_IDLE_5", "INH_IDLE_3"}));
    // The transforms have to be reordered together with the list: position i in the list is
    // sibling index i.
    for (std::size_t i = 0; i < home.window->SortedSlots().size(); ++i) {
        EXPECT_EQ(home.window->SortedSlots()[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i));
    }
    // Comparing the whole list also catches an opening that is reported twice.
    EXPECT_EQ(home.sender->events, std::vector<std::string>{"open ReceptionWindow 1"});
    home.window->CloseOnTapOutside();
    EXPECT_EQ(home.sender->events.back(), "close ReceptionWindow 5");
}

TEST(ReceptionWindowTest, ASlotShowsThePriceTheReceptionLimitOrTheLastLevel) {
    struct Case {
        const char* name;
        int receptionIndex;
        int levelIndex;
        int held;
        State state;
        std::string limitArgument;
        std::string next;
        std::size_t prices;
        bool button, arrow, nextShown, buyable;
        Color statColor;
    };
    // Each row has three levels, the last needing reception index 2, and a price of 5. At level
    // index 1 with the reception at index 1 the slot is limited, and the message says 3, the
    // required index plus one. With the reception at index 2, 10 gold covers the price and 4 does
    // not, yet both stay in Upgrade: lacking gold only blocks the button. Level index 2 has no
    // next level, so there is neither a price nor a next stat.
    const Case cases[] = {
        {"needs reception index 2 at index 1", 1, 1, 10, State::LimitLevel, "3", "3", 0, false, true, true, false,
         Color::White()},
        {"reception at index 2: the price", 2, 1, 10, State::Upgrade, "", "3", 1, true, true, true, true, Color::White()},
        {"price not held", 2, 1, 4, State::Upgrade, "", "3", 1, true, true, true, false, Color::White()},
        {"the last level", 2, 2, 10, State::MaxLevel, "", "", 0, false, false, false, false, Color::Green()},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so no slot, gold or reception level carries over.
        Reception home;
        home.Add({"INH", InhabitantRole::Food, c.levelIndex, {{1, 0}, {2, 0}, {3, 2}}});
        home.SetReceptionLevel(c.receptionIndex);
        home.Hold(c.held);
        home.Open();
        // Fatal, since the next line indexes the first slot.
        ASSERT_EQ(home.window->SlotCount(), 1u) << c.name;
        InhabitantSlot& slot = *home.window->SortedSlots()[0];
        EXPECT_EQ(slot.CurrentState(), c.state) << c.name;
        EXPECT_EQ(Reception::Argument(slot.level), std::to_string(c.levelIndex + 1)) << c.name;
        EXPECT_EQ(slot.limitLevel->ActiveSelf(), c.state == State::LimitLevel) << c.name;
        // The message matters only while limitLevel is active, so its argument is not compared in
        // the other states.
        if (c.state == State::LimitLevel) {
            EXPECT_EQ(Reception::Argument(slot.limitLevelMessage), c.limitArgument) << c.name;
        }
        EXPECT_EQ(slot.maxLevel->ActiveSelf(), c.state == State::MaxLevel) << c.name;
        EXPECT_EQ(slot.PriceViews().size(), c.prices) << c.name;
        EXPECT_EQ(slot.button->GetGameObject().ActiveSelf(), c.button) << c.name;
        // A hidden button is expected to stay interactable. Only a button that is shown with a
        // price the player cannot pay is switched off.
        EXPECT_EQ(slot.button->Interactable(), c.buyable || !c.button) << c.name;
        EXPECT_EQ(slot.statArrow->ActiveSelf(), c.arrow) << c.name;
        EXPECT_EQ(slot.nextStat->GetGameObject().ActiveSelf(), c.nextShown) << c.name;
        if (c.nextShown) {
            EXPECT_EQ(slot.nextStat->GetText(), c.next) << c.name;
        }
        EXPECT_EQ(slot.currentStat->GetColor(), c.statColor) << c.name;
        // This is the productivity of the current level; the rows give level index n a
        // productivity of n + 1, so it matches the level number.
        EXPECT_EQ(slot.currentStat->GetText(), std::to_string(c.levelIndex + 1)) << c.name;
        // The other two states have no price views, so reading the first one there would run past
        // the end.
        if (c.state == State::Upgrade) {
            EXPECT_EQ(slot.background->GetColor(), c.buyable ? Color::Blue() : Color::Red()) << c.name;
            EXPECT_EQ(slot.PriceViews()[0]->CurrentData().HasEnoughResources, c.buyable) << c.name;
        }
        EXPECT_EQ(slot.iconBackground->GetColor(), Color::Green()) << c.name << ": the role's colour";
    }
}

TEST(ReceptionWindowTest, NewAndWorkingShowsOnlyTheNewTag) {
    struct Case {
        bool isNew, working, newTag, workingTag;
    };
    // The first row is where the two tags compete; the second shows that the working tag returns
    // once the inhabitant is no longer new.
    const Case cases[] = {{true, true, true, false}, {false, true, false, true}, {false, false, false, false}};
    for (const Case& c : cases) {
        Reception home;
        home.Add({"INH", InhabitantRole::Any, 0, {{1, 0}, {2, 0}}, c.working, c.isNew});
        home.Open();
        InhabitantSlot& slot = *home.window->SortedSlots()[0];
        EXPECT_EQ(slot.isNewTag->ActiveSelf(), c.newTag) << c.isNew << c.working;
        EXPECT_EQ(slot.workingTag->ActiveSelf(), c.workingTag) << c.isNew << c.working;
    }
}

TEST(ReceptionWindowTest, ASlotCountsAsSeenOnceThreeQuartersOfItAreAboveTheViewportsEdge) {
    struct Case {
        float contentY;
        std::vector<bool> seen;
    };
    // H - ((h + s) * i - y) >= 0.75 h with h 100, s 10, H 250: 250, 140, 30 (+ y).
    const Case cases[] = {{0, {true, true, false}}, {44, {true, true, false}}, {45, {true, true, true}}};
    // The third slot (i = 2) decides: 250 - 220 leaves 30 without scrolling, 74 at y 44 and 75 at
    // y 45. The limit is 0.75 * 100 = 75, so reaching it exactly counts as seen. The fixture does
    // not set a threshold, so this also pins the window's default.
    for (const Case& c : cases) {
        Reception home;
        for (int i = 0; i < 3; ++i) {
            home.Add({"INH_" + std::to_string(i), InhabitantRole::Any, 0, {{1, 0}, {2, 0}}});
        }
        // Scrolled before opening, because IsShown is read straight after Open and so has to be
        // worked out during it.
        home.window->content->SetAnchoredPosition({0, c.contentY});
        home.Open();
        std::vector<bool> seen;
        for (const InhabitantSlot* slot : home.window->SortedSlots()) {
            seen.push_back(slot->IsShown);
        }
        EXPECT_EQ(seen, c.seen) << c.contentY;
    }
}

TEST(ReceptionWindowTest, ANewMarkGoesWhenItsSlotWasSeenOrItIsBoughtAndTheSlotsReturnOnce) {
    Reception home;
    home.Hold(20);
    // Higher levels go first: the third slot lies below the viewport.
    const std::vector<std::pair<int, int>> four{{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // With four levels, indices 2, 1 and 0 can all be upgraded, so level alone orders the slots.
    // By the formula of the previous test the first two have 250 and 140 above the edge and count
    // as seen, while the third has 30 and does not.
    const Entity seen = home.Add({"INH_SEEN", InhabitantRole::Any, 2, four, false, true});
    const Entity bought = home.Add({"INH_BOUGHT", InhabitantRole::Any, 1, four, false, true});
    const Entity unseen = home.Add({"INH_UNSEEN", InhabitantRole::Any, 0, four, false, true});
    home.Open();
    ASSERT_EQ(home.Order(), (std::vector<std::string>{"INH_SEEN", "INH_BOUGHT", "INH_UNSEEN"}));
    // Buying only puts a request on the inhabitant. No system runs here to carry it out, so the
    // level and the order stay as they were.
    home.window->SlotOf(bought)->Buy();
    EXPECT_TRUE(home.World().GetStash<InhabitantHomeUpgradeRequest>().Has(bought));
    EXPECT_TRUE(home.RemovalAsked(bought)) << "buying removes the mark at once";
    EXPECT_FALSE(home.RemovalAsked(seen)) << "not before the close";

    // The result is held but not awaited, so the removal requests and the return of the slots must
    // be done by the time the call itself returns.
    auto close = home.window->OnClose(Kestrel::CancellationToken());
    EXPECT_TRUE(home.RemovalAsked(seen));
    EXPECT_FALSE(home.RemovalAsked(unseen)) << "never scrolled into view";
    EXPECT_EQ(home.window->SlotCount(), 0u);
    EXPECT_EQ(home.pool->NumActive(), 0);
    home.window->CloseStackImmediate();
    EXPECT_EQ(home.pool->NumActive(), 0) << "the close after the animation returns nothing twice";

    // This round closes only through CloseStackImmediate, without OnClose before it, so that path
    // has to return the slots by itself. The reopening after it must give three slots; leftovers
    // from the earlier round would raise the count.
    home.Open();
    EXPECT_EQ(home.pool->NumActive(), 3);
    home.window->CloseStackImmediate();
    EXPECT_EQ(home.pool->NumActive(), 0) << "an immediate close returns the slots as OnClose does";
    EXPECT_EQ(home.window->SlotCount(), 0u);
    home.Open();
    EXPECT_EQ(home.window->SlotCount(), 3u) << "a reopened window shows each inhabitant once";
    EXPECT_EQ(home.pool->NumActive(), 3);
}

// The reception window system with the timer system over one open window.
struct ResortFixture : Reception {
    explicit ResortFixture(float delay) {
        // Six levels keep B below its last level through two upgrades: index 0 goes to 2 and then
        // 4, with 5 the last. Both slots therefore stay in the Upgrade state and only the level
        // can change their order.
        const std::vector<std::pair<int, int>> six{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
        first = Add({"INH_A", InhabitantRole::Any, 1, six});
        second = Add({"INH_B", InhabitantRole::Any, 0, six});
        Open();
        windowEntity = World().CreateEntity();
        ReceptionWindowComponent component;
        // Open talks to the window directly, so the entity, its component and the opened flag that
        // the system works from are put together by hand.
        component.Window = window;
        component.upgradeResortDelay = delay;
        World().GetStash<ReceptionWindowComponent>().Set(windowEntity, component);
        World().GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(windowEntity, {});
        // The timer advances in Update and the window system runs in Late, so a wait that ends in
        // a frame leads to the sort in that same frame.
        items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Update(std::make_shared<Ecs::Timers::TimerSystem>())
                                      .Late(std::make_shared<ReceptionWindowSystem>())
                                      .Build());
        Frame();
    }
    // Runs before the members of the base are destroyed, so the systems are popped while the world
    // still exists.
    ~ResortFixture() { items.cobble->PopSystems(); }
    // Each frame is half a second; the waits in the tests below are counted in these steps.
    void Frame() { Testing::RunFrame(World(), 0.5f); }
    // Level B up past A, as the upgrade system does.
    void Upgrade() {
        // The upgrade marker is present for exactly one frame. Left on, it would look like another
        // upgrade in each later frame and keep restarting the wait. The call itself therefore
        // advances time by 0.5 s.
        World().GetStash<InhabitantHomeComponent>().Get(second).levelIndex += 2;
        World().GetStash<InhabitantHomeUpgradeFrame>().Set(second, {});
        Frame();
        World().GetStash<InhabitantHomeUpgradeFrame>().Remove(second);
    }
    // Only swaps the flags; the system reacts in the next Frame. The window object itself is not
    // closed, so its slots remain and Order can still be read.
    void Close() {
        World().GetStash<Kestrel::Ui::WindowOpenedFlag>().Remove(windowEntity);
        World().GetStash<Kestrel::Ui::WindowClosedFlag>().Set(windowEntity, {});
    }
    Entity first, second, windowEntity;
};

TEST(ReceptionWindowSystemTest, TwoUpgradesOneSecondApartReSortOnceTwoSecondsAfterTheSecond) {
    ResortFixture home(2);
    const std::vector<std::string> before{"INH_A", "INH_B"};
    const std::vector<std::string> after{"INH_B", "INH_A"};
    ASSERT_EQ(home.Order(), before);
    home.Upgrade();
    // B went from index 0 to 2, displayed as 3.
    EXPECT_EQ(Reception::Argument(home.window->SlotOf(home.second)->level), "3") << "the slot is refreshed at once";
    EXPECT_EQ(home.Order(), before) << "the sort waits";
    home.Frame();
    home.Upgrade();  // 1 s later: the wait starts again
    // The checks fall 0, 0.5, 1 and 1.5 s after the second upgrade, and the fourth frame completes
    // 2 s. The first wait would have ended 1 s in, so the check at frame 2 fails if the second
    // upgrade did not restart it.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(home.Order(), before) << frame;
        home.Frame();
    }
    EXPECT_EQ(home.Order(), after) << "2 s after the second upgrade";
    EXPECT_FALSE(home.World().GetStash<Ecs::Timers::Timer>().Has(home.windowEntity));
}

TEST(ReceptionWindowSystemTest, ACloseCancelsThePendingSortAndDelayZeroSortsAtOnce) {
    {
        // The scope ends this fixture, with its engine and systems, before the next one is built.
        ResortFixture home(2);
        home.Upgrade();
        home.Close();
        home.Frame();
        EXPECT_FALSE(home.World().GetStash<Ecs::Timers::Timer>().Has(home.windowEntity));
        // Six frames are 3 s, more than the 2 s delay, so a sort that survived the close would
        // have happened by now.
        for (int frame = 0; frame < 6; ++frame) {
            home.Frame();
        }
        EXPECT_EQ(home.Order(), (std::vector<std::string>{"INH_A", "INH_B"})) << "no sort on a closed window";
    }
    {
        ResortFixture home(0);
        // With no delay the sort belongs to the upgrade's own frame, and no timer is left on the
        // window entity.
        home.Upgrade();
        EXPECT_EQ(home.Order(), (std::vector<std::string>{"INH_B", "INH_A"}));
        EXPECT_FALSE(home.World().GetStash<Ecs::Timers::Timer>().Has(home.windowEntity));
    }
}

}  // namespace
}  // namespace Cobbleton::Home
