/*
 * Drives the exchange window against a hand-built object tree and checks its rows, sell-all,
 * confirmation panel and refresh on storage changes. Opening the window with a market and a player
 * builds pooled rows for the recipes the player can afford. Selling creates a request entity,
 * which the tests collect and dispose of, and no system here carries it out, so selling never
 * changes the storage. The window system is stepped by hand after a simulated pickup. A settings
 * object and an analytics recorder are shared by the window's parts and the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ISettingsService.h"
#include "buildings/exchange/ExchangeBuilding.h"
#include "buildings/exchange/ExchangeSystems.h"
#include "buildings/exchange/ExchangeWindow.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/storage/ItemStorageComponents.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/WindowFlags.h"
#include "ui/common/CommonControls.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/screens/ResizableWindowView.h"
#include "world/ControlledByPlayer.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;
using Kestrel::Engine::GameObject;

// The answers are fixed except for ask, which decides whether sell-all may show the confirmation.
// The panel clears it through DontShowExchangeConfirmation, and tests also read or set it
// directly.
class FlagSettings final : public App::ISettingsService {
public:
    bool IsSoundActive() const override { return true; }
    void SetIsSoundActive(bool) override {}
    bool IsMusicActive() const override { return true; }
    void SetIsMusicActive(bool) override {}
    bool IsVibrationActive() const override { return true; }
    void SetIsVibrationActive(bool) override {}
    bool IsHighGraphicsFidelity() const override { return true; }
    void SetIsHighGraphicsFidelity(bool) override {}
    bool ShouldShowExchangeConfirmation() const override { return ask; }
    Kestrel::Task<> Initialize(Kestrel::CancellationToken) override { return Kestrel::Task<>::CompletedTask(); }
    void DontShowExchangeConfirmation() override { ask = false; }
    bool ask = true;
};

// Puts opens, closes and slider drags into one list, so tests can check their order as well as
// their content. The first word tells the kind, as in slider ExchangeWindow RES_GOLD 1.
class RecordingAnalytics final : public QuietAnalyticEventsSender {
public:
    std::vector<std::string> lines;
    void SendWindowOpen(std::string window, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("open " + window + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendWindowClose(std::string window, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("close " + window + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendMenuSliderUse(std::string window, std::string item, int count) override {
        lines.push_back("slider " + window + " " + item + " " + std::to_string(count));
    }
};

// The window over a market with three recipes (wood for gold, wood for stone, stone for gold), its
// panel, sell-all button and list frame, and rows from the installer's pool.
class ExchangeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types are registered before the first AddComponent call on the window's
        // objects.
        Ui::RegisterCommonUiComponents();
        RegisterExchangeWindowComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        wood = Item("RES_WOOD");
        gold = Item("RES_GOLD");
        stone = Item("RES_STONE");
        player = world->CreateEntity();
        world->GetStash<Units::ControlledByPlayer>().Set(player, {});
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        market = world->CreateEntity();
        // The order of the recipes carries meaning, since sell-all lets earlier ones pay first.
        // The first two compete for wood, and stone is both the result of the second and the price
        // of the third.
        world->GetStash<ExchangeBuildingComponent>().Set(
            market, {"EXB_MARKET",
                     {{"EXR_WOOD_GOLD", {wood, 4}, {gold, 1}},
                      {"EXR_WOOD_STONE", {wood, 3}, {stone, 2}},
                      {"EXR_STONE_GOLD", {stone, 5}, {gold, 3}}}});
        // The market starts out marked as open, which gives the disposal test a mark to clear.
        world->GetStash<ExchangeViewComponent>().Set(market, {true});

        GameObject& root = GameObject::Create("ExchangeWindow");
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<ExchangeWindow>();
        window->placeholder = &GameObject::Create("Rows", &root.GetTransform()).GetTransform();
        sellAll = &GameObject::Create("SellAll", &root.GetTransform());
        window->sellAll = sellAll;
        GameObject& panelObject = GameObject::Create("Panel", &root.GetTransform());
        panel = &panelObject.AddComponent<ExchangeConfirmationPanel>();
        panel->canvas = &panelObject.AddComponent<Kestrel::Engine::Canvas>();
        // The panel's canvas starts disabled, so the panel is not on show until sell-all asks for
        // confirmation.
        panel->canvas->SetEnabled(false);
        checkbox = &panelObject.AddComponent<Kestrel::Engine::Toggle>();
        checkbox->SetIsOn(false);
        panel->checkbox = checkbox;
        // The panel gets the same settings and recorder that the fixture keeps, so a test sees the
        // box's effect and the panel's open and close lines.
        panel->Construct(settings, analytics);
        window->confirmationPanel = panel;
        frame = &root.AddComponent<Ui::ResizableWindowView>();
        window->resizableWindowView = frame;

        // Builds the prototype the pool copies its rows from. Its slider, item views, count texts
        // and button are wired before the installer receives it, so that the copies come with
        // parts of their own.
        GameObject& rowPrototype = GameObject::Create("Row");
        auto& row = rowPrototype.AddComponent<ExchangeRecipeView>();
        row.slider = &rowPrototype.AddComponent<Ui::CustomSlider>();
        row.price = &GameObject::Create("Price", &rowPrototype.GetTransform()).AddComponent<Ui::ItemView>();
        row.price->count = &GameObject::Create("Count", &row.price->GetTransform()).AddComponent<Kestrel::Engine::Text>();
        row.result = &GameObject::Create("Result", &rowPrototype.GetTransform()).AddComponent<Ui::ItemView>();
        row.result->count =
            &GameObject::Create("Count", &row.result->GetTransform()).AddComponent<Kestrel::Engine::Text>();
        row.exchangeButton = &GameObject::Create("Exchange", &rowPrototype.GetTransform()).AddComponent<Kestrel::Engine::Button>();
        // The prototype itself is switched off, since it is a pattern for rows and not a row on
        // show.
        rowPrototype.SetActive(false);
        // Analytics is bound before the installer runs and the pool is resolved from the same
        // container.
        container->Bind<Analytics::IAnalyticEventsSender>().FromInstance(analytics);
        auto& installer = root.AddComponent<ExchangeWindowInstaller>();
        installer.exchangeExchangeRecipeView = &row;
        installer.InstallBindings(*container);
        // The pool and the world must both be in place before the window handles any data, because
        // building rows needs pooled views and reading the player's items needs the world.
        window->Construct(container->Resolve<ExchangeRecipeView::Pool>(), analytics);
        window->InjectWorld(*world);

        windowEntity = world->CreateEntity();
        world->GetStash<ExchangeWindowComponent>().Set(windowEntity, {});
        // The system finds the window through this component, so the pointer has to be filled in
        // before the system is stepped.
        world->GetStash<ExchangeWindowComponent>().Get(windowEntity).Window = window;
        world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(windowEntity, {});
        // No system group exists here: the system is given its world and woken by hand, and PickUp
        // later calls its update.
        system.SetWorld(world.get());
        system.OnAwake();
        world->Commit();
    }
    void TearDown() override {
        // The container goes first, while the world that was injected into the window still
        // exists.
        container->Teardown();
        world->Dispose();
    }

    Entity Item(const std::string& id) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
        return item;
    }
    // Sets the stored amount without raising the changed flag, so an open window does not notice.
    // Tests follow it with PickUp, UpdateWindow or a new Open when the rows have to catch up.
    void Hold(Entity item, int count) {
        world->GetStash<Items::ItemStorage>().Get(player).SetItem(Items::CountedEntityItem(item, count));
    }
    // Handing over the data is enough to build the rows and record the open line; the window's
    // OnOpen is a separate call that most tests do not need.
    void Open() { window->HandleData(std::make_shared<ExchangeWindowData>(market, player)); }
    std::vector<std::string> Rows() const {
        std::vector<std::string> ids;
        for (const auto& row : window->Views()) {
            ids.push_back(row->Recipe().id);
        }
        return ids;
    }
    // The checked at() throws when a row is missing, instead of reading past the end.
    ExchangeRecipeView& Row(std::size_t index) const { return *window->Views().at(index); }
    // The one request sent since the last call: recipe id and times, in order.
    std::vector<std::pair<std::string, int>> Sent() {
        std::vector<std::pair<std::string, int>> sent;
        // Requests are copied out first because the loop below disposes of entities, which must
        // not happen while the filter is being walked.
        std::vector<Entity> requests;
        world->Commit();
        for (const Entity entity : world->Filter().With<ExchangeBuyRequest>().Build()) {
            requests.push_back(entity);
        }
        // A non-fatal check is needed, since gtest's ASSERT macros work only in functions that
        // return void.
        EXPECT_LE(requests.size(), 1u);
        for (const Entity entity : requests) {
            const auto& request = world->GetStash<ExchangeBuyRequest>().Get(entity);
            EXPECT_EQ(request.exchangeBuildingId, "EXB_MARKET");
            EXPECT_EQ(request.player, player);
            for (const auto& [recipe, times] : request.countedRecipes) {
                sent.emplace_back(recipe.id, times);
            }
            // Disposing of the request makes the next call see only what was sent after this one.
            world->DisposeEntity(entity);
        }
        world->Commit();
        return sent;
    }
    // A pickup: the player's storage changed this frame from outside the exchange.
    void PickUp(Entity item, int count) {
        // The count is the new total, not an increase, so PickUp with 0 means the player lost the
        // item.
        Hold(item, count);
        world->GetStash<Items::ItemStorageChangedFrame>().Set(player, Items::ItemStorageChangedFrame::Create());
        world->Commit();
        system.OnUpdate(0);
        // No cleanup system runs in this fixture, so the one-frame flag is removed by hand;
        // otherwise a later update would count as another change.
        world->GetStash<Items::ItemStorageChangedFrame>().Remove(player);
        world->Commit();
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<World> world = MakeWorld();
    std::shared_ptr<FlagSettings> settings = std::make_shared<FlagSettings>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    ExchangeWindowSystem system;
    // These are plain pointers to components that belong to their engine objects, so the fixture
    // never deletes them.
    ExchangeWindow* window = nullptr;
    ExchangeConfirmationPanel* panel = nullptr;
    Kestrel::Engine::Toggle* checkbox = nullptr;
    Ui::ResizableWindowView* frame = nullptr;
    GameObject* sellAll = nullptr;
    Entity wood, gold, stone, player, market, windowEntity;
};

TEST_F(ExchangeWindowTest, ARowSlidesFromOneToWhatThePlayerCanAffordAndStartsThere) {
    struct Case {
        int wood;
        float min, max;
        bool interactable;
        std::string priceText, resultText;
    };
    // 17 wood at 4 a time: four exchanges (the table's 17 at a price of 5 is the stone row below).
    const std::vector<Case> cases = {
        {17, 1, 4, true, "16", "4"},
        {4, 0, 1, false, "4", "1"},
    };
    // For 17 wood at 4 each the maximum is 4 with 1 wood to spare, so the texts show 16 and 4.
    // With 4 wood a single exchange is possible: the minimum drops to 0 so the range does not
    // collapse, the slider is locked, and the texts still show one exchange.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wood);
        Hold(wood, c.wood);
        Open();
        // The player has no stone yet, so the recipe priced at 5 stone gets no row.
        ASSERT_EQ(Rows(), (std::vector<std::string>{"EXR_WOOD_GOLD", "EXR_WOOD_STONE"}));
        const ExchangeRecipeView& row = Row(0);
        EXPECT_FLOAT_EQ(row.slider->MinValue(), c.min);
        EXPECT_FLOAT_EQ(row.slider->MaxValue(), c.max);
        EXPECT_EQ(row.slider->IsInteractable(), c.interactable);
        EXPECT_EQ(row.price->count->GetText(), c.priceText);
        EXPECT_EQ(row.result->count->GetText(), c.resultText);
        // The same window serves the next case, so it is closed and given two frames before being
        // opened again.
        auto closing = window->OnClose({});
        engine.RunFrames(2);
    }
    // With the wood gone, 17 stone at 5 each allow three exchanges: 15 stone for 9 gold, and the
    // slider starts at that maximum.
    Hold(wood, 0);
    Hold(stone, 17);
    Open();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"EXR_STONE_GOLD"}));
    EXPECT_FLOAT_EQ(Row(0).slider->MaxValue(), 3);
    EXPECT_EQ(Row(0).slider->Value(), 3);
    EXPECT_EQ(Row(0).price->count->GetText(), "15");
    EXPECT_EQ(Row(0).result->count->GetText(), "9");
    EXPECT_EQ(analytics->lines.back(), "open ExchangeWindow 0");
}

TEST_F(ExchangeWindowTest, ARowExchangesItsSliderCountAndReportsTheDrag) {
    Hold(wood, 12);
    Open();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"EXR_WOOD_GOLD", "EXR_WOOD_STONE"}));
    // With 12 wood the slider starts at 3, so moving it to 1 is a real change for the price text
    // to follow.
    Row(0).slider->SetValue(1);
    EXPECT_EQ(Row(0).price->count->GetText(), "4") << "the counts follow the slider";
    // The end of a drag is raised by hand. The report names the result item, gold, not the wood
    // that is paid.
    Row(0).slider->OnDragFinished().Raise();
    Row(0).Sell();
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, int>>{{"EXR_WOOD_GOLD", 1}}));
    EXPECT_EQ(analytics->lines.back(), "slider ExchangeWindow RES_GOLD 1");
}

TEST_F(ExchangeWindowTest, APooledRowsExchangeButtonSellsUntilTheRowGoesBack) {
    Hold(wood, 12);
    Open();
    ASSERT_EQ(Rows().size(), 2u);
    // The rows are copies of the prototype: their buttons are theirs, not the prototype's.
    std::shared_ptr<ExchangeRecipeView> row = window->Views()[1];
    ASSERT_NE(row->exchangeButton.Get(), nullptr);
    // The row allows up to 4 exchanges from 12 wood, so the 2 in the request must come from the
    // slider and not from the maximum.
    row->slider->SetValue(2);
    row->exchangeButton->OnClick().Invoke();
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, int>>{{"EXR_WOOD_STONE", 2}}));

    // Losing the wood sends both rows back to the pool, while the local shared pointer keeps this
    // one reachable for another click.
    PickUp(wood, 0);
    ASSERT_TRUE(Rows().empty());
    // The click handler must be detached when a row is returned. If it stayed, a reused row could
    // sell through its old handler as well as its new one.
    row->exchangeButton->OnClick().Invoke();
    EXPECT_TRUE(Sent().empty()) << "a row back in the pool sells nothing";
}

TEST_F(ExchangeWindowTest, SellAllLetsEarlierRecipesTakeTheSharedPriceFirst) {
    Hold(wood, 10);
    Hold(stone, 4);
    Open();
    // With the question switched off, SellAllView sells at once although two rows are showing.
    settings->ask = false;
    window->SellAllView();
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, int>>{{"EXR_WOOD_GOLD", 2}}))
        << "the 2 wood left do not pay the stone recipe, nor 4 stone the last one";

    Hold(wood, 11);
    Hold(stone, 5);
    // The storage changed without a refresh, so the stone recipe has no row yet, but it is still
    // sold: the amounts come from the current storage and not from the rows. Of 11 wood, 8 pay for
    // two gold exchanges, the last 3 for one stone exchange, and 5 stone for the final one.
    window->SellAll();
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, int>>{
                          {"EXR_WOOD_GOLD", 2}, {"EXR_WOOD_STONE", 1}, {"EXR_STONE_GOLD", 1}}));
}

TEST_F(ExchangeWindowTest, ARecipeListedTwiceHasOneRowAndOneSellAllEntry) {
    auto& building = world->GetStash<ExchangeBuildingComponent>().Get(market);
    // Both entries of the new list are the same recipe, copied before the old list is replaced.
    building.recipes = {building.recipes[1], building.recipes[1]};
    Hold(wood, 10);
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"EXR_WOOD_STONE"}));
    window->SellAll();
    // The 10 wood are counted once: 10 / 3 gives 3 exchanges, not 3 for each listing.
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, int>>{{"EXR_WOOD_STONE", 3}}));
}

TEST_F(ExchangeWindowTest, TheConfirmationAsksOnlyForSeveralRowsAndTheBoxStopsItOnAccept) {
    // Five stone pay for one recipe alone, so there is a single row and sell-all goes straight
    // through.
    Hold(stone, 5);
    Open();
    window->SellAllView();
    EXPECT_FALSE(panel->IsActive()) << "one row never asks";
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, int>>{{"EXR_STONE_GOLD", 1}}));

    Hold(wood, 12);
    // Hold raises no change flag, so the window is refreshed by hand to gain the two wood rows.
    window->UpdateWindow();
    // The window is opened fully and given two frames before the panel is asked to appear over it.
    auto opening = window->OnOpen({});
    engine.RunFrames(2);
    window->SellAllView();
    EXPECT_TRUE(window->IsConfirmationShown());
    // While the question is showing nothing has been sent yet; the sale waits for the answer.
    EXPECT_TRUE(Sent().empty());

    // Declining unchecks the box and sends nothing.
    checkbox->SetIsOn(true);
    panel->CloseOnTapOutside();
    EXPECT_FALSE(checkbox->IsOn());
    EXPECT_FALSE(panel->IsActive());
    EXPECT_TRUE(Sent().empty());
    // The box was ticked before declining, yet the setting still asks: a tick counts only together
    // with Accept.
    EXPECT_TRUE(settings->ask);

    window->SellAllView();
    checkbox->SetIsOn(true);
    panel->Accept();
    // Accepting sells as sell-all would: 12 wood go into three gold exchanges, leaving none for
    // the stone recipe, and 5 stone pay once.
    EXPECT_EQ(Sent(), (std::vector<std::pair<std::string, int>>{{"EXR_WOOD_GOLD", 3}, {"EXR_STONE_GOLD", 1}}));
    EXPECT_FALSE(settings->ask);
    EXPECT_FALSE(panel->IsActive());
    window->SellAllView();
    EXPECT_FALSE(panel->IsActive()) << "never asks again";
    // There is still something to sell because no system here settled the earlier requests, so the
    // player's items are untouched.
    EXPECT_FALSE(Sent().empty()) << "it exchanges at once";
    const std::vector<std::string> expected = {"open ExchangeConfirmationPanel 1", "close ExchangeConfirmationPanel 5",
                                               "open ExchangeConfirmationPanel 1", "close ExchangeConfirmationPanel 7"};
    // Tapping outside closes with trigger 5 and accepting with trigger 7. The last sell-all adds
    // no line, since the panel stays shut.
    EXPECT_EQ(std::vector<std::string>(analytics->lines.end() - 4, analytics->lines.end()), expected);
}

TEST_F(ExchangeWindowTest, RowsFollowThePlayersItemsInTheFrameTheyChange) {
    Hold(stone, 5);
    Open();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"EXR_STONE_GOLD"}));
    EXPECT_TRUE(sellAll->ActiveSelf());
    // The frame is sized by the number of rows, one slot for each.
    EXPECT_EQ(frame->SlotCount(), 1);

    // A pickup: the wood row joins after the kept one, whose slider keeps its value.
    PickUp(wood, 3);
    // Three wood pay for the stone recipe but not for the gold one at 4. The new row goes after
    // the existing one although its recipe comes earlier in the building's list, so rows on show
    // do not jump.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"EXR_STONE_GOLD", "EXR_WOOD_STONE"}));
    PickUp(stone, 10);
    // Ten stone raise the maximum from 1 to 2, but a kept row holds its value instead of jumping
    // to the new maximum as a fresh row would.
    EXPECT_EQ(Row(0).slider->Value(), 1) << "kept within the new maximum";
    EXPECT_FLOAT_EQ(Row(0).slider->MaxValue(), 2);

    // Every price item gone: no rows, the sell-all button hidden, the rows' sliders safe.
    const auto kept = window->Views().front();
    // The wood is emptied silently, and the pickup below triggers a single refresh that has to
    // notice both losses.
    Hold(wood, 0);
    PickUp(stone, 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(sellAll->ActiveSelf());
    EXPECT_EQ(frame->SlotCount(), 0);
    // The kept pointer still reaches the row after it left the window. Its slider must be locked
    // with a valid range and hold 1, so that no minimum above the maximum is left behind.
    EXPECT_FALSE(kept->slider->IsInteractable());
    EXPECT_LE(kept->slider->MinValue(), kept->slider->MaxValue());
    EXPECT_EQ(kept->slider->Value(), 1);
}

TEST_F(ExchangeWindowTest, DisposalClearsTheBuildingsOpenMark) {
    Hold(wood, 4);
    Open();
    // Disposal happens without a close beforehand, so it has to clear the mark by itself. The
    // window knows which building to clear from the data passed in Open.
    window->Dispose();
    EXPECT_FALSE(world->GetStash<ExchangeViewComponent>().Get(market).isWindowOpened);
}

}  // namespace
}  // namespace Cobbleton::Testing
