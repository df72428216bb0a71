/*
 * Builds an equipment workshop window by hand, with its slots and price views taken from pools,
 * and checks its filter, order, scrolling, new marks and price display. World data, templates and
 * bindings are made first, because HandleData at the end of the set-up fills the window from them.
 * No frames run here: each test changes the world or the controls, calls the window's own methods
 * and reads the slots back. Slots are rebuilt when the filter changes, so tests look them up again
 * by item.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/workshop/WorkshopWindow.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "items/components/EquipmentComponents.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineHarness.h"
#include "ui/common/CommonUiRegistration.h"
#include "ui/common/PriceView.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Testing {
namespace {

using namespace Buildings;
using Kestrel::Engine::GameObject;
using Units::WearableSlot;

// The equipment window over pooled slots: a player with three weapons (the first worn) and two
// helmets, each kind with a recipe for its next level.
class EquipmentWorkshopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = MakeWorld();
        // The container gets the engine's object model before the installer binds the pools and
        // before they are resolved.
        container->SetObjectModel(engine.runtime.GetObjectModel());
        RegisterWorkshopWindowComponents();
        Ui::RegisterCommonUiComponents();
        weaponKind = Kind("EQ_BAT");
        helmetKind = Kind("EQ_HELMET");
        workshop = world->CreateEntity();
        WorkshopComponent component;
        component.id = "WB_EQUIP_1";
        wood = Resource("RES_WOOD");
        stone = Resource("RES_STONE");
        gold = Resource("RES_GOLD");
        WorkshopRecipe bat = Recipe("EQ_BAT", weaponKind);
        // The items are at level index 0, so their next level is 2. The player below holds two
        // wood, four stone and no gold: wood is exactly enough, stone is more than enough and gold
        // is missing.
        bat.price[2] = {{wood, 2}, {stone, 1}, {gold, 3}};
        component.levels = {{{bat, Recipe("EQ_HELMET", helmetKind)}}};
        world->GetStash<WorkshopComponent>().Set(workshop, component);
        player = world->CreateEntity();
        world->GetStash<Items::ItemStorage>().Set(player, Items::ItemStorage::Create(nullptr));
        world->GetStash<Items::ItemStorage>().Get(player).SetItem({wood, 2});
        world->GetStash<Items::ItemStorage>().Get(player).SetItem({stone, 4});
        Units::UnitEquipmentComponent equipment;
        for (int i = 0; i < 3; ++i) {
            weapons.push_back(Item(weaponKind, WearableSlot::Weapon));
            equipment.AddEquipment(weapons.back());
        }
        for (int i = 0; i < 2; ++i) {
            equipment.AddEquipment(Item(helmetKind, WearableSlot::Helmet));
        }
        // Adding equipment makes it owned; this entry makes it worn. Only the first weapon is
        // worn, and no helmet is.
        equipment.equipment[WearableSlot::Weapon] = weapons[0];
        world->GetStash<Units::UnitEquipmentComponent>().Set(player, std::move(equipment));
        // The worn weapon and the second one both carry the new mark, so a test can tell the
        // effect of being worn from that of the mark. The third weapon has none.
        world->GetStash<Items::IsNewEquipmentInWorkshopFlag>().Set(weapons[0], {});
        world->GetStash<Items::IsNewEquipmentInWorkshopFlag>().Set(weapons[1], {});

        GameObject& slotTemplate = GameObject::Create("SlotTemplate");
        // The template stays inactive because it serves as the model for pooled slots and is not
        // itself a slot of the window.
        slotTemplate.SetActive(false);
        auto& slot = slotTemplate.AddComponent<EquipmentWorkshopRecipeSlot>();
        slot.rectTransform = &slotTemplate.AddComponent<Kestrel::Engine::RectTransform>();
        // The height of 100 is what SlotHeight reports and what the scroll distance is worked out
        // from.
        slot.rectTransform->SetSizeDelta({300, 100});
        slot.button = &GameObject::Create("Buy", &slotTemplate.GetTransform()).AddComponent<Kestrel::Engine::Button>();
        slot.priceViewsRoot = &GameObject::Create("Prices", &slotTemplate.GetTransform()).GetTransform();
        // The tags and texts hang under the template, and the tests read them separately for each
        // slot, so every pooled slot needs its own set.
        slot.equippedTag = &GameObject::Create("Worn", &slotTemplate.GetTransform());
        slot.isNewTag = &GameObject::Create("New", &slotTemplate.GetTransform());
        slot.currentAttackStat = &GameObject::Create("Now", &slotTemplate.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        slot.nextAttackStat = &GameObject::Create("Next", &slotTemplate.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        GameObject& priceTemplate = GameObject::Create("PriceTemplate");
        priceTemplate.SetActive(false);
        auto& installer = GameObject::Create("Installer").AddComponent<EquipmentWorkshopWindowInstaller>();
        installer.equipmentRecipeSlot = &slot;
        installer.priceView = &priceTemplate.AddComponent<Ui::PriceView>();
        // Must come before the pools are resolved for Construct below.
        installer.InstallBindings(*container);

        GameObject& root = GameObject::Create("EquipmentWorkshopWindow");
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<EquipmentWorkshopWindow>();
        window->content = &GameObject::Create("Content", &root.GetTransform()).AddComponent<Kestrel::Engine::RectTransform>();
        auto& toggles = GameObject::Create("Toggles", &root.GetTransform());
        window->toggleGroup = &toggles.AddComponent<Kestrel::Engine::ToggleGroup>();
        window->toggleGroup->SetAllowSwitchOff(true);
        // Goes over the addresses of the window's three toggle fields, so the assignment at the
        // end of the body fills the fields themselves. Sharing one group is what turns the weapon
        // toggle off when the helmet toggle goes on.
        for (auto* toggle : {&window->weaponToggle, &window->armorToggle, &window->helmetToggle}) {
            auto& control = GameObject::Create("Toggle", &toggles.GetTransform()).AddComponent<Kestrel::Engine::Toggle>();
            control.SetGroup(window->toggleGroup.Get());
            *toggle = &control;
        }
        window->Construct(container->Resolve<EquipmentWorkshopRecipeSlot::Pool>(),
                          container->Resolve<Ui::PriceView::Pool>(), nullptr);
        window->InjectWorld(*world);
        // Comes last since it reads the workshop and the player from the injected world and spawns
        // slots from the constructed pools. Every test therefore starts with the weapon filter and
        // three slots.
        window->HandleData(std::make_shared<BaseWorkshopWindowData>(workshop, player, false));
    }
    void TearDown() override { world->Dispose(); }

    Entity Resource(const std::string& id) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(item, Items::ItemTemplate{id});
        return item;
    }
    Entity Kind(const std::string& id) {
        const Entity kind = world->CreateEntity();
        world->GetStash<Items::ItemTemplate>().Set(kind, Items::ItemTemplate{id});
        Items::EquipmentTemplate equipment;
        equipment.id = id;
        equipment.levels.resize(3);
        for (std::size_t i = 0; i < equipment.levels.size(); ++i) {
            // Gives attack bonuses of 5, 8 and 11. With the melee damage of 10 added at each
            // level, the slots show 15 for level 1 and 18 for level 2.
            equipment.levels[i].bonus.attack = 5 + 3 * static_cast<int>(i);
            auto melee = std::make_shared<Combat::MeleeWeaponModification>();
            melee->damage = 10;
            equipment.levels[i].modifications = {melee};
        }
        world->GetStash<Items::EquipmentTemplate>().Set(kind, equipment);
        return kind;
    }
    WorkshopRecipe Recipe(const std::string& id, Entity kind) {
        WorkshopRecipe recipe;
        recipe.itemId = id;
        recipe.item = kind;
        // Creates an entry with nothing in it: the next level exists in the recipe and costs
        // nothing, which differs from having no price for it. SetUp replaces the entry for the
        // bat.
        recipe.price[2] = {};
        return recipe;
    }
    Entity Item(Entity kind, WearableSlot slot) {
        const Entity item = world->CreateEntity();
        world->GetStash<Items::EquipmentComponent>().Set(item, Items::EquipmentComponent{slot, {}, {}});
        // Every item has the same state id, so tests tell items apart by their entity.
        world->GetStash<Items::EquipmentStateComponent>().Set(item, {"id", 0, kind});
        world->GetStash<Items::WearableComponent>().Set(item, Items::WearableComponent{slot, {}, {}, {}});
        return item;
    }
    // The window asks for removal by putting a request on the item. No system here consumes it, so
    // it stays and can be checked after the call.
    bool MarkRemovalAsked(Entity item) { return world->GetStash<Items::RemoveIsNewEquipmentInWorkshopRequest>().Has(item); }
    // Returns null when the current filter doesn't list the item. A result should not be kept
    // across a filter change, because the slot may have gone back to the pool.
    EquipmentWorkshopRecipeSlot* SlotOf(Entity item) {
        for (const auto& slot : window->Slots()) {
            if (slot->SlotData().ItemEntity == item) {
                return slot.get();
            }
        }
        return nullptr;
    }

    // Declared first and so destroyed last, after the container and the world that were set up
    // with it.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<World> world;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    EquipmentWorkshopWindow* window = nullptr;
    Entity weaponKind, helmetKind, workshop, player, wood, stone, gold;
    std::vector<Entity> weapons;
};

TEST_F(EquipmentWorkshopWindowTest, TheFilterListsOneWearableSlotAtATimeScrolledToTheTop) {
    ASSERT_EQ(window->Slots().size(), 3u);
    EXPECT_EQ(window->SortedSlots().front(), SlotOf(weapons[0])) << "the worn weapon goes first";
    // Scrolls away from the top first, so the check for 0 below proves that the change of filter
    // reset the position.
    window->content->SetAnchoredPosition({0, 250});
    window->helmetToggle->SetIsOn(true);
    EXPECT_FALSE(window->weaponToggle->IsOn());
    EXPECT_EQ(window->Slots().size(), 2u);
    EXPECT_EQ(window->content->AnchoredPosition().y, 0);
    // When one toggle of the group goes on, another goes off and reports that too. The call with
    // false must be ignored, or the filter could jump back to the slot just left.
    window->SetFilter(WearableSlot::Weapon, false);
    EXPECT_EQ(window->CurrentFilter(), WearableSlot::Helmet) << "a toggle turned off changes nothing";
    window->HandleData(std::make_shared<BaseWorkshopWindowData>(workshop, player, false));
    EXPECT_EQ(window->CurrentFilter(), WearableSlot::Weapon) << "each opening starts on the weapons";
    EXPECT_EQ(window->Slots().size(), 3u);
}

TEST_F(EquipmentWorkshopWindowTest, ARouteToTheFourthSlotScrollsThreeSlotsAndSpacingsDown) {
    auto& layout = window->content->GetGameObject().AddComponent<Kestrel::Engine::VerticalLayoutGroup>();
    layout.SetSpacing(10);
    auto& centerer = window->GetGameObject().AddComponent<WorkshopCenterer>();
    centerer.window = window;
    centerer.layoutGroup = &layout;
    window->centerer = &centerer;
    auto& equipment = world->GetStash<Units::UnitEquipmentComponent>().Get(player);
    // A fourth weapon is needed because the fixture has three. It becomes visible to the window
    // only through ReloadWindow.
    weapons.push_back(Item(weaponKind, WearableSlot::Weapon));
    equipment.AddEquipment(weapons.back());
    window->ReloadWindow();
    ASSERT_EQ(window->SortedSlots().size(), 4u);
    EXPECT_EQ(window->SlotHeight(), 100);
    for (const auto& slot : window->Slots()) {
        slot->upgradeRouter = &GameObject::Create("Router", &slot->GetTransform()).AddComponent<WorkshopSlotRouter>();
    }
    // The routers were attached after the slots had been sorted, so the sort runs again before a
    // router's index is read.
    window->SortRecipes();

    WorkshopSlotRouter* router = window->SortedSlots()[3]->upgradeRouter.Get();
    EXPECT_EQ(router->RouterName(), "EQ_BAT") << "routers answer to the recipe's item id";
    EXPECT_EQ(router->index, 3);
    // The result is not awaited and the position is checked on the next line, so the scroll has to
    // be complete when the call returns.
    router->Highlight(Kestrel::CancellationToken()).Forget();
    // Three slots of 100 and three spacings of 10 lie above index 3: 3 * (100 + 10) = 330.
    EXPECT_FLOAT_EQ(window->content->AnchoredPosition().y, 330);
}

TEST_F(EquipmentWorkshopWindowTest, ANewMarkGoesOnlyOnceSeenAndAWornItemShowsNoNewTag) {
    ASSERT_NE(SlotOf(weapons[0]), nullptr);
    EXPECT_FALSE(SlotOf(weapons[0])->IsNew) << "worn";
    EXPECT_TRUE(SlotOf(weapons[0])->IsEquipped);
    EXPECT_TRUE(SlotOf(weapons[1])->IsNew);
    EXPECT_TRUE(SlotOf(weapons[0])->equippedTag->ActiveSelf());
    EXPECT_FALSE(SlotOf(weapons[0])->isNewTag->ActiveSelf());
    EXPECT_TRUE(SlotOf(weapons[1])->isNewTag->ActiveSelf());
    EXPECT_EQ(SlotOf(weapons[1])->currentAttackStat->GetText(), "15") << "level 1's attack";
    EXPECT_EQ(SlotOf(weapons[1])->nextAttackStat->GetText(), "18") << "level 2's attack";
    EXPECT_FALSE(SlotOf(weapons[1])->equippedTag->ActiveSelf());

    // Switching to helmets takes the weapon slots away, which is when the marks are settled. The
    // second weapon was never shown and keeps its mark, while the worn one needs none.
    window->SetFilter(WearableSlot::Helmet, true);
    EXPECT_FALSE(MarkRemovalAsked(weapons[1])) << "never seen";
    EXPECT_TRUE(MarkRemovalAsked(weapons[0])) << "worn";

    window->SetFilter(WearableSlot::Weapon, true);
    // Stands for the slot having come into view. The slot is looked up anew because the filter was
    // changed twice since the last lookup.
    SlotOf(weapons[1])->IsShown = true;
    window->SetFilter(WearableSlot::Helmet, true);
    EXPECT_TRUE(MarkRemovalAsked(weapons[1]));
}

TEST_F(EquipmentWorkshopWindowTest, APriceOfThreeShowsThreeViewsAndTheButtonWaitsForTheMissingOne) {
    EquipmentWorkshopRecipeSlot* slot = SlotOf(weapons[1]);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->PriceViews().size(), 3u);
    // The views follow the order of the price list: wood 2 of 2, stone 4 of 1, gold 0 of 3. One
    // missing resource is enough to keep the button disabled.
    EXPECT_TRUE(slot->PriceViews()[0]->CurrentData().HasEnoughResources);
    EXPECT_TRUE(slot->PriceViews()[1]->CurrentData().HasEnoughResources);
    EXPECT_FALSE(slot->PriceViews()[2]->CurrentData().HasEnoughResources);
    EXPECT_EQ(slot->PriceViews()[2]->CurrentData().ItemId, "RES_GOLD");
    EXPECT_FALSE(slot->button->Enabled());

    world->GetStash<Items::ItemStorage>().Get(player).SetItem({gold, 3});
    // Refreshes the existing slots without rebuilding them, so the slot pointer stays usable. The
    // gold now matches the price exactly, and the count stays at three instead of growing to six.
    window->UpdateRecipeSlots();
    EXPECT_EQ(slot->PriceViews().size(), 3u) << "the old views went back to their pool";
    EXPECT_TRUE(slot->button->Enabled());
}

}  // namespace
}  // namespace Cobbleton::Testing
