/*
 * Exercises the inventory window together with a real inventory, its confirmation panel, its list
 * frame and a slot pool resolved from the container. Tests open the window, move a slot's slider,
 * ask for removal and confirm or close the panel, then compare the slots, the load text, the
 * inventory counts and the lines kept by the analytics and logger doubles. The window follows
 * inventory events only between opening and closing, so several tests change the inventory
 * directly and read the slots afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/components/BackpackModel.h"
#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"
#include "ui/common/CommonControls.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/screens/InventoryWindow.h"
#include "ui/screens/ResizableWindowView.h"
#include "ui/screens/ScreensDoubles.h"
#include "ui/screens/ScreensRegistration.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Ui {
namespace {

using Items::CountedEntityItem;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using testing::ElementsAre;

// Writes "remove <id> <count> <free> <reason>" and the plain lines.
class RemovalLogger final : public Cobbleton::Testing::QuietGameLogger {
public:
    void LogRemoveResource(std::string_view id, int count, int free, std::string_view reason) override {
        // The views are copied into an owned string, so a line stays valid after the call has
        // returned.
        lines.push_back("remove " + std::string(id) + " " + std::to_string(count) + " " + std::to_string(free) + " " +
                        std::string(reason));
    }
    void LogMessage(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

// The window over a backpack of 50 holding 10 wood and 5 stone (limited) and 7 gold (unlimited),
// its confirmation panel and list frame, slots from the installer's pool.
class InventoryWindowTest : public ::testing::Test {
protected:
    InventoryWindowTest() {
        RegisterCommonUiComponents();
        RegisterScreenComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        wood = Resource("RES_WOOD", false);
        stone = Resource("RES_STONE", false);
        gold = Resource("RES_GOLD", true);
        backpack->capacity = 50;
        inventory = std::make_shared<Items::InventoryModel>(backpack, nullptr, nullptr);
        // Filled before the window exists, so the opening has to read the current stock instead of
        // waiting for events. The load is 10 + 5 = 15 of 50; the 7 gold do not count.
        inventory->Initialize({{wood, 10}, {stone, 5}, {gold, 7}});

        GameObject& root = GameObject::Create("InventoryWindow");
        root.AddComponent<Kestrel::Engine::RectTransform>();
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<InventoryWindow>();
        window->slotsRoot = &GameObject::Create("Slots", &root.GetTransform()).GetTransform();
        window->capacity.text = &GameObject::Create("Capacity", &root.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        GameObject& panelObject = GameObject::Create("Confirmation", &root.GetTransform());
        panel = &panelObject.AddComponent<InventoryConfirmationView>();
        panel->canvas = &panelObject.AddComponent<Kestrel::Engine::Canvas>();
        panel->canvas->SetEnabled(false);
        panel->counter = &GameObject::Create("Count", &panelObject.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        panel->Construct(analytics);
        window->confirmationView = panel;
        frame = &root.AddComponent<ResizableWindowView>();
        window->view = frame;

        GameObject& slotTemplate = GameObject::Create("Slot");
        auto& slot = slotTemplate.AddComponent<InventorySlot>();
        slot.slider = &slotTemplate.AddComponent<CustomSlider>();
        slot.counter = &GameObject::Create("Counter", &slotTemplate.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        slot.removeButton = &GameObject::Create("Remove", &slotTemplate.GetTransform()).AddComponent<Kestrel::Engine::Button>();
        // The template is switched off so that ActiveSlots does not count it next to the pooled
        // copies.
        slotTemplate.SetActive(false);
        // The sender is bound before the pool is resolved, because the container builds the pool
        // from the bindings it has by then.
        container->Bind<Analytics::IAnalyticEventsSender>().FromInstance(analytics);
        auto& installer = root.AddComponent<InventoryWindowInstaller>();
        installer.inventorySlot = &slot;
        installer.InstallBindings(*container);
        // Comes last: it needs the installer's pool, the filled inventory, and the view and panel
        // fields set above.
        window->Construct(container->Resolve<InventorySlot::Pool>(), inventory, backpack, logger, analytics);
    }
    ~InventoryWindowTest() override {
        // Done in the destructor's body, while the engine, the world and the other members are
        // still alive; the container goes before the world.
        container->Teardown();
        world->Dispose();
    }

    // Makes an item entity with an id and a resource part. The unlimited flag decides whether the
    // resource takes space and gets a slot.
    Entity Resource(const std::string& id, bool unlimited) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
        world->GetStash<Items::ResourceTemplate>().Set(item, Items::ResourceTemplate{unlimited, false});
        return item;
    }
    // The task is held in a local while two frames run, which gives the opening time to finish
    // before the test reads the window.
    void Open() {
        auto opening = window->OnOpen({});
        engine.RunFrames(2);
    }
    void Close() {
        auto closing = window->OnClose({});
        engine.RunFrames(2);
        // Follows the closing task and its frames, so the stack is closed only after the window's
        // own closing has run.
        window->CloseStackImmediate();
    }
    // Joins each slot's id with the text its counter shows, as in "RES_WOOD:10", so one comparison
    // covers the order, the items and the displayed counts.
    std::vector<std::string> Slots() const {
        std::vector<std::string> ids;
        for (const auto& slot : window->Slots()) {
            ids.push_back(slot->Item().Id() + ":" + slot->counter->GetText());
        }
        return ids;
    }
    InventorySlot& Slot(std::size_t index) const { return *window->Slots().at(index); }
    // Searches the scene instead of the window's list, so a slot dropped from the list but never
    // returned to the pool would still be counted.
    int ActiveSlots() const {
        int count = 0;
        std::vector<InventorySlot*> found;
        GameObject::FindObjectsOfType(found, false);
        for (auto* slot : found) {
            count += slot->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        }
        return count;
    }

    // Declared first and therefore destroyed last, after the container, world and models below.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<Kestrel::Ecs::World> world = Cobbleton::Testing::MakeWorld();
    std::shared_ptr<Items::BackpackModel> backpack = std::make_shared<Items::BackpackModel>();
    std::shared_ptr<Items::InventoryModel> inventory;
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    std::shared_ptr<RemovalLogger> logger = std::make_shared<RemovalLogger>();
    InventoryWindow* window = nullptr;
    InventoryConfirmationView* panel = nullptr;
    ResizableWindowView* frame = nullptr;
    Entity wood, stone, gold;
};

// Gold is left out of the slots, the frame's count and the load.
TEST_F(InventoryWindowTest, OpeningListsTheLimitedResourcesAndTheLoad) {
    Open();
    EXPECT_THAT(Slots(), ElementsAre("RES_WOOD:10", "RES_STONE:5"));
    EXPECT_EQ(frame->SlotCount(), 2);
    EXPECT_EQ(window->capacity.text->GetText(), "15/50");
    EXPECT_EQ(analytics->lines.back(), "open InventoryWindow 1");
}

TEST_F(InventoryWindowTest, ConfirmingRemovesTheAmountAndARunOutResourceLosesItsSlot) {
    Open();
    // 5 is all the stone there is, so confirming brings it to 0 and its slot has to go.
    Slot(1).slider->SetValue(5);
    Slot(1).removeButton->OnClick().Invoke();  // the pooled copy's own button
    EXPECT_TRUE(window->IsConfirmationShown());
    EXPECT_EQ(panel->counter->GetText(), "5");
    panel->Confirm();
    EXPECT_FALSE(window->IsConfirmationShown());
    EXPECT_EQ(inventory->GetItemCount("RES_STONE"), 0);
    EXPECT_THAT(Slots(), ElementsAre("RES_WOOD:10"));
    EXPECT_EQ(frame->SlotCount(), 1) << "the frame shrinks";
    EXPECT_EQ(window->capacity.text->GetText(), "10/50");
    // The free space is measured after the removal: 50 - 10 wood = 40.
    EXPECT_THAT(logger->lines, ElementsAre("remove RES_STONE 5 40 Окно инвентаря"));
    // The close line ends in 7 after a confirmation; closing the panel by its button ends in 2, as
    // the next test shows.
    EXPECT_THAT(analytics->lines, ElementsAre("open InventoryWindow 1", "open InventoryConfirmationView 1",
                                              "close InventoryConfirmationView 7"));

    // Confirming again (a second click on a closed panel) removes nothing more.
    panel->Confirm();
    EXPECT_EQ(inventory->GetItemCount("RES_WOOD"), 10);
}

TEST_F(InventoryWindowTest, TheClosedPanelRemovesNothingAndANewConfirmationDropsThePendingOne) {
    Open();
    Slot(0).slider->SetValue(3);
    Slot(0).Remove();
    panel->CloseOnButtonClick();
    EXPECT_EQ(inventory->GetItemCount("RES_WOOD"), 10);
    EXPECT_EQ(analytics->lines.back(), "close InventoryConfirmationView 2");

    // Wood's panel is still open when stone's opens: confirming takes stone's amount only.
    Slot(0).Remove();
    Slot(1).slider->SetValue(2);
    Slot(1).Remove();
    // A single confirmation runs only the latest request: stone goes from 5 to 3, and the 3 wood
    // still selected on the other slot stay.
    panel->Confirm();
    EXPECT_EQ(inventory->GetItemCount("RES_WOOD"), 10);
    EXPECT_EQ(inventory->GetItemCount("RES_STONE"), 3);
}

TEST_F(InventoryWindowTest, TheListFollowsTheInventoryWhileOpen) {
    std::vector<std::string> changes;
    // Subscribed before the opening, so the two slots made by the opening itself are reported as
    // well.
    window->OnSlotChanged().Add(
        [&](const std::string& id, bool shown) { changes.push_back(id + (shown ? " added" : " removed")); });
    Open();
    // Two resources reaching 0 within one update both go.
    std::optional<Kestrel::EventSubscription> once;
    // The subscription lives outside the lambda so that the handler can find and remove itself. It
    // does so before the nested RemoveItem, which raises the same event and would otherwise enter
    // the handler again.
    once = inventory->OnResourcesRemove().Add([&](const CountedEntityItem&, int) {
        inventory->OnResourcesRemove().Remove(*once);
        inventory->RemoveItem("RES_STONE", 5, Items::SpendResourceType::Build, std::nullopt, false);
    });
    // Taking the wood triggers the handler, which takes the stone before this call returns. The
    // window has to drop both slots although the second removal arrives in the middle of the
    // first.
    inventory->RemoveItem("RES_WOOD", 10, Items::SpendResourceType::Build, std::nullopt, false);
    EXPECT_TRUE(window->Slots().empty());
    EXPECT_EQ(frame->SlotCount(), 0);
    EXPECT_EQ(window->capacity.text->GetText(), "0/50");

    // Pickups get slots at the end; a lower count lowers the slider's maximum.
    inventory->AddItem({stone, 4}, Items::ItemSourceType::Chest, std::nullopt);
    inventory->AddItem({wood, 6}, Items::ItemSourceType::Chest, std::nullopt);
    // Gold is unlimited, so this pickup brings neither a slot nor an "added" line.
    inventory->AddItem({gold, 6}, Items::ItemSourceType::Chest, std::nullopt);
    // The order is that of the pickups, not that of the first opening: stone came back first.
    EXPECT_THAT(Slots(), ElementsAre("RES_STONE:4", "RES_WOOD:6"));
    EXPECT_THAT(changes, ElementsAre("RES_WOOD added", "RES_STONE added", "RES_WOOD removed", "RES_STONE removed",
                                     "RES_STONE added", "RES_WOOD added"));
    inventory->RemoveItem("RES_WOOD", 4, Items::SpendResourceType::Build, std::nullopt, false);
    // 6 - 4 = 2 wood remain, so no more than 2 can be selected; with 4 stone the load is 6.
    EXPECT_FLOAT_EQ(Slot(1).slider->MaxValue(), 2);
    EXPECT_EQ(window->capacity.text->GetText(), "6/50");
}

TEST_F(InventoryWindowTest, SliderReleaseAndClosingReportAndLeaveNoSlotSpawned) {
    Open();
    Slot(0).slider->SetValue(4);
    // Called directly in place of the slider's release; it reports the value at that moment, 4.
    Slot(0).SendAnalyticEvent();
    EXPECT_EQ(analytics->lines.back(), "slider InventoryWindow RES_WOOD 4");
    // The report is checked before Close runs, so it stems from the button and not from the
    // closing itself.
    window->CloseOnButtonClick();
    EXPECT_EQ(analytics->lines.back(), "close InventoryWindow 2");
    Close();
    EXPECT_TRUE(window->Slots().empty());
    EXPECT_EQ(ActiveSlots(), 0);
    EXPECT_EQ(inventory->GetItemCount("RES_WOOD"), 10) << "the close button removes nothing";
    EXPECT_EQ(logger->lines.back(), "UI: Инвентарь закрыть");
    // The closed window ignores this unit, but the inventory keeps it: 5 + 1 = 6 stone, which the
    // second opening shows.
    inventory->AddItem({stone, 1}, Items::ItemSourceType::Chest, std::nullopt);
    EXPECT_TRUE(window->Slots().empty()) << "a closed window no longer follows the inventory";

    Open();
    EXPECT_THAT(Slots(), ElementsAre("RES_WOOD:10", "RES_STONE:6")) << "slots come back from the pool";
}

}  // namespace
}  // namespace Cobbleton::Ui
