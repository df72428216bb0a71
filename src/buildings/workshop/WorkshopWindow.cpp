#include "buildings/workshop/WorkshopWindow.h"

#include <algorithm>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "combat/components/CombatComponents.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "items/components/ItemStorage.h"
#include "items/equipment/EquipmentComponent.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "ui/screens/ResizableWindowView.h"

namespace Cobbleton::Buildings {

using Kestrel::Ecs::Entity;

WorkshopRecipe FindUpgradeRecipe(const std::string& id, int levelIndex, const WorkshopComponent& workshop,
                                 bool shouldRequireRecipeLevel, int& required) {
    required = 0;
    for (std::size_t i = 0; i < workshop.levels.size(); ++i) {
        for (const WorkshopRecipe& recipe : workshop.levels[i].recipes) {
            if (recipe.itemId != id) {
                continue;
            }
            if (shouldRequireRecipeLevel && recipe.PriceOf(levelIndex + 2) == nullptr) {
                continue;
            }
            required = static_cast<int>(i);
            return recipe;
        }
    }
    return {};
}

void BaseWorkshopRecipeSlot::SetData(Data value) { data = std::move(value); }

void BaseWorkshopRecipeSlot::SetVisualData(const VisualData& visual) {
    level = visual.Level;
    if (visual.IsMaxLevel) {
        state = RecipeState::MaxLevel;
    } else if (visual.WorkshopLevelIndex < data.RequiredWorkshopLevelIndex) {
        state = RecipeState::WorkshopLevel;
    } else if (data.Recipe.PriceOf(visual.Level + 1) != nullptr) {
        state = RecipeState::Upgrade;
    } else {
        state = RecipeState::LimitLevel;
    }
    const bool canBuy = state == RecipeState::Upgrade;
    if (Kestrel::Engine::Transform* prices = priceViewsRoot.Get()) {
        prices->GetGameObject().SetActive(canBuy);
    }
    if (Kestrel::Engine::GameObject* description = upgradeDescription.Get()) {
        description->SetActive(!canBuy);
    }
    if (Kestrel::Engine::Button* buy = button.Get()) {
        buy->GetGameObject().SetActive(canBuy);
        if (canBuy) {
            bool affordable = true;
            for (const Items::CountedEntityItem& item : *data.Recipe.PriceOf(visual.Level + 1)) {
                affordable = affordable && HasEnoughItems(item.item, item.count);
            }
            buy->SetEnabled(affordable);
        }
    }
}

void BaseWorkshopRecipeSlot::SetRouterData(int) {}

void BaseWorkshopRecipeSlot::ResetSlot() {
    data = Data{};
    state = RecipeState::None;
    level = 0;
}

void BaseWorkshopRecipeSlot::Buy() {
    if (world == nullptr || world->IsDisposed() || !world->IsAlive(data.WorkshopEntity)) {
        return;
    }
    world->GetStash<WorkshopBuyRequest>().Set(data.WorkshopEntity,
                                              WorkshopBuyRequest{data.Recipe, data.ItemEntity, data.Player});
}

void BaseWorkshopRecipeSlot::HighlightUpgrade() {}

void BaseWorkshopRecipeSlot::ShowWorkshopHint() {}

bool BaseWorkshopRecipeSlot::HasEnoughItems(Entity item, int count) const {
    if (world == nullptr || world->IsDisposed() || !world->IsAlive(data.Player)) {
        return false;
    }
    const auto* storage = world->GetStash<Items::ItemStorage>().TryGet(data.Player);
    return storage != nullptr && storage->HasItem(Items::CountedEntityItem(item, count));
}

void EquipmentWorkshopRecipeSlot::Buy() {
    BaseWorkshopRecipeSlot::Buy();
    if (world != nullptr && !world->IsDisposed() && world->IsAlive(data.ItemEntity)) {
        world->GetStash<Items::RemoveIsNewEquipmentInWorkshopRequest>().Set(data.ItemEntity, {});
    }
}

int ToolWorkshopSlotComparer::Compare(const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) const {
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : (a == nullptr ? 1 : -1);
    }
    if (a->State() != b->State()) {
        return static_cast<int>(a->State()) < static_cast<int>(b->State()) ? -1 : 1;
    }
    if (a->Level() != b->Level()) {
        return a->Level() > b->Level() ? -1 : 1;
    }
    return 0;
}

int EquipmentWorkshopSlotComparer::Compare(const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) const {
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : (a == nullptr ? 1 : -1);
    }
    if (a->State() != b->State()) {
        return static_cast<int>(a->State()) < static_cast<int>(b->State()) ? -1 : 1;
    }
    const auto* first = dynamic_cast<const EquipmentWorkshopRecipeSlot*>(a);
    const auto* second = dynamic_cast<const EquipmentWorkshopRecipeSlot*>(b);
    // Two worn slots fall through to their levels, so that the order stays a strict one.
    const bool firstWorn = first != nullptr && first->IsEquipped;
    const bool secondWorn = second != nullptr && second->IsEquipped;
    if (firstWorn != secondWorn) {
        return firstWorn ? -1 : 1;
    }
    if (a->Level() != b->Level()) {
        return a->Level() > b->Level() ? -1 : 1;
    }
    return 0;
}

void BaseWorkshopWindow::InitializeWindow(const Data& windowData) {
    data = std::make_shared<const Data>(windowData);
    SpawnSlots();
    SortRecipes();
}

void BaseWorkshopWindow::InjectWorldInternal(Kestrel::Ecs::World& ecsWorld) {
    world = &ecsWorld;
    InitStashes(ecsWorld);
}

void BaseWorkshopWindow::DisposeWindow() {
    BaseDataWindow::Dispose();
    DespawnSlots();
    sortBuffer.clear();
}

void BaseWorkshopWindow::SpawnSlots() {
    SpawnSlotsInternal();
    if (Ui::ResizableWindowView* view = resizableWindowView.Get()) {
        view->SetSlotCount(static_cast<int>(recipeSlots.size()));
    }
    sortBuffer.clear();
    for (const auto& [item, slot] : recipeSlots) {
        sortBuffer.push_back(slot);
    }
    if (!sortBuffer.empty()) {
        if (Kestrel::Engine::RectTransform* rect = sortBuffer.front()->rectTransform.Get()) {
            slotHeight = rect->SizeDelta().y;
        }
    }
}

void BaseWorkshopWindow::SortRecipes() {
    std::stable_sort(sortBuffer.begin(), sortBuffer.end(),
                     [this](const BaseWorkshopRecipeSlot* a, const BaseWorkshopRecipeSlot* b) {
                         return CompareSlots(a, b) < 0;
                     });
    for (std::size_t i = 0; i < sortBuffer.size(); ++i) {
        sortBuffer[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
        sortBuffer[i]->SetRouterData(static_cast<int>(i));
    }
}

void BaseWorkshopWindow::UpdateRecipeSlots() {
    for (const auto& [item, slot] : recipeSlots) {
        UpdateSlot(item, *slot);
    }
}

BaseWorkshopRecipeSlot* BaseWorkshopWindow::SlotOf(Entity item) const {
    for (const auto& [entity, slot] : recipeSlots) {
        if (entity == item) {
            return slot;
        }
    }
    return nullptr;
}

void BaseWorkshopWindow::UpdateRecipeSlot(Entity item) {
    if (BaseWorkshopRecipeSlot* slot = SlotOf(item)) {
        UpdateSlot(item, *slot);
    }
}

void BaseWorkshopWindow::HighlightRecipeUpgrade(Entity item) {
    if (BaseWorkshopRecipeSlot* slot = SlotOf(item)) {
        slot->HighlightUpgrade();
    }
}

void BaseWorkshopWindow::ReloadWindow() {
    DespawnSlots();
    SpawnSlots();
    SortRecipes();
}

void BaseWorkshopWindow::SetContentPositionY(float y) {
    if (Kestrel::Engine::RectTransform* rect = content.Get()) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }
}

void BaseWorkshopWindow::CloseOnButtonClick() {
    if (analytics) {
        analytics->SendWindowClose(WindowClassName(), Kestrel::Ui::WindowTrigger::CloseButton);
    }
    Close();
}

void BaseWorkshopWindow::CloseOnTapOutside() {
    if (analytics) {
        analytics->SendWindowClose(WindowClassName(), Kestrel::Ui::WindowTrigger::TapOutOfWindow);
    }
    Close();
}

void BaseWorkshopWindow::OnShowMeTap() {
    if (analytics) {
        analytics->SendWindowClose(WindowClassName(), Kestrel::Ui::WindowTrigger::ShowMe);
    }
    Close();
}

// Slot pools are not bound yet: the windows list no slots.
void ToolWorkshopWindow::SpawnToolSlots() {}

void ToolWorkshopWindow::DespawnToolSlots() { recipeSlots.clear(); }

void ToolWorkshopWindow::UpdateToolSlot(Entity, BaseWorkshopRecipeSlot&) {}

int EquipmentWorkshopWindow::GetEquipmentAttack(const Items::EquipmentTemplate::Level& level) {
    for (const auto& modification : level.modifications) {
        if (const auto* ranged = dynamic_cast<const Combat::RangeWeaponModification*>(modification.get())) {
            const auto buckshot = ranged->GetAttachment<Combat::BuckshotAttachment>();
            return (level.bonus.attack + ranged->damage) * (buckshot ? buckshot->count : 1);
        }
    }
    for (const auto& modification : level.modifications) {
        if (const auto* melee = dynamic_cast<const Combat::MeleeWeaponModification*>(modification.get())) {
            return level.bonus.attack + melee->damage;
        }
    }
    return 0;
}

bool EquipmentWorkshopWindow::IsSlotVisible(int index, float height, float spacing, float contentY,
                                            float viewportHeight, float threshold) {
    return height * threshold <= viewportHeight - ((height + spacing) * static_cast<float>(index) - contentY);
}

void EquipmentWorkshopWindow::SetFilter(Units::WearableSlot slot, bool isOn) {
    if (!isOn) {
        return;
    }
    currentFilter = slot;
    DespawnSlots();
    SpawnSlots();
    SortRecipes();
    CheckSlotsVisibility();
}

void EquipmentWorkshopWindow::CheckSlotsVisibility() {}

void EquipmentWorkshopWindow::SpawnEquipmentSlots() {}

void EquipmentWorkshopWindow::DespawnEquipmentSlots() { recipeSlots.clear(); }

void EquipmentWorkshopWindow::UpdateEquipmentSlot(Entity, BaseWorkshopRecipeSlot&) {}

}  // namespace Cobbleton::Buildings
