/*
 * Drives the build carriage window through its card template, pool and installer, and checks what
 * a card shows, what building from it does and what is reported. A test gives the player items,
 * makes models and calls Open; each listed carriage then has a card from the pool. Building from
 * an available card closes the window and leaves one build request in the world, while a card
 * short of items shows a popup instead. The two requirement flags are passed in by the test,
 * whereas the marks on the price items depend on the player's storage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/carriages/CarriageComponents.h"
#include "home/ui/BuildCarriageWindow.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemStorage.h"
#include "platform/di/Container.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "quests/hints/IPopupMessage.h"
#include "stages/train/TrainDataModels.h"
#include "support/EngineHarness.h"
#include "support/QuietAnalyticEventsSender.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/common/PriceView.h"
#include "world/common/destroy/DestroyOnDisposeFlag.h"

namespace Cobbleton::Home {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// Writes the events as lines in call order, so comparing one vector checks content, number and
// order together. A trigger appears as its enum number.
struct Reports final : Testing::QuietAnalyticEventsSender {
    void SendWindowOpen(std::string id, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("open " + id + " " + std::to_string(static_cast<int>(trigger)));
    }
    void SendWindowClose(std::string id, Kestrel::Ui::WindowTrigger trigger) override {
        lines.push_back("close " + id + " " + std::to_string(static_cast<int>(trigger)));
    }
    // The last number is how many entries the price has, not an amount: "start CARRIAGE_WAREHOUSE
    // 1 1" is level 1 with one price entry, although that entry asks for 3 wood.
    void SendCarriageUpgradeStart(std::string id, int level, const std::vector<Items::CountedEntityItem>& price) override {
        lines.push_back("start " + id + " " + std::to_string(level) + " " + std::to_string(price.size()));
    }
    std::vector<std::string> lines;
};

// The window over a card template with two price views, its pool from the installer, a player
// holding wood.
struct BuildWindow {
    // Component types are registered before the first AddComponent call. Popup and reports are
    // bound before the pool is resolved, so they are available to whatever the container builds
    // from then on.
    BuildWindow() {
        Ui::RegisterCommonUiComponents();
        RegisterBuildCarriageWindowComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        container->Bind<Quest::IPopupMessage>().FromInstance(popup);
        container->Bind<Analytics::IAnalyticEventsSender>().FromInstance(reports);
        wood = items.Template("RES_WOOD");
        stone = items.Template("RES_STONE");
        iron = items.Template("RES_IRON");
        player = World().CreateEntity();
        // The storage starts without items, so whatever a test does not pass to Hold counts as
        // missing.
        World().GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));

        GameObject& card = GameObject::Create("Card");
        auto& view = card.AddComponent<BuildCarriageView>();
        GameObject& buy = GameObject::Create("Buy", &card.GetTransform());
        auto& button = buy.AddComponent<ConstructCarriageButton>();
        // Each card has two price views. The tests use prices of one, two and three entries, so a
        // card has a view to spare, just enough, or too few.
        for (int i = 0; i < 2; ++i) {
            button.priceViews.emplace_back(
                &GameObject::Create("Price", &buy.GetTransform()).AddComponent<Ui::PriceView>());
        }
        button.availableBuild = &GameObject::Create("Construct", &buy.GetTransform());
        button.needsLevelText = &GameObject::Create("NeedsLevel", &buy.GetTransform())
                                     .AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        view.constructCarriageButton = &button;
        view.locomotiveLevelRequirement = &GameObject::Create("Marker", &card.GetTransform());
        // The template is switched off because it serves only as the source for the pool's cards
        // and is not a card of the window.
        card.SetActive(false);

        GameObject& root = GameObject::Create("BuildCarriageWindow");
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<BuildCarriageWindow>();
        window->viewContainer = &GameObject::Create("Cards", &root.GetTransform()).GetTransform();
        auto& installer = root.AddComponent<BuildCarriageWindowInstaller>();
        // The installer needs the template before InstallBindings, and the pool can be resolved
        // only after that call. The world has to be injected before a test opens the window, since
        // build requests are created in it.
        installer.buildCarriageView = &view;
        installer.InstallBindings(*container);
        window->Construct(container->Resolve<BuildCarriageView::Pool>(), reports);
        window->InjectWorld(World());
    }
    // The container is torn down while the engine and the world still exist; the members are
    // destroyed after this body, in reverse order of declaration.
    ~BuildWindow() { container->Teardown(); }

    Kestrel::Ecs::World& World() { return *items.world; }
    // Works on the component inside the stash by reference, so the count lands in the player's own
    // storage. Call it before Open, as the tests do, so that the cards are filled with these
    // counts.
    void Hold(Entity item, int count) {
        World().GetStash<Items::ItemStorage>().Get(player).SetItem(Items::CountedEntityItem(item, count));
    }
    // A carriage model whose first level asks `locomotiveLevel`, built for `price`.
    CarriageDataModelInfo Model(const std::string& id, std::vector<Items::CountedEntityItem> price,
                                int locomotiveLevel = 1) {
        // The same model class is used for each id, so the tests tell carriages apart by name,
        // level and price and not by type.
        auto model = std::make_shared<Stages::ReceptionDataModel>();
        model->SetName(id);
        Stages::CarriageDataModel::Level first;
        first.locomotiveLevel = locomotiveLevel;
        first.constructionTime = 20;
        model->levels.push_back(first);
        auto buildInfo = std::make_shared<CarriageBuildInfo>();
        buildInfo->price = std::move(price);
        return CarriageDataModelInfo(model, buildInfo);
    }
    // The list is moved into the window's data. player goes along with it as the entity whose
    // storage the prices are compared with.
    void Open(std::vector<BuildCarriageInfo> carriages) {
        window->HandleData(std::make_shared<BuildCarriageWindow::Data>(std::move(carriages), player));
    }
    // at() checks the index, so asking for a card that was not made fails at once instead of
    // reading past the end.
    BuildCarriageView& Card(std::size_t index) { return *window->Views().at(index); }
    ConstructCarriageButton& Buy(std::size_t index) { return *Card(index).constructCarriageButton.Get(); }
    // Whether each price view shows and marks its item held (-: hidden).
    std::string Marks(std::size_t index) {
        std::string marks;
        // Hidden is tested first, so the data of an unused view is not read. For a price of 5 wood
        // and 2 stone with 5 and 1 held, the result is "yn"; a single held item gives "y-".
        for (const auto& ref : Buy(index).priceViews) {
            const Ui::PriceView& view = *ref.Get();
            marks += !view.GetGameObject().ActiveSelf() ? '-' : view.CurrentData().HasEnoughResources ? 'y' : 'n';
        }
        return marks;
    }
    std::vector<Entity> Requests() {
        // Commits first, so that the filter below also finds requests made since the last commit.
        World().Commit();
        std::vector<Entity> found;
        for (const Entity entity : World().Filter().With<CarriageBuildRequest>().Build()) {
            found.push_back(entity);
        }
        return found;
    }

    Kestrel::Testing::EngineHarness engine;
    Testing::ItemWorld items;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<Quest::KeptPopupMessages> popup = std::make_shared<Quest::KeptPopupMessages>();
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    BuildCarriageWindow* window = nullptr;
    Entity wood, stone, iron, player;
};

// The price flag is true and the level flag false, so the level alone locks this card. The model
// asks for locomotive level 3, and that number must reach the text as its one argument.
TEST(BuildCarriageWindowTest, ALockedCardHidesConstructAndShowsTheLevelItNeeds) {
    BuildWindow home;
    const CarriageDataModelInfo factory = home.Model("CARRIAGE_FACTORY", {{home.wood, 3}}, 3);
    home.Open({{factory, true, false}});
    ConstructCarriageButton& buy = home.Buy(0);
    EXPECT_FALSE(buy.availableBuild.Get()->ActiveSelf());
    EXPECT_TRUE(buy.needsLevelText.Get()->GetGameObject().ActiveSelf());
    ASSERT_EQ(buy.needsLevelText.Get()->StringReference().Arguments().size(), 1u);
    EXPECT_EQ(buy.needsLevelText.Get()->StringReference().Arguments()[0].ToString(), "3");
    EXPECT_TRUE(home.Card(0).locomotiveLevelRequirement.Get()->ActiveSelf());
    EXPECT_EQ(home.reports->lines, std::vector<std::string>{"open BuildCarriageWindow 1"});
}

// Both flags are true, so the first Build goes through. The second must change nothing: still one
// request, and one close and one start in the report.
TEST(BuildCarriageWindowTest, AnAffordableCardBuildsOnceAndClosesAutomatically) {
    BuildWindow home;
    home.Hold(home.wood, 3);
    const CarriageDataModelInfo warehouse = home.Model("CARRIAGE_WAREHOUSE", {{home.wood, 3}});
    home.Open({{warehouse, true, true}});
    EXPECT_TRUE(home.Buy(0).availableBuild.Get()->ActiveSelf());
    EXPECT_FALSE(home.Card(0).locomotiveLevelRequirement.Get()->ActiveSelf());
    home.Card(0).Build();
    home.Card(0).Build();  // a second tap while the window closes
    const std::vector<Entity> requests = home.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(home.World().GetStash<CarriageBuildRequest>().Get(requests[0]).info == warehouse);
    EXPECT_TRUE(home.World().GetStash<Ecs::Common::Destroy::DestroyOnDisposeFlag>().Has(requests[0]));
    // The close is reported before the start of the build. Its trigger, 7, differs from the 2 of
    // the close button and the 5 of a tap outside, so an automatic close can be told apart.
    EXPECT_EQ(home.reports->lines,
              (std::vector<std::string>{"open BuildCarriageWindow 1", "close BuildCarriageWindow 7",
                                        "start CARRIAGE_WAREHOUSE 1 1"}));
}

// The reception card has its price flag false, which agrees with the storage: wood is 5 of 5, but
// stone is only 1 of 2. Build must then end in one popup and no request.
TEST(BuildCarriageWindowTest, EachPriceItemIsMarkedAndAShortCardShowsThePopup) {
    BuildWindow home;
    home.Hold(home.wood, 5);
    home.Hold(home.stone, 1);
    const CarriageDataModelInfo reception = home.Model("CARRIAGE_RECEPTION", {{home.wood, 5}, {home.stone, 2}});
    const CarriageDataModelInfo single = home.Model("CARRIAGE_SINGLE", {{home.wood, 1}});
    // The first flag is for the price, the second for the level. Both cards are open together,
    // which shows that marks are kept per card.
    home.Open({{reception, false, true}, {single, true, true}});
    EXPECT_EQ(home.Marks(0), "yn");
    EXPECT_EQ(home.Marks(1), "y-") << "a spare price view hides";
    home.Card(0).Build();
    EXPECT_EQ(home.popup->shown.size(), 1u);
    EXPECT_TRUE(home.Requests().empty());
}

// Three entries meet two views, so the iron has no view and must not cause an access past the last
// one. The player holds none of the items, so both visible ones are marked n.
TEST(BuildCarriageWindowTest, APriceLongerThanTheCardShowsWhatFits) {
    BuildWindow home;
    const CarriageDataModelInfo big =
        home.Model("CARRIAGE_BIG", {{home.wood, 1}, {home.stone, 1}, {home.iron, 1}});
    home.Open({{big, false, true}});
    EXPECT_EQ(home.Marks(0), "nn");
}

// Each way of closing reports its own trigger, and it does so before Dispose is called. Opening
// the same model twice gives two cards, so equal entries are not merged.
TEST(BuildCarriageWindowTest, CloseTriggersAreReportedAndCardsGoBackToThePool) {
    struct Case {
        // A pointer to a member function lets one loop body run both ways of closing, each on a
        // fresh window.
        void (BuildCarriageWindow::*close)();
        const char* line;
    };
    const Case cases[] = {{&BuildCarriageWindow::CloseOnButtonClick, "close BuildCarriageWindow 2"},
                          {&BuildCarriageWindow::CloseOnTapOutside, "close BuildCarriageWindow 5"}};
    for (const Case& c : cases) {
        BuildWindow home;
        const CarriageDataModelInfo one = home.Model("CARRIAGE_A", {{home.wood, 1}});
        home.Open({{one, true, true}, {one, true, true}});
        ASSERT_EQ(home.window->Views().size(), 2u);
        (home.window->*c.close)();
        EXPECT_EQ(home.reports->lines.back(), c.line);
        // Dispose empties Views, so this copy of the pointer keeps the card within reach for the
        // checks that follow.
        std::shared_ptr<BuildCarriageView> card = home.window->Views().front();
        home.window->Dispose();
        EXPECT_TRUE(home.window->Views().empty());
        EXPECT_FALSE(card->GetGameObject().ActiveSelf());
        card->Build();  // a despawned card no longer reaches the window
        // The world still exists after the window is disposed, so a request from the despawned
        // card would be found here.
        EXPECT_TRUE(home.Requests().empty());
    }
}

// Each unequal pair differs in one member: the level flag for the card info, the count of 2
// against 3 for the price data. The printed form is compared exactly: the model by its name, flags
// as true or false, and an item as its name and count.
TEST(BuildCarriageWindowTest, RecordsCompareByValueAndPrintTheirMembers) {
    BuildWindow home;
    const CarriageDataModelInfo one = home.Model("CARRIAGE_A", {{home.wood, 1}});
    EXPECT_EQ((BuildCarriageInfo{one, true, false}), (BuildCarriageInfo{one, true, false}));
    EXPECT_NE((BuildCarriageInfo{one, true, false}), (BuildCarriageInfo{one, true, true}));
    EXPECT_EQ(ToString(BuildCarriageInfo{one, true, false}),
              "CarriageInfo { Info = CARRIAGE_A, DonePriceRequirement = true, DoneLevelRequirement = false }");
    EXPECT_EQ((ConstructCarriageButton::PriceData{{home.wood, 2}, true}),
              (ConstructCarriageButton::PriceData{{home.wood, 2}, true}));
    EXPECT_NE((ConstructCarriageButton::PriceData{{home.wood, 2}, true}),
              (ConstructCarriageButton::PriceData{{home.wood, 3}, true}));
    EXPECT_EQ(ToString(ConstructCarriageButton::PriceData{{home.wood, 2}, false}),
              "PriceData { price = RES_WOOD 2, hasItem = false }");
}

}  // namespace
}  // namespace Cobbleton::Home
