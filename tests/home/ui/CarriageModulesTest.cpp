/*
 * Exercises the home window's upgrade widgets on an engine harness and an item world, reading back
 * the texts, colours and active flags they end up with. Views builds the cell pools and hands out
 * panels and modules wired to them; UpgradeViewFixture adds a full upgrade view, a player and a
 * carriage entity. A test fills a Data value, passes it to UpdateView or SetData, then compares
 * the outcome through Rows or Number. Recording senders and a counting popup reveal the side
 * effects of a button press. Pools must be set up before a panel is initialised, and a panel
 * attached before its module is constructed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/repair/RepairComponents.h"
#include "home/carriages/CarriageComponents.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/UpgradeCarriageView.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "home/warehouse/WarehouseComponents.h"
#include "home/workshop/WorkshopCarriageComponent.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "quests/hints/IPopupMessage.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "world/timers/Timer.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Color;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LocalizedString;

// Joins id and level into one string so that a single vector comparison checks both, as well as
// how many starts were sent. The item list is dropped, so a wrong price in the report would go
// unnoticed here.
struct StartsSender final : Testing::QuietAnalyticEventsSender {
    void SendCarriageUpgradeStart(std::string id, int level, const std::vector<Items::CountedEntityItem>&) override {
        starts.push_back(id + ":" + std::to_string(level));
    }
    std::vector<std::string> starts;
};

// The overloads share one counter, so a test does not depend on which position form the view
// picks. Hide leaves the count alone: shown is the number of messages requested so far, not
// whether one is visible now.
struct CountingPopup final : Quest::IPopupMessage {
    void ShowText(const LocalizedString&) override { ++shown; }
    void ShowText(const LocalizedString&, Kestrel::Engine::Vector2) override { ++shown; }
    void ShowText(const LocalizedString&, Kestrel::Engine::Vector3) override { ++shown; }
    void Hide() override {}
    int shown = 0;
};

// A description panel over pools of hand-made cells, a price view pool, and the item world.
struct Views {
    // The body runs after the member initialisers, so the engine runtime and the empty pool
    // objects declared further down already exist here. The four cell pools share one object
    // model.
    Views() {
        auto model = std::make_shared<Kestrel::Engine::EngineObjectModel>(engine.runtime);
        descriptions->SetObjects(model, nullptr);
        // The factory has to assign image and text itself, since the cell is assembled from bare
        // objects. It returns a pointer from shared_from_this, which joins the component's
        // existing ownership; a new shared_ptr made from the raw address would become a second
        // owner and delete the component twice.
        descriptions->Setup({2}, [] {
            GameObject& cell = GameObject::Create("Description");
            auto& description = cell.AddComponent<CarriageUpgradeDescription>();
            description.image = &GameObject::Create("Image", &cell.GetTransform()).AddComponent<Kestrel::Engine::Image>();
            description.text =
                &GameObject::Create("Text", &cell.GetTransform()).AddComponent<Kestrel::Engine::LocalizeStringEvent>();
            return std::static_pointer_cast<CarriageUpgradeDescription>(description.shared_from_this());
        });
        // One factory serves the current and the next column. The text sits on the cell object
        // itself, while a description's text sits on a child, so a label can be switched off
        // without switching off its cell.
        auto makeValue = [] {
            GameObject& cell = GameObject::Create("Value");
            auto& value = cell.AddComponent<CarriageUpgradeValue>();
            value.text = &cell.AddComponent<Kestrel::Engine::Text>();
            return std::static_pointer_cast<CarriageUpgradeValue>(value.shared_from_this());
        };
        values->SetObjects(model, nullptr);
        values->Setup({2}, makeValue);
        nextValues->SetObjects(model, nullptr);
        nextValues->Setup({2}, makeValue);
        prices->SetObjects(model, nullptr);
        prices->Setup({2}, [] {
            GameObject& object = GameObject::Create("Price");
            auto& view = object.AddComponent<Ui::PriceView>();
            return std::static_pointer_cast<Ui::PriceView>(view.shared_from_this());
        });
        // Bundles the three column pools once they are set up. Panels and modules receive this
        // same object, so their cells come from common pools; prices stays outside because the
        // upgrade view takes it separately.
        pool = std::make_shared<CarriageUpgradeDescriptionPool>(descriptions, values, nextValues);
    }
    // Each call makes a new panel with its own three column roots, so two panels in one test share
    // the pools but not their parents. Initialize comes last, when the roots are in place.
    UpgradeDescriptionPanel& Panel() {
        GameObject& object = GameObject::Create("Panel");
        auto& panel = object.AddComponent<UpgradeDescriptionPanel>();
        panel.descriptionRoot = &GameObject::Create("Descriptions").AddComponent<Kestrel::Engine::RectTransform>();
        panel.valueRoot = &GameObject::Create("Values").AddComponent<Kestrel::Engine::RectTransform>();
        panel.nextValueRoot = &GameObject::Create("NextValues").AddComponent<Kestrel::Engine::RectTransform>();
        panel.Initialize(pool);
        return panel;
    }
    // The panel is attached before Construct, so the module has it from the start. The caller
    // still runs UpdateView itself, which leaves room to set further fields, such as the warehouse
    // description, in between.
    template <class TModule>
    TModule& Module(const UpgradeCarriageView::Data& data) {
        GameObject& object = GameObject::Create("Module");
        auto& module = object.AddComponent<TModule>();
        module.upgradeDescriptionPanel = &Panel();
        module.Construct(data, items.world.get(), nullptr, pool);
        return module;
    }
    // "key:label?:value>next" per row.
    static std::vector<std::string> Rows(const UpgradeDescriptionPanel& panel) {
        // Flattens the rows in panel order, so comparing the result checks order as well as
        // content. The label part comes from the active flag of the text's object, not from its
        // string: a hidden label counts as absent even if it still holds text. Wood going from 50
        // to 100 under a visible label reads "RES_WOOD:label:50>100".
        std::vector<std::string> shown;
        for (const UpgradeDescriptionRow& row : panel.Rows()) {
            const bool labelled = row.componentData.description->text->GetGameObject().ActiveSelf();
            shown.push_back(row.id + ":" + (labelled ? "label:" : "") + row.componentData.value->text->GetText() + ">" +
                            row.componentData.nextValue->text->GetText());
        }
        return shown;
    }
    Kestrel::Ecs::World& World() { return *items.world; }

    // Declaration order matters. The engine is built first and destroyed last, so it outlives what
    // is created on it, and items must precede wood, stone and iron, whose initialisers call it.
    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    std::shared_ptr<CarriageUpgradeDescription::Pool> descriptions = std::make_shared<CarriageUpgradeDescription::Pool>();
    std::shared_ptr<CarriageUpgradeValue::Pool> values = std::make_shared<CarriageUpgradeValue::Pool>();
    std::shared_ptr<CarriageUpgradeValue::Pool> nextValues = std::make_shared<CarriageUpgradeValue::Pool>();
    std::shared_ptr<Ui::PriceView::Pool> prices = std::make_shared<Ui::PriceView::Pool>();
    std::shared_ptr<CarriageUpgradeDescriptionPool> pool;
    Entity wood = items.Template("RES_WOOD");
    Entity stone = items.Template("RES_STONE");
    Entity iron = items.Template("RES_IRON");
};

// The level index counts from zero, and the rows are in the format of Views::Rows, in the order
// they should be shown.
struct WarehouseCase {
    const char* name;
    int levelIndex;
    std::vector<std::string> rows;
};

TEST(WarehouseModuleTest, RowsListTheCapacityNowAndNextByItemId) {
    // Index 0 pairs the first two levels: wood 50 and 100, stone 20 and 40, and iron, which the
    // first level lacks, starting from 0 towards 10. Index 2 has no level after it, so its one row
    // keeps 200, leaves the next part empty and hides the label.
    const WarehouseCase cases[] = {
        {"first of three", 0, {"RES_WOOD:label:50>100", "RES_STONE:label:20>40", "RES_IRON:label:0>10"}},
        {"the last level", 2, {"RES_WOOD:200>"}},
    };
    for (const WarehouseCase& c : cases) {
        Views views;
        const Entity templateEntity = views.World().CreateEntity();
        views.World().GetStash<WarehouseTemplate>().Set(
            templateEntity, {{{{{views.wood, 50}, {views.stone, 20}}},
                              {{{views.wood, 100}, {views.stone, 40}, {views.iron, 10}}},
                              {{{views.wood, 200}}}}});
        const Entity carriage = views.World().CreateEntity();
        // The carriage holds no capacities itself. It points to the template entity and a level
        // index, and the module has to go through both to find its numbers.
        views.World().GetStash<BaseCarriageComponent>().Set(carriage, {templateEntity, c.levelIndex});
        UpgradeCarriageView::Data data;
        data.CarriageEntity = carriage;
        auto& module = views.Module<WarehouseModule>(data);
        module.description = LocalizedString{"UI", "capacity"};
        module.UpdateView(data);
        EXPECT_EQ(Views::Rows(*module.upgradeDescriptionPanel), c.rows) << c.name;
        // The same data is applied twice on purpose. Rows are identified by item id, so a second
        // pass must reuse them; appending instead would double the list and fail the comparison.
        module.UpdateView(data);
        EXPECT_EQ(Views::Rows(*module.upgradeDescriptionPanel), c.rows) << c.name << ": a refresh rewrites in place";
    }
}

TEST(LocomotiveModuleTest, TheLevelsEntriesAreKeyedByIndexAndARefreshStartsAFreshTable) {
    Views views;
    UpgradeCarriageView::Data data;
    // These entries carry no id of their own, so a row is named after its position: the first
    // becomes parameter_0 and the second parameter_1.
    data.CurrentLevel.upgradeDescription = {{LocalizedString{"UI", "speed"}, "1", "2"},
                                            {LocalizedString{"UI", "lines"}, "2", "3"}};
    auto& module = views.Module<LocomotiveModule>(data);
    module.UpdateView(data);
    EXPECT_EQ(Views::Rows(*module.upgradeDescriptionPanel),
              (std::vector<std::string>{"parameter_0:label:1>2", "parameter_1:label:2>3"}));
    // Shortening the list shows that rows are not merely overwritten. If the refresh updated
    // parameter_0 and stopped there, parameter_1 would linger from the first pass.
    data.CurrentLevel.upgradeDescription.pop_back();
    module.UpdateView(data);
    EXPECT_EQ(Views::Rows(*module.upgradeDescriptionPanel), std::vector<std::string>{"parameter_0:label:1>2"});
}

TEST(WorkshopViewSystemTest, TheNoticeShowsUntilTheMasterIsSavedThenTheButtonUnlessUnderConstruction) {
    struct Case {
        const char* name;
        bool hasCarriage;
        bool saved;
        bool building;
        bool notice;
        bool button;
    };
    // The notice is expected whenever there is no carriage or its master is unsaved. The button
    // needs a saved master and no running timer, so a saved workshop under construction shows
    // neither of them.
    const Case cases[] = {
        {"no workshop carriage", false, false, false, true, false},
        {"master not saved", true, false, false, true, false},
        {"saved", true, true, false, false, true},
        {"saved, under construction", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        Views views;
        if (c.hasCarriage) {
            const Entity carriage = views.World().CreateEntity();
            views.World().GetStash<WorkshopCarriageComponent>().Set(carriage, {c.saved});
            // Construction is expressed by a timer on the carriage entity itself. It is nested
            // under hasCarriage because without a carriage there is no entity to put it on.
            if (c.building) {
                views.World().GetStash<Ecs::Timers::Timer>().Set(carriage, Ecs::Timers::Timer(30));
            }
        }
        GameObject& button = GameObject::Create("Button");
        GameObject& notice = GameObject::Create("Notice");
        views.World().GetStash<WorkshopModuleView>().Set(views.World().CreateEntity(), {&button, &notice});
        // Commits the carriage and the view before the system wakes, so that its queries can find
        // them on the single update that follows.
        views.World().Commit();
        WorkshopViewSystem system;
        system.SetWorld(&views.World());
        system.OnAwake();
        system.OnUpdate(0);
        EXPECT_EQ(notice.ActiveSelf(), c.notice) << c.name;
        EXPECT_EQ(button.ActiveSelf(), c.button) << c.name;
    }
}

// Records just the window id; the trigger is ignored, so these checks say nothing about how a
// window was opened.
struct OpensSender final : Testing::QuietAnalyticEventsSender {
    void SendWindowOpen(std::string id, Kestrel::Ui::WindowTrigger) override { opened.push_back(std::move(id)); }
    std::vector<std::string> opened;
};

TEST(WorkshopModuleTest, WithoutAWorkshopOnTheStageTheButtonOpensAndReportsNothing) {
    Views views;
    GameObject& object = GameObject::Create("Module");
    auto& module = object.AddComponent<WorkshopModule>();
    auto sender = std::make_shared<OpensSender>();
    // The world is fresh and no entity in it has a WorkshopCarriageComponent, which is the
    // condition under test. The call must return without a report, and also without failing on the
    // null argument or the empty data.
    module.Construct({}, views.items.world.get(), nullptr, views.pool, sender);
    module.OpenWorkshopWindow();
    EXPECT_TRUE(sender->opened.empty());
}

// An upgrade view with every part it shows, over the views' pools.
struct UpgradeViewFixture : Views {
    // The base class has already set up the pools, and the sender and popup members are
    // initialised before this body, so Construct can take them all. It runs after the parts are
    // assigned. The player starts with an empty storage, so no price can be paid until Hold is
    // called.
    UpgradeViewFixture() {
        GameObject& object = GameObject::Create("UpgradeView");
        view = &object.AddComponent<UpgradeCarriageView>();
        view->currentLevel = &Text("Current");
        view->nextLevel = &Text("Next");
        view->locomotiveLevelRequiredText = &Text("Requirement");
        GameObject& levels = GameObject::Create("Levels", &object.GetTransform());
        auto& panel = levels.AddComponent<LevelUpgradePanel>();
        panel.currentLevel = &Text("From");
        panel.nextLevel = &Text("To");
        view->levelUpgradePanel = &panel;
        view->upgradePanel = &GameObject::Create("UpgradePanel", &object.GetTransform());
        view->maxLevelText = &GameObject::Create("Max", &object.GetTransform());
        view->locomotiveLevelRequired = &GameObject::Create("Required", &object.GetTransform());
        view->priceViewRoot = &GameObject::Create("Prices", &object.GetTransform()).GetTransform();
        view->upgradeButtonBackground = &GameObject::Create("Button").AddComponent<Kestrel::Engine::Image>();
        // In these pairs the first colour is the favourable or final case. The tests expect green
        // on the button when the price can be paid and red when not, and at the top level a blue
        // background with green values.
        view->upgradeButtonColor = {Color::Green(), Color::Red()};
        view->background = &GameObject::Create("Background").AddComponent<Kestrel::Engine::Image>();
        view->backgroundColor = {Color::Blue(), Color::White()};
        view->levelColor = {Color::Green(), Color::White()};
        view->upgradeDescriptionPanel = &Panel();
        view->Construct(prices, popup, sender);
        player = World().CreateEntity();
        World().GetStash<Items::ItemStorage>().Set(player, {});
        carriage = World().CreateEntity();
    }
    Kestrel::Engine::LocalizeStringEvent& Text(const char* name) {
        return GameObject::Create(name).AddComponent<Kestrel::Engine::LocalizeStringEvent>();
    }
    // Reads the first argument of the localized string, so the tests need no translations. A text
    // without arguments gives an empty string, which is how the case tables say that no number was
    // set.
    static std::string Number(const Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent>& text) {
        const auto& arguments = text->StringReference().Arguments();
        return arguments.empty() ? "" : arguments[0].ToString();
    }
    // Builds data for a zero-based index out of a number of levels. With 3 levels, index 2 is the
    // last: its requirement counts as met whatever the caller passes, and UpgradeLevel stays
    // unset. Below that, the next level costs 5 wood and 3 stone.
    UpgradeCarriageView::Data Data(int levelIndex, int levels, bool requirementMet = true) {
        UpgradeCarriageView::Data data;
        data.CarriageEntity = carriage;
        data.Player = player;
        data.CarriageId = "CARRIAGE_WAREHOUSE";
        data.LevelIndex = levelIndex;
        data.IsMaxLevel = levelIndex >= levels - 1;
        data.DoneLevelRequirement = data.IsMaxLevel || requirementMet;
        if (!data.IsMaxLevel) {
            CarriageTemplate::Level next;
            next.upgradePrice = {{wood, 5}, {stone, 3}};
            next.constructionTime = 30;
            // Also an index from zero, so the view is expected to show it as level 2.
            next.locomotiveLevelIndexRequirement = 1;
            data.UpgradeLevel = next;
        }
        return data;
    }
    // Changes the storage only. The view shows the new amount after another SetData.
    void Hold(Entity item, int count) { World().GetStash<Items::ItemStorage>().Get(player).AddItem(item, count); }

    std::shared_ptr<StartsSender> sender = std::make_shared<StartsSender>();
    std::shared_ptr<CountingPopup> popup = std::make_shared<CountingPopup>();
    UpgradeCarriageView* view = nullptr;
    Entity player;
    Entity carriage;
};

TEST(UpgradeCarriageViewTest, TheStateFollowsTheLevelAndTheConstruction) {
    struct Case {
        const char* name;
        int levelIndex;
        bool upgrading;
        bool requirementMet;
        UpgradeCarriageView::State state;
        std::string current, next, from, to, requirement;
        bool upgradePanel, maxText, required;
        std::size_t prices;
    };
    using State = UpgradeCarriageView::State;
    // Shown numbers are the index plus one. The last case is both at the top index and upgrading,
    // and Progress must win over Max. Its index is already the level being built, so the panel
    // reads from 2 to 3 while the current level reads 3. A locomotive that is too low keeps the
    // Upgrade state but swaps the panel and its two prices for the requirement.
    const Case cases[] = {
        {"index 0 of 3", 0, false, true, State::Upgrade, "1", "2", "", "", "2", true, false, false, 2},
        {"index 0 of 3, locomotive too low", 0, false, false, State::Upgrade, "1", "2", "", "", "2", false, false,
         true, 0},
        {"index 2 of 3", 2, false, true, State::Max, "3", "", "", "", "", false, true, false, 0},
        {"building index 2", 2, true, true, State::Progress, "3", "", "2", "3", "", false, false, false, 0},
    };
    for (const Case& c : cases) {
        UpgradeViewFixture fixture;
        // Puts one row in the panel before SetData, because the view is checked for keeping or
        // clearing rows and an empty panel could not tell the two apart.
        fixture.view->upgradeDescriptionPanel->SetParameter({nullptr, std::nullopt, "5", "6"}, "parameter_0");
        UpgradeCarriageView::Data data = fixture.Data(c.levelIndex, 3, c.requirementMet);
        data.IsUpgrading = c.upgrading;
        data.RemainTime = 10;
        fixture.view->SetData(data);
        UpgradeCarriageView& view = *fixture.view;
        EXPECT_EQ(view.CurrentState(), c.state) << c.name;
        EXPECT_EQ(UpgradeViewFixture::Number(view.currentLevel), c.current) << c.name;
        EXPECT_EQ(UpgradeViewFixture::Number(view.nextLevel), c.next) << c.name;
        EXPECT_EQ(UpgradeViewFixture::Number(view.levelUpgradePanel->currentLevel), c.from) << c.name;
        EXPECT_EQ(UpgradeViewFixture::Number(view.levelUpgradePanel->nextLevel), c.to) << c.name;
        EXPECT_EQ(UpgradeViewFixture::Number(view.locomotiveLevelRequiredText), c.requirement) << c.name;
        EXPECT_EQ(view.upgradePanel->ActiveSelf(), c.upgradePanel) << c.name;
        EXPECT_EQ(view.maxLevelText->ActiveSelf(), c.maxText) << c.name;
        EXPECT_EQ(view.locomotiveLevelRequired->ActiveSelf(), c.required) << c.name;
        EXPECT_EQ(view.PriceViews().size(), c.prices) << c.name;
        // Emptiness is compared with the upgrading flag itself, so this checks both directions:
        // the row goes while building and survives in the other cases.
        EXPECT_EQ(view.upgradeDescriptionPanel->Rows().empty(), c.upgrading) << c.name << ": rows cleared while building";
        if (c.state == State::Max) {
            EXPECT_EQ(view.background->GetColor(), Color::Blue()) << c.name;
            EXPECT_EQ(view.upgradeDescriptionPanel->Rows()[0].componentData.value->text->GetColor(), Color::Green())
                << c.name;
        }
    }
}

TEST(UpgradeCarriageViewTest, APriceNotHeldIsMarkedAndAPressOnlyShowsThePopupUntilTheResourcesCome) {
    UpgradeViewFixture fixture;
    fixture.Hold(fixture.wood, 5);
    // Index 1 of 3 needs 5 wood and 3 stone, and the player holds exactly 5 wood. The first price
    // is therefore met at the boundary and the second is not, and one missing resource is enough
    // to turn the button red.
    fixture.view->SetData(fixture.Data(1, 3));
    // An assertion rather than an expectation, since the lines below index into the list and must
    // not run if it is too short.
    ASSERT_EQ(fixture.view->PriceViews().size(), 2u);
    EXPECT_TRUE(fixture.view->PriceViews()[0]->CurrentData().HasEnoughResources);
    EXPECT_FALSE(fixture.view->PriceViews()[1]->CurrentData().HasEnoughResources);
    EXPECT_EQ(fixture.view->upgradeButtonBackground->GetColor(), Color::Red());
    // The refused press has to leave the carriage entity untouched; a request left here would
    // start an unpaid upgrade.
    fixture.view->Upgrade();
    EXPECT_EQ(fixture.popup->shown, 1);
    EXPECT_FALSE(fixture.World().GetStash<CarriageUpgradeRequest>().Has(fixture.carriage));

    fixture.Hold(fixture.stone, 3);
    fixture.view->SetData(fixture.Data(1, 3));
    EXPECT_TRUE(fixture.view->PriceViews()[1]->CurrentData().HasEnoughResources);
    EXPECT_EQ(fixture.view->upgradeButtonBackground->GetColor(), Color::Green());
    // Two rounds of SetData asked for two price views each. A count of 4 would mean that the first
    // pair was never returned.
    EXPECT_EQ(fixture.prices->NumActive(), 2) << "the first views went back to the pool";

    // The accepted press writes both requests on the carriage entity and moves the view to its
    // progress look at once, without another SetData. From index 1 the panel reads 2 to 3, and the
    // analytics level is the target, 3, not the current 2.
    fixture.view->Upgrade();
    EXPECT_TRUE(fixture.World().GetStash<CarriageUpgradeRequest>().Has(fixture.carriage));
    EXPECT_TRUE(fixture.World().GetStash<PlayRepairVfxRequest>().Has(fixture.carriage));
    EXPECT_EQ(UpgradeViewFixture::Number(fixture.view->levelUpgradePanel->currentLevel), "2");
    EXPECT_EQ(UpgradeViewFixture::Number(fixture.view->levelUpgradePanel->nextLevel), "3");
    EXPECT_FALSE(fixture.view->upgradePanel->ActiveSelf());
    EXPECT_EQ(fixture.sender->starts, std::vector<std::string>{"CARRIAGE_WAREHOUSE:3"});
}

}  // namespace
}  // namespace Cobbleton::Home
