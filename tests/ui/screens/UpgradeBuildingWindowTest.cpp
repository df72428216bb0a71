/*
 * Follows a building upgrade from a tap on the popup to the flag that requests it, using a real
 * inventory and ECS world. The popup marks the building and opens the window through the manager;
 * the window fills its content view from the building's UpgradeComponent and the gold held.
 * Pressing upgrade flags the building and closes the window when the price is covered. World
 * changes are committed before flags are read, and frames are run before the window is judged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/feedback/PlayFeedbackFrame.h"
#include "buildings/upgrade/Upgrade.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/ui/Text.h"
#include "ui/WindowFixture.h"
#include "ui/screens/upgrade/UpgradeBuildingWindow.h"
#include "world/CobbleWorld.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Ui {
namespace {

using Buildings::UpgradeComponent;
using Buildings::UpgradeFlag;
using Buildings::UpgradeWindowOpenedFlag;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Ui::Testing::WindowFixture;

// A sawmill offering level 2 for 4 gold (a plank limit from 4 to 6), its popup, and the window's
// template with its content view and price button.
class UpgradeBuildingWindowTest : public ::testing::Test, public WindowFixture {
protected:
    UpgradeBuildingWindowTest() {
        gold = world->CreateEntity();
        // The price names this entity while the inventory is asked by the id RES_GOLD; the
        // template is what ties the two together.
        world->GetStash<Items::ItemTemplate>().Set(gold, Items::ItemTemplate{"RES_GOLD"});
        inventory->Initialize({});
        building = world->CreateEntity();
        world->GetStash<UpgradeComponent>().Set(building, UpgradeComponent{2, {{gold, 4}}, 4, 6, {}});
        world->Commit();
        // The window component is already on the object when this callback runs, so GetComponent
        // below can be dereferenced at once.
        Add<UpgradeBuildingWindow>([this](GameObject& object) {
            auto& view = GameObject::Create("Content", &object.GetTransform()).AddComponent<UpgradeBuildingContentView>();
            const auto text = [&](const char* name) {
                return &GameObject::Create(name, &view.GetTransform()).AddComponent<Kestrel::Engine::Text>();
            };
            view.fromValue = text("From");
            view.toValue = text("To");
            view.level = text("Level");
            view.levelFormat = "Lv {0}";
            GameObject& buttonObject = GameObject::Create("Upgrade", &view.GetTransform());
            buttonObject.AddComponent<Kestrel::Engine::Button>();
            auto& button = buttonObject.AddComponent<UpgradeButton>();
            button.priceCount = text("Price");
            view.upgradeButton = &button;
            auto& window = *object.GetComponent<UpgradeBuildingWindow>();
            window.upgradeBuildingView = &view;
            window.Construct(cobble, inventory);
        });
        GameObject& popupObject = GameObject::Create("UpgradePopup");
        popup = &popupObject.AddComponent<Buildings::UpgradePopup>();
        popup->Construct(cobble, managerPtr);
        // Ties the popup to the building; later taps carry no entity of their own.
        popup->OnSpawned(building, nullptr);
    }
    // The body runs before members and base classes are destroyed, so the world is disposed while
    // the window fixture still exists.
    ~UpgradeBuildingWindowTest() override { world->Dispose(); }

    // Brings the gold to exactly count by adding or removing the difference: from 4, Hold(1)
    // removes 3. When the amount already matches, the inventory is not touched.
    void Hold(int count) {
        const int now = inventory->GetItemCount("RES_GOLD");
        if (count > now) {
            inventory->AddItem({gold, count - now}, Items::ItemSourceType::Chest, std::nullopt);
        } else if (count < now) {
            inventory->RemoveItem("RES_GOLD", now - count, Items::SpendResourceType::Build, std::nullopt, false);
        }
    }
    UpgradeBuildingWindow* Open() {
        // Goes through the popup as a player would. The commit makes the tap's flag visible, and
        // the frames give the window time to open, or to close again when there is no offer.
        popup->OnTap({});
        world->Commit();
        Frames(3);
        return Find<UpgradeBuildingWindow>();
    }
    bool IsOpen() { return manager->Has(Kestrel::Ui::WindowTypeOf<UpgradeBuildingWindow>()); }
    UpgradeBuildingContentView& View(UpgradeBuildingWindow& window) { return *window.upgradeBuildingView; }
    // Returns a reference into the stash, so assigning to it rewrites the building's offer in
    // place. The building must still have the component.
    UpgradeComponent& Offer() { return world->GetStash<UpgradeComponent>().Get(building); }
    // The argument is used for its type alone; its value is never read.
    bool Has(auto flag) { return world->GetStash<decltype(flag)>().Has(building); }

    // Declared before cobble, whose initializer uses it.
    std::shared_ptr<Kestrel::Ecs::World> world = Cobbleton::Testing::MakeWorld();
    std::shared_ptr<Ecs::CobbleWorld> cobble = std::make_shared<Ecs::CobbleWorld>(world);
    std::shared_ptr<Items::InventoryModel> inventory = std::make_shared<Items::InventoryModel>();
    Entity gold, building;
    Buildings::UpgradePopup* popup = nullptr;
};

TEST_F(UpgradeBuildingWindowTest, ATapFlagsTheBuildingOpensTheWindowAndRaisesAPressMark) {
    popup->OnTap({});
    world->Commit();
    EXPECT_TRUE(Has(UpgradeWindowOpenedFlag{})) << "the popup hides while the window is open";
    int marks = 0;
    for (const Entity mark : world->Filter().With<Audio::PlayFeedbackFrame>().Build()) {
        EXPECT_EQ(world->GetStash<Audio::PlayFeedbackFrame>().Get(mark).type, Audio::FeedbackActionType::PressButton);
        ++marks;
    }
    // Exactly one mark, so a tap that raised the feedback twice would fail as well.
    EXPECT_EQ(marks, 1);
    Frames(3);
    ASSERT_TRUE(IsOpen());
    auto& window = *Find<UpgradeBuildingWindow>();
    EXPECT_EQ(window.Building(), building);
    EXPECT_EQ(window.CurrentLevel(), 2);
    EXPECT_EQ(View(window).fromValue->GetText(), "4");
    EXPECT_EQ(View(window).toValue->GetText(), "6");
    EXPECT_EQ(View(window).level->GetText(), "Lv 2");
    EXPECT_EQ(View(window).upgradeButton->priceCount->GetText(), "4");
}

TEST_F(UpgradeBuildingWindowTest, TheButtonIsOnOnlyWhileTheWholePriceIsHeld) {
    struct Case {
        int gold;
        bool interactable;
    };
    // The price is 4, so 3 and 4 sit on either side of the limit. Each round closes the window
    // before the next tap, so the button state is worked out on a new opening.
    for (const Case c : {Case{3, false}, Case{4, true}, Case{9, true}, Case{0, false}}) {
        SCOPED_TRACE(c.gold);
        Hold(c.gold);
        auto* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(View(*window).upgradeButton->IsInteractable(), c.interactable);
        window->Close();
        Frames(3);
        ASSERT_FALSE(IsOpen());
        EXPECT_FALSE(Has(UpgradeWindowOpenedFlag{})) << "closing lets the popup show again";
    }
    // While open, it follows the inventory.
    Hold(4);
    auto* window = Open();
    Hold(1);
    // One frame is enough for the open window to follow the inventory, in both directions.
    Frames(1);
    EXPECT_FALSE(View(*window).upgradeButton->IsInteractable());
    Hold(5);
    Frames(1);
    EXPECT_TRUE(View(*window).upgradeButton->IsInteractable());
}

TEST_F(UpgradeBuildingWindowTest, UpgradeFlagsTheBuildingAndClosesOnlyWhileThePriceIsHeld) {
    Hold(4);
    auto* window = Open();
    Hold(3);  // spent elsewhere before the press
    // No frame has run since the gold dropped to 3, so Upgrade has to compare the price with the
    // inventory itself and cannot lean on a refresh made by a later frame.
    View(*window).Upgrade();
    world->Commit();
    EXPECT_FALSE(Has(UpgradeFlag{}));
    EXPECT_FALSE(View(*window).upgradeButton->IsInteractable());
    // As many frames as a real close is given further down, so a window that wrongly started
    // closing would be gone by the next check.
    Frames(3);
    EXPECT_TRUE(IsOpen());

    Hold(4);
    View(*window).Upgrade();
    world->Commit();
    EXPECT_TRUE(Has(UpgradeFlag{}));
    Frames(3);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(Has(UpgradeWindowOpenedFlag{}));
}

TEST_F(UpgradeBuildingWindowTest, ALevelChangeRefreshesAndTheLastLevelSwitchesPurchasingOff) {
    Hold(10);
    auto* window = Open();
    // Overwrites the offer under the open window: level 3, price 12, limit from 6 to 9. One frame
    // later each label must show the new values.
    Offer() = UpgradeComponent{3, {{gold, 12}}, 6, 9, {}};
    Frames(1);
    EXPECT_EQ(window->CurrentLevel(), 3);
    EXPECT_EQ(View(*window).toValue->GetText(), "9");
    EXPECT_EQ(View(*window).level->GetText(), "Lv 3");
    EXPECT_EQ(View(*window).upgradeButton->priceCount->GetText(), "12");
    EXPECT_FALSE(View(*window).upgradeButton->IsInteractable()) << "10 gold of 12";

    // A building without the component has no further level to buy. The open window takes this as
    // the last level and stays, unlike a window that finds no component when it opens.
    world->GetStash<UpgradeComponent>().Remove(building);
    world->Commit();
    Frames(1);
    EXPECT_TRUE(window->IsMaxLevel());
    EXPECT_FALSE(View(*window).canPurchase);
    EXPECT_TRUE(IsOpen()) << "the window stays at the last level";
    View(*window).Upgrade();
    world->Commit();
    EXPECT_FALSE(Has(UpgradeFlag{}));
}

TEST_F(UpgradeBuildingWindowTest, ABuildingWithoutAnOfferLogsAndTheWindowCloses) {
    // The popup was spawned while the offer existed, so the tap still reaches the window, which
    // then finds nothing to show.
    world->GetStash<UpgradeComponent>().Remove(building);
    world->Commit();
    Open();
    Frames(3);
    EXPECT_FALSE(IsOpen());
    // The flag set by the tap has to go even though the window never showed an offer; otherwise
    // the popup would stay hidden.
    EXPECT_FALSE(Has(UpgradeWindowOpenedFlag{}));
    const std::string line =
        "Error: Что-то пошло не так, попытка инициализации окна апгрейда без апгрейд компонента (возможно на макс "
        "уровне)";
    // The whole line must match, prefix included, but it may stand anywhere in the captured log.
    EXPECT_NE(std::find(logCapture.Lines().begin(), logCapture.Lines().end(), line), logCapture.Lines().end());
}

}  // namespace
}  // namespace Cobbleton::Ui
