/*
 * Shows the next upgrade of one building and lets the player order it while the whole price is
 * held. Initialize finds the building by its UpgradeWindowOpenedFlag, reads its UpgradeComponent
 * and fills the content view; Tick then follows changes of level and inventory. A click travels
 * from the view's event to the window's Upgrade, which checks the price again, sets UpgradeFlag on
 * the building and closes. The opened flag marks the building for as long as the window is in use
 * and is removed on each way out.
 */
#include "ui/screens/upgrade/UpgradeBuildingWindow.h"

#include <string>

#include "items/components/InventoryModel.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

using Buildings::UpgradeComponent;
using Buildings::UpgradeFlag;
using Buildings::UpgradeWindowOpenedFlag;
using Kestrel::Ecs::Entity;

namespace {

// Logged whenever TryGetData fails in Initialize, so also when no building carries the opened flag
// or the world is gone.
constexpr const char* NoUpgradeError =
    "Что-то пошло не так, попытка инициализации окна апгрейда без апгрейд компонента (возможно на макс уровне)";

}  // namespace

// Stops at the first entry the inventory lacks. An empty price counts as held, so callers that
// want the button off for it test for that themselves.
bool HasItems(const Items::InventoryModel& inventory, const std::vector<Items::CountedEntityItem>& price) {
    for (const auto& entry : price) {
        if (!inventory.HasItem(entry)) {
            return false;
        }
    }
    return true;
}

// --- UpgradeButton ---

void UpgradeButton::DeclareFields(Kestrel::Engine::FieldList<UpgradeButton>& fields) {
    fields.Add("priceIcon", &UpgradeButton::priceIcon).Add("priceCount", &UpgradeButton::priceCount);
}

// A button that is already set is kept; otherwise the one on the same object is looked up.
void UpgradeButton::Awake() {
    if (!button) {
        button = GetComponent<Kestrel::Engine::Button>();
    }
}

// Shows one price entry. Without a template the icon gets a null sprite, and the number is the
// amount asked for, not the amount owned.
void UpgradeButton::SetData(const Items::CountedEntityItem& item, bool isActive) {
    SetInteractable(isActive);
    if (auto* icon = priceIcon.Get()) {
        const Items::ItemTemplate* itemTemplate = item.Template();
        icon->SetSprite(itemTemplate != nullptr ? itemTemplate->icon : nullptr);
    }
    if (auto* count = priceCount.Get()) {
        count->SetText(std::to_string(item.count));
    }
}

void UpgradeButton::SetInteractable(bool isActive) {
    if (auto* target = button.Get()) {
        target->SetInteractable(isActive);
    }
}

// A missing button counts as not interactable.
bool UpgradeButton::IsInteractable() const {
    const auto* target = button.Get();
    return target != nullptr && target->Interactable();
}

// --- UpgradeBuildingContentView ---

void UpgradeBuildingContentView::DeclareFields(Kestrel::Engine::FieldList<UpgradeBuildingContentView>& fields) {
    fields.Add("parameterName", &UpgradeBuildingContentView::parameterName)
        .Add("fromValue", &UpgradeBuildingContentView::fromValue)
        .Add("toValue", &UpgradeBuildingContentView::toValue)
        .Add("level", &UpgradeBuildingContentView::level)
        .Add("levelFormat", &UpgradeBuildingContentView::levelFormat)
        .Add("upgradeButton", &UpgradeBuildingContentView::upgradeButton)
        .Method("Upgrade", &UpgradeBuildingContentView::Upgrade);
}

// Fills whichever widgets are set and skips the others. The building is remembered because the
// click handler passes it on.
void UpgradeBuildingContentView::UpdateData(Entity buildingEntity, const UpgradeComponent& upgrade,
                                            const Items::InventoryModel* inventory) {
    building = buildingEntity;
    if (auto* name = parameterName.Get()) {
        name->SetStringReference(upgrade.parameterName);
    }
    if (auto* from = fromValue.Get()) {
        from->SetText(std::to_string(upgrade.fromValue));
    }
    if (auto* to = toValue.Get()) {
        to->SetText(std::to_string(upgrade.toValue));
    }
    if (auto* label = level.Get()) {
        label->SetText(Kestrel::Engine::FormatLocalized(levelFormat, {upgrade.level}));
    }
    auto* button = upgradeButton.Get();
    if (button == nullptr) {
        return;
    }
    // Must return here: front() on an empty vector is undefined. The icon and the count keep what
    // they showed before.
    if (upgrade.price.empty()) {
        button->SetInteractable(false);
        return;
    }
    const bool held = inventory != nullptr && HasItems(*inventory, upgrade.price);
    // Only the first entry is shown, but the whole price decides. With two entries and only the
    // first one held, the first is displayed and the button is off.
    button->SetData(upgrade.price.front(), canPurchase && held);
}

void UpgradeBuildingContentView::Upgrade() {
    onUpgradeClicked.Raise(building);
}

// --- UpgradeBuildingWindow ---

void UpgradeBuildingWindow::DeclareFields(Kestrel::Engine::FieldList<UpgradeBuildingWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("upgradeBuildingView", &UpgradeBuildingWindow::upgradeBuildingView)
        .Method("CloseOnButtonClick", &UpgradeBuildingWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &UpgradeBuildingWindow::CloseOnTapOutside);
}

// The parameter hides the member of the same name, which stays untouched here; Initialize sets it
// from cobbleWorld.
void UpgradeBuildingWindow::Construct(std::shared_ptr<Ecs::ICobbleWorld> world,
                                      std::shared_ptr<Items::InventoryModel> inventory) {
    cobbleWorld = std::move(world);
    inventoryModel = std::move(inventory);
}

void UpgradeBuildingWindow::Initialize(Kestrel::Ui::WindowContainer& parentContainer) {
    BaseWindow::Initialize(parentContainer);
    // State of an earlier use is cleared first, so that an old building or a pending close cannot
    // leak into this one.
    closeOnOpen = false;
    isMaxLevel = false;
    entity = {};
    world = cobbleWorld ? &cobbleWorld->Get() : nullptr;
    if (world != nullptr && !world->IsDisposed()) {
        // Takes the first flagged building. With no match the entity is not alive in the world,
        // and TryGetData below fails.
        entity = world->Filter().With<UpgradeWindowOpenedFlag>().Build().FirstOrDefault();
    }
    const UpgradeComponent* upgrade = nullptr;
    if (!TryGetData(upgrade)) {
        Kestrel::Engine::Debug::LogError(NoUpgradeError);
        // Not on its container's stack yet: the close waits for the data step.
        closeOnOpen = true;
        return;
    }
    if (auto* view = upgradeBuildingView.Get()) {
        // Subscribes only once even if Initialize runs again; two subscriptions would run Upgrade
        // twice for a click.
        if (!upgradeSubscription) {
            upgradeSubscription = view->OnUpgradeClicked().Add([this](Entity building) { Upgrade(building); });
        }
        // Tick may have turned this off in an earlier use. It has to be on before UpdateData,
        // which uses it to decide the button's state.
        view->canPurchase = true;
    }
    currentLevel = upgrade->level;
    UpdateData(*upgrade);
}

// Finishes the close that Initialize put off. The mark is cleared before Close, so one failure
// leads to one close.
void UpgradeBuildingWindow::HandleData(std::shared_ptr<const Kestrel::Ui::WindowData> data) {
    BaseWindow::HandleData(std::move(data));
    if (closeOnOpen) {
        closeOnOpen = false;
        RemoveOpenedFlag();
        Close();
    }
}

// Gives false with a null pointer when the world, the building or its component is gone. Callers
// fetch the component anew each time instead of keeping the pointer.
bool UpgradeBuildingWindow::TryGetData(const UpgradeComponent*& upgrade) const {
    upgrade = nullptr;
    if (world == nullptr || world->IsDisposed() || !world->IsAlive(entity)) {
        return false;
    }
    upgrade = world->GetStash<UpgradeComponent>().TryGet(entity);
    return upgrade != nullptr;
}

void UpgradeBuildingWindow::UpdateData(const UpgradeComponent& upgrade) {
    if (auto* view = upgradeBuildingView.Get()) {
        view->UpdateData(entity, upgrade, inventoryModel.get());
    }
}

void UpgradeBuildingWindow::Update() {
    if (IsWindowActive()) {
        Tick();
    }
}

void UpgradeBuildingWindow::Tick() {
    if (world == nullptr || world->IsDisposed() || !world->IsAlive(entity)) {
        return;
    }
    const UpgradeComponent* upgrade = nullptr;
    if (TryGetData(upgrade)) {
        // A new level, such as 2 becoming 3, redraws everything including the button, so the check
        // below can wait for the next tick.
        if (upgrade->level != currentLevel) {
            currentLevel = upgrade->level;
            UpdateData(*upgrade);
            return;
        }
        // The button follows the inventory: it is on only while the whole price is held.
        auto* view = upgradeBuildingView.Get();
        // With an empty price the button stays off as the view left it; HasItems would count such
        // a price as held.
        if (view != nullptr && view->upgradeButton && !upgrade->price.empty()) {
            const bool held = inventoryModel && HasItems(*inventoryModel, upgrade->price);
            // Written only on a difference, so a steady state does not touch the button at every
            // tick.
            if (view->upgradeButton->IsInteractable() != (view->canPurchase && held)) {
                view->upgradeButton->SetInteractable(view->canPurchase && held);
            }
        }
        return;
    }
    // Reached when the building still lives but has no UpgradeComponent any more. The flag lets
    // this run once, until Initialize or OnClose clears it.
    if (!isMaxLevel) {
        isMaxLevel = true;
        if (auto* view = upgradeBuildingView.Get()) {
            view->canPurchase = false;
        }
    }
}

// Acts on the building found by Initialize, not on the one passed in. TryGetData has to come first
// in the condition below, since it fills the pointer whose price is read next.
void UpgradeBuildingWindow::Upgrade(Entity building) {
    (void)building;
    const UpgradeComponent* upgrade = nullptr;
    auto* view = upgradeBuildingView.Get();
    // The price may have gone since the button was enabled: nothing is flagged then.
    const bool held = TryGetData(upgrade) && inventoryModel && HasItems(*inventoryModel, upgrade->price) &&
                      (view == nullptr || view->canPurchase);
    if (!held) {
        if (view != nullptr && view->upgradeButton) {
            view->upgradeButton->SetInteractable(false);
        }
        return;
    }
    // The world is known to be valid here because TryGetData succeeded. Only the flag is set; the
    // price is not taken from the inventory at this point.
    world->GetStash<UpgradeFlag>().Set(entity, {});
    Close();
}

// Called from HandleData, OnClose and Dispose, so it must cope with a disposed world and a dead
// building.
void UpgradeBuildingWindow::RemoveOpenedFlag() {
    if (world != nullptr && !world->IsDisposed() && world->IsAlive(entity)) {
        world->GetStash<UpgradeWindowOpenedFlag>().Remove(entity);
    }
}

Kestrel::Task<void> UpgradeBuildingWindow::OnClose(Kestrel::CancellationToken token) {
    // Comes before the base close is awaited, so the building loses its mark as soon as closing
    // begins.
    RemoveOpenedFlag();
    isMaxLevel = false;
    auto close = BaseWindow::OnClose(token);
    co_await close;
}

void UpgradeBuildingWindow::Dispose() {
    // An immediate close skips OnClose: the popup must still come back.
    RemoveOpenedFlag();
    // The listener captures this window, so it must be off the view before the window goes. The
    // reset lets a later Initialize subscribe again.
    if (upgradeSubscription) {
        if (auto* view = upgradeBuildingView.Get()) {
            view->OnUpgradeClicked().Remove(*upgradeSubscription);
        }
        upgradeSubscription.reset();
    }
    BaseWindow::Dispose();
}

}  // namespace Cobbleton::Ui
