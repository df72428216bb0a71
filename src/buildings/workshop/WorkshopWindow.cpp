/*
 * Fills a workshop window with slots for the player's tools or equipment and keeps their price,
 * state and place up to date. Spawning finds a recipe, takes a slot from a pool, prepares it and
 * draws it; SortRecipes then orders the slots and gives each its index for routing. `spawned`
 * holds shared pointers to the slots, while recipeSlots and sortBuffer hold bare ones, so after a
 * despawn sortBuffer must be refilled or cleared before the next sort. Buying only leaves a
 * WorkshopBuyRequest on the workshop entity; WorkshopBuyRequestSystem does the paying.
 */
#include "buildings/workshop/WorkshopWindow.h"

#include <algorithm>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "fx/VFX.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/ui/Text.h"
#include "stages/CurrentStageProvider.h"
#include "ui/routing/Matchers.h"
#include "combat/components/CombatComponents.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "items/components/WearableComponent.h"
#include "items/equipment/EquipmentAspect.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/tools/ToolAspect.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "ui/common/PriceView.h"
#include "ui/screens/ResizableWindowView.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/interaction/PerformComponent.h"

namespace Cobbleton::Buildings {

using Kestrel::Ecs::Entity;

// Walks the workshop's levels upward and returns a copy of the first recipe for `id`; `required`
// gets the index of the level that lists it. With shouldRequireRecipeLevel, recipes without a
// price for the next level are passed over. Say level 0 prices an item up to 3 and level 1 up to
// 5. For levelIndex 2 the next level is 4: the flag gives the second recipe and required 1, and
// without it the first recipe and 0 come back, which the slot shows as a limit.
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
    // `required` is 0 here, just as for a recipe found in the first level, so callers have to test
    // the recipe with IsValid.
    return {};
}

// Scrolls the list to the slot before the base highlight starts, so that the highlight does not
// begin on a slot outside the view.
Kestrel::Task<void> WorkshopSlotRouter::Highlight(Kestrel::CancellationToken token) {
    if (Center) {
        Center(index);
    }
    return BaseRouter::Highlight(std::move(token));
}

void WorkshopCenterer::DeclareFields(Kestrel::Engine::FieldList<WorkshopCenterer>& fields) {
    fields.Add("window", &WorkshopCenterer::window).Add("layoutGroup", &WorkshopCenterer::layoutGroup);
}

// Scrolls the content so that slot `index` starts at the top edge of the list. With slots 100 high
// and a spacing of 10, index 3 gives (100 + 10) * 3 = 330. This counts on the slots being equally
// high and on `index` being the place given by the last sort.
void WorkshopCenterer::CenterAt(int index) {
    BaseWorkshopWindow* target = window.Get();
    if (target == nullptr) {
        return;
    }
    const Kestrel::Engine::VerticalLayoutGroup* layout = layoutGroup.Get();
    const float spacing = layout != nullptr ? layout->Spacing() : 0;
    target->SetContentPositionY((target->SlotHeight() + spacing) * static_cast<float>(index));
}

Ui::RouterData BaseWorkshopRecipeSlot::WorkshopRoute() {
    return Ui::RouterData::Builder(std::string(Ui::RouterConstants::Home))
        .Add<Ui::NameMatcher>("CARRIAGE_WORKSHOP")  // the workshop carriage's id
        .Add<Ui::NameMatcher>(Ui::RouterConstants::Upgrade)
        .Build();
}

// Runs more than once on a slot: at spawn and, for equipment, on each refresh. buyListened is not
// cleared by ResetSlot, so a reused slot does not gain a second listener and one click stays one
// call. The listener reads `data` at the time of the click and so needs no renewal.
void BaseWorkshopRecipeSlot::SetData(Data value) {
    data = std::move(value);
    // A pooled copy keeps no listener its file wired: the buy button is listened to here, once.
    if (Kestrel::Engine::Button* buy = button.Get(); buy != nullptr && !buyListened) {
        buy->OnClick().AddListener([this] { Buy(); });
        buyListened = true;
    }
}

void BaseWorkshopRecipeSlot::ShowDescription(const Kestrel::Engine::LocalizedString& message,
                                             Kestrel::Engine::Color color,
                                             std::vector<Kestrel::Engine::LocalizedArgument> arguments) {
    if (Kestrel::Engine::GameObject* block = upgradeDescription.Get()) {
        block->SetActive(true);
    }
    if (description.localizeEvent.Get() != nullptr) {
        // The arguments go into a copy, so the slot's own message field is left as it was for the
        // next use.
        Kestrel::Engine::LocalizedString text = message;
        text.SetArguments(std::move(arguments));
        description.SetStringReference(std::move(text));
    }
    if (Kestrel::Engine::Text* text = descriptionText.Get()) {
        text->SetColor(color);
    }
}

// Redraws the whole slot from `visual` and from the recipe in `data`, so SetData and PrepareSlot
// must have run first. The slot may still show another item or an earlier state, which is why
// blocks are switched off as well as on.
void BaseWorkshopRecipeSlot::SetVisualData(const VisualData& visual) {
    // The earlier price views go back first; otherwise each refresh would add another row of them
    // to `views`.
    ReturnPriceViews();
    levelNumber = visual.Level;
    if (Kestrel::Engine::Image* image = icon.Get()) {
        image->SetSprite(visual.Icon);
    }
    if (level.localizeEvent.Get() != nullptr) {
        level.SetArguments({visual.Level});
    }
    if (Kestrel::Engine::LocalizeStringEvent* name = itemName.Get()) {
        name->SetStringReference(visual.Name);
    }
    if (Kestrel::Engine::Button* hint = descriptionButton.Get()) {
        hint->GetGameObject().SetActive(false);
    }
    // The order of the tests matters. Max level comes first because equipment at its top level
    // carries an empty recipe. The workshop's level comes next, so an upgrade that has a price can
    // still be locked: required index 2 against workshop index 1 gives WorkshopLevel. Only then
    // does the price decide: an item at level 3 with a price under 4 is Upgrade, and without one
    // it is LimitLevel.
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
    Kestrel::Engine::Button* buy = button.Get();
    if (buy != nullptr) {
        buy->GetGameObject().SetActive(canBuy);
    }
    Kestrel::Engine::Image* back = background.Get();
    if (!canBuy) {
        if (back != nullptr) {
            back->SetColor(state == RecipeState::MaxLevel ? maxLevelBackgroundColor : disabledBackgroundColor);
        }
        if (state == RecipeState::MaxLevel) {
            ShowDescription(maxLevelMessage, maxLevelColor, {});
        } else if (state == RecipeState::LimitLevel) {
            ShowDescription(limitLevelMessage, limitLevelColor, {});
        } else {
            // Without a stage provider the player counts as away from home, and then the hint
            // button is offered too. The required level is shown counted from 1, so index 2 reads
            // as 3.
            const bool atHome = currentStage && currentStage->IsHome();
            ShowDescription(atHome ? workshopLevelMessage : workshopLevelMessageWithIcon, limitLevelColor,
                            {data.RequiredWorkshopLevelIndex + 1});
            Kestrel::Engine::Button* hint = descriptionButton.Get();
            if (!atHome && hint != nullptr) {
                hint->GetGameObject().SetActive(true);
                // This branch runs again on each refresh. Without dropping the old listener, one
                // click would start as many routes as there had been refreshes.
                hint->OnClick().RemoveAllListeners();
                hint->OnClick().AddListener([this] { ShowWorkshopHint(); });
            }
        }
        return;
    }
    bool affordable = true;
    for (const Items::CountedEntityItem& item : *data.Recipe.PriceOf(visual.Level + 1)) {
        // Worked out apart from `affordable`, whose && would skip the check for the items after
        // the first shortage. With 12 wood for a price of 10 and 2 stone for a price of 5, wood is
        // marked as covered, stone is not, and the button is disabled. An empty price list leaves
        // it enabled.
        const bool enough = HasEnoughItems(item.item, item.count);
        affordable = affordable && enough;
        if (pricePool) {
            Items::ItemTemplate itemTemplate;
            item.TryGet(itemTemplate);
            views.push_back(pricePool->Spawn(priceViewsRoot.Get(), Ui::PriceView::Data{itemTemplate.icon, item.count,
                                                                                       item.Id(), enough, {}, nullptr}));
        }
    }
    if (back != nullptr) {
        back->SetColor(affordable ? enabledBackgroundColor : disabledBackgroundColor);
    }
    if (Kestrel::Engine::Image* icon = buttonIcon.Get()) {
        icon->SetColor(affordable ? enabledButtonColor : disabledButtonColor);
    }
    if (buy != nullptr) {
        buy->SetEnabled(affordable);
    }
    if (Kestrel::Engine::GameObject* vfx = buttonVfx.Get()) {
        vfx->SetActive(affordable);
    }
}

// Gives the views back through the pool now set on the slot, so it has to run before that pool is
// dropped.
void BaseWorkshopRecipeSlot::ReturnPriceViews() {
    if (pricePool) {
        for (const auto& view : views) {
            pricePool->Despawn(view);
        }
    }
    views.clear();
}

void BaseWorkshopRecipeSlot::SetRouterData(int index) {
    WorkshopSlotRouter* router = upgradeRouter.Get();
    if (router == nullptr) {
        return;
    }
    router->SetId(data.Recipe.itemId);
    router->SetData(data.Center, index);
}

// Brings the slot back to a blank state before it is parked. The price views are returned first
// because that needs pricePool, which is released right after.
void BaseWorkshopRecipeSlot::ResetSlot() {
    ReturnPriceViews();
    // A parked slot lies under its pool's group, which the price view pool holds: keeping that pool
    // here would keep the group, and so the slot, alive for ever. The next spawn hands it back.
    pricePool.reset();
    // This also destroys the two callbacks that capture the window, so a parked slot keeps no
    // pointer to it.
    data = Data{};
    state = RecipeState::None;
    levelNumber = 0;
    if (Fx::VFX* vfx = upgradeVfx.Get()) {
        vfx->Cancel();
    }
}

// Spends nothing itself: WorkshopBuyRequestSystem checks level and balance again when it takes the
// request. The request holds its own copy of the recipe, so it stays whole if the slot is
// despawned in the meantime.
void BaseWorkshopRecipeSlot::Buy() {
    if (world == nullptr || world->IsDisposed() || !world->IsAlive(data.WorkshopEntity)) {
        return;
    }
    world->GetStash<WorkshopBuyRequest>().Set(data.WorkshopEntity,
                                              WorkshopBuyRequest{data.Recipe, data.ItemEntity, data.Player});
}

void BaseWorkshopRecipeSlot::HighlightUpgrade() {
    if (Fx::VFX* vfx = upgradeVfx.Get()) {
        vfx->GetGameObject().SetActive(true);
        vfx->DisposeWhenFinished(Kestrel::CancellationToken()).Forget();
    }
}

void BaseWorkshopRecipeSlot::ShowWorkshopHint() {
    if (routerManager) {
        routerManager->RouteTo(WorkshopRoute(), Kestrel::CancellationToken()).Forget();
    }
}

// A disposed world, a dead player entity or a player without storage counts as unable to pay,
// which leaves the buy button disabled.
bool BaseWorkshopRecipeSlot::HasEnoughItems(Entity item, int count) const {
    if (world == nullptr || world->IsDisposed() || !world->IsAlive(data.Player)) {
        return false;
    }
    const auto* storage = world->GetStash<Items::ItemStorage>().TryGet(data.Player);
    return storage != nullptr && storage->HasItem(Items::CountedEntityItem(item, count));
}

// After the purchase request, the item's new mark is given up too. That happens at the press and
// does not depend on whether the purchase goes through.
void EquipmentWorkshopRecipeSlot::Buy() {
    BaseWorkshopRecipeSlot::Buy();
    if (world != nullptr && !world->IsDisposed() && world->IsAlive(data.ItemEntity)) {
        world->GetStash<Items::RemoveIsNewEquipmentInWorkshopRequest>().Set(data.ItemEntity, {});
    }
}

// Orders by the numeric value of the state, then by level with the highest first; null slots go
// last. Two slots in the same state at levels 5 and 3 give -1, so the level 5 one stands first. A
// full tie gives 0, and the stable sort then keeps the former order, so equal slots do not swap
// places on a refresh.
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

// Adds one key between state and level: worn equipment goes first. A worn item at level 2 stands
// before an unworn one at level 7 in the same state, but after one whose state sorts earlier. A
// slot that is not an equipment slot counts as not worn.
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
    // A window opened again without being disposed keeps no slot of its last opening.
    DespawnSlots();
    // Has to be set before SpawnSlots: the spawning code reads the workshop and the player from
    // it, and makes no slots when it is missing.
    data = std::make_shared<const Data>(windowData);
    SpawnSlots();
    SortRecipes();
}

void BaseWorkshopWindow::InjectWorldInternal(Kestrel::Ecs::World& ecsWorld) {
    world = &ecsWorld;
    InitStashes(ecsWorld);
}

// Clears sortBuffer as well, because the despawn code empties recipeSlots but not this list, which
// would go on pointing at parked slots.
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
    // The first slot's height stands for all of them when CenterAt works out a position. With no
    // slots the height from the last filled list is kept.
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
    // Places are given from the top down, so setting slot i does not move the ones already placed
    // above it. The router's index is renewed in the same pass, since CenterAt turns it into a
    // scroll position and an old one would lead to the wrong slot.
    for (std::size_t i = 0; i < sortBuffer.size(); ++i) {
        sortBuffer[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
        sortBuffer[i]->SetRouterData(static_cast<int>(i));
    }
    // Raised in a second pass, once the slots have their final places, so a listener does not see
    // a half-sorted list.
    for (const BaseWorkshopRecipeSlot* slot : sortBuffer) {
        slotShown.Raise(*slot);
    }
}

// Needs `data` to be set. Both callbacks capture this window, so the slot data must not be called
// into after the window is gone; despawning a slot clears them.
BaseWorkshopRecipeSlot::Data BaseWorkshopWindow::SlotDataFor(Entity item, WorkshopRecipe recipe, int required) {
    return BaseWorkshopRecipeSlot::Data{data->Workshop,
                                        item,
                                        data->Player,
                                        std::move(recipe),
                                        required,
                                        [this](int index) {
                                            if (WorkshopCenterer* target = centerer.Get()) {
                                                target->CenterAt(index);
                                            }
                                        },
                                        [this] { OnShowMeTap(); }};
}

// Has to run between the pool's Spawn and the first UpdateSlot. Drawing needs the world to compare
// the price with the player's storage and the price pool to show it, and ResetSlot let go of that
// pool when the slot was last parked.
void BaseWorkshopWindow::PrepareSlot(BaseWorkshopRecipeSlot& slot) {
    slot.SetWorld(world);
    slot.SetPriceViewPool(pricePool);
    slot.SetRouting(routerManager, currentStage);
}

void BaseWorkshopWindow::UpdateRecipeSlots() {
    for (const auto& [item, slot] : recipeSlots) {
        UpdateSlot(item, *slot);
    }
}

// Gives null for an item without a slot, such as equipment that the current filter leaves out;
// refreshing or highlighting such an item then does nothing.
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

// The three ways out on the player's side differ only in the trigger they report. None of them
// clears isWindowOpened on the workshop; WorkshopTrackSystem does that when the player leaves or a
// fight begins.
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

namespace {

// A template because FieldList is typed by the concrete slot class. For equipment, &Self::Buy
// names that class's own Buy, which also gives up the item's new mark, and not the base one.
template <class Self>
void DeclareSlotFields(Kestrel::Engine::FieldList<Self>& fields) {
    fields.Add("rectTransform", &Self::rectTransform)
        .Add("icon", &Self::icon)
        .Add("level", &Self::level)
        .Add("itemName", &Self::itemName)
        .Add("description", &Self::description)
        .Add("upgradeVfx", &Self::upgradeVfx)
        .Add("maxLevelMessage", &Self::maxLevelMessage)
        .Add("limitLevelMessage", &Self::limitLevelMessage)
        .Add("workshopLevelMessage", &Self::workshopLevelMessage)
        .Add("workshopLevelMessageWithIcon", &Self::workshopLevelMessageWithIcon)
        .Add("descriptionText", &Self::descriptionText)
        .Add("descriptionButton", &Self::descriptionButton)
        .Add("upgradeRouter", &Self::upgradeRouter)
        .Add("background", &Self::background)
        .Add("button", &Self::button)
        .Add("buttonIcon", &Self::buttonIcon)
        .Add("buttonVfx", &Self::buttonVfx)
        .Add("maxLevelColor", &Self::maxLevelColor)
        .Add("limitLevelColor", &Self::limitLevelColor)
        .Add("enabledButtonColor", &Self::enabledButtonColor)
        .Add("disabledButtonColor", &Self::disabledButtonColor)
        .Add("enabledBackgroundColor", &Self::enabledBackgroundColor)
        .Add("disabledBackgroundColor", &Self::disabledBackgroundColor)
        .Add("maxLevelBackgroundColor", &Self::maxLevelBackgroundColor)
        .Add("upgradeDescription", &Self::upgradeDescription)
        .Add("priceViewsRoot", &Self::priceViewsRoot)
        .Method("Buy", &Self::Buy);
}

}  // namespace

void ToolWorkshopRecipeSlot::DeclareFields(Kestrel::Engine::FieldList<ToolWorkshopRecipeSlot>& fields) {
    DeclareSlotFields(fields);
    fields.Add("info", &ToolWorkshopRecipeSlot::info);
}

void ToolWorkshopRecipeSlot::SetNextLevelInfo(const Kestrel::Engine::LocalizedString& text) {
    if (Kestrel::Engine::LocalizeStringEvent* target = info.Get()) {
        target->SetStringReference(text);
    }
}

void EquipmentWorkshopRecipeSlot::DeclareFields(Kestrel::Engine::FieldList<EquipmentWorkshopRecipeSlot>& fields) {
    DeclareSlotFields(fields);
    fields.Add("equippedTag", &EquipmentWorkshopRecipeSlot::equippedTag)
        .Add("isNewTag", &EquipmentWorkshopRecipeSlot::isNewTag)
        .Add("stats", &EquipmentWorkshopRecipeSlot::stats)
        .Add("currentAttackStat", &EquipmentWorkshopRecipeSlot::currentAttackStat)
        .Add("nextAttackStat", &EquipmentWorkshopRecipeSlot::nextAttackStat);
}

namespace {

void SetShown(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool isShown) {
    if (Kestrel::Engine::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

}  // namespace

void EquipmentWorkshopRecipeSlot::SetEquippedState(bool isEquipped) {
    IsEquipped = isEquipped;
    SetShown(equippedTag, isEquipped);
}

void EquipmentWorkshopRecipeSlot::SetNewState(bool isNew) {
    IsNew = isNew;
    SetShown(isNewTag, isNew);
}

// At the top level there is no next level to compare with, so the stats block is hidden.
// UpdateEquipmentSlot skips SetUpgradeStatDiff in the same case.
void EquipmentWorkshopRecipeSlot::SetIsMaxLevel(bool isMaxLevel) { SetShown(stats, !isMaxLevel); }

void EquipmentWorkshopRecipeSlot::SetUpgradeStatDiff(const Items::EquipmentTemplate::Level& current,
                                                     const Items::EquipmentTemplate::Level& next) {
    if (Kestrel::Engine::Text* text = currentAttackStat.Get()) {
        text->SetText(std::to_string(EquipmentWorkshopWindow::GetEquipmentAttack(current)));
    }
    if (Kestrel::Engine::Text* text = nextAttackStat.Get()) {
        text->SetText(std::to_string(EquipmentWorkshopWindow::GetEquipmentAttack(next)));
    }
}

void ToolWorkshopRecipeSlot::Pool::Reinitialize(const std::shared_ptr<ToolWorkshopRecipeSlot>& item,
                                                Kestrel::Engine::Transform* parent, BaseWorkshopRecipeSlot::Data data) {
    item->GetTransform().SetParent(parent, false);
    item->SetData(std::move(data));
}

// Resets the slot before the base class takes it back, so the price views and the window's
// callbacks are already released when it is parked.
void ToolWorkshopRecipeSlot::Pool::OnDespawned(const std::shared_ptr<ToolWorkshopRecipeSlot>& item) {
    item->ResetSlot();
    ObjectMemoryPool::OnDespawned(item);
}

void EquipmentWorkshopRecipeSlot::Pool::Reinitialize(const std::shared_ptr<EquipmentWorkshopRecipeSlot>& item,
                                                     Kestrel::Engine::Transform* parent,
                                                     BaseWorkshopRecipeSlot::Data data) {
    item->GetTransform().SetParent(parent, false);
    item->SetData(std::move(data));
}

void EquipmentWorkshopRecipeSlot::Pool::OnDespawned(const std::shared_ptr<EquipmentWorkshopRecipeSlot>& item) {
    item->ResetSlot();
    // While a slot is in use this flag only goes from false to true. If it were kept, the next
    // item in the slot would count as seen without having been on screen, and would lose its new
    // mark.
    item->IsShown = false;
    ObjectMemoryPool::OnDespawned(item);
}

namespace {

Kestrel::Engine::Transform* ContentOf(const Kestrel::Engine::Ref<Kestrel::Engine::RectTransform>& content) {
    Kestrel::Engine::RectTransform* rect = content.Get();
    return rect != nullptr ? &rect->GetTransform() : nullptr;
}

}  // namespace

// Makes slots for the player's available tools. If the pool, world, data or one of the two
// components is missing, the window stays empty instead of failing.
void ToolWorkshopWindow::SpawnToolSlots() {
    if (!pool || world == nullptr || world->IsDisposed() || !data) {
        return;
    }
    const auto* workshop = world->GetStash<WorkshopComponent>().TryGet(data->Workshop);
    const auto* perform = world->GetStash<Units::PerformComponent>().TryGet(data->Player);
    if (workshop == nullptr || perform == nullptr) {
        return;
    }
    for (const auto& [type, tool] : perform->availableTools) {
        const Items::ToolAspect aspect(*world, tool);
        if (!aspect.IsValid()) {
            continue;
        }
        int required = 0;
        WorkshopRecipe recipe =
            FindUpgradeRecipe(aspect.Id(), aspect.LevelIndex(), *workshop, data->ShouldRequireRecipeLevel, required);
        // A tool the workshop has no recipe for gets no slot, whatever its level. Equipment
        // differs: TryCreateData lets a top-level item through without a recipe.
        if (!recipe.IsValid()) {
            continue;
        }
        auto slot = pool->Spawn(ContentOf(content), SlotDataFor(tool, std::move(recipe), required));
        PrepareSlot(*slot);
        // This list keeps the slot alive, while recipeSlots holds only the bare pointer, so the
        // two are filled and cleared together.
        spawned.push_back(slot);
        recipeSlots.emplace_back(tool, slot.get());
        UpdateSlot(tool, *slot);
    }
}

void ToolWorkshopWindow::DespawnToolSlots() {
    for (const auto& slot : spawned) {
        if (pool) {
            pool->Despawn(slot);
        }
    }
    spawned.clear();
    recipeSlots.clear();
}

void ToolWorkshopWindow::UpdateToolSlot(Entity item, BaseWorkshopRecipeSlot& slot) {
    if (world == nullptr || world->IsDisposed()) {
        return;
    }
    const Items::ToolAspect aspect(*world, item);
    if (!aspect.IsValid()) {
        return;
    }
    slot.SetVisualData({aspect.IsMaxLevel(), aspect.Level().icon, aspect.LevelIndex() + 1, aspect.Template().name, 0});
    // A tool at index 0 is drawn as level 1 and described with the text of index 1, the level
    // being sold. The max-level test guarantees that this index exists. The cast holds because
    // SpawnToolSlots fills this window's recipeSlots with tool slots only.
    if (!aspect.IsMaxLevel()) {
        static_cast<ToolWorkshopRecipeSlot&>(slot).SetNextLevelInfo(aspect.GetLevel(aspect.LevelIndex() + 1).info);
    }
}

// Looks for a ranged modification in the whole list first, so one wins over a melee modification
// even when it stands later. With a bonus of 5, damage of 10 and buckshot of 4 the result is (5 +
// 10) * 4 = 60; without buckshot it is 15, and a melee weapon with the same numbers gives 15 too.
// A level with neither kind gives 0, whatever its bonus.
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

// True when at least `threshold` of the slot's height lies above the view's lower edge. With
// height 100, spacing 10, a view of 300 and threshold 0.5, 50 must fit. Index 2 starts at 220 and
// has 80 left, so it is visible; index 3 starts at 330 and is not, until contentY reaches 80 and
// leaves exactly 50. The upper edge is not tested, so slots scrolled past it count as well.
bool EquipmentWorkshopWindow::IsSlotVisible(int index, float height, float spacing, float contentY,
                                            float viewportHeight, float threshold) {
    return height * threshold <= viewportHeight - ((height + spacing) * static_cast<float>(index) - contentY);
}

void EquipmentWorkshopWindow::InitializeEquipmentWindow(const Data& windowData) {
    // Set before InitializeWindow, which spawns slots for this filter; the toggles are brought in
    // line with it afterwards.
    currentFilter = Units::WearableSlot::Weapon;
    InitializeWindow(windowData);
    // Nothing listens yet: these only set the looks.
    Unsubscribe();
    if (Kestrel::Engine::ToggleGroup* group = toggleGroup.Get()) {
        group->SetAllTogglesOff(true);
    }
    if (Kestrel::Engine::Toggle* toggle = weaponToggle.Get()) {
        toggle->SetIsOn(true);
    }
    auto listen = [this](const Kestrel::Engine::Ref<Kestrel::Engine::Toggle>& toggle, Units::WearableSlot slot,
                         Kestrel::EventSubscription& subscription) {
        if (Kestrel::Engine::Toggle* control = toggle.Get()) {
            subscription = control->OnValueChanged().AddListener([this, slot](bool isOn) { SetFilter(slot, isOn); });
        }
    };
    listen(weaponToggle, Units::WearableSlot::Weapon, weaponChanged);
    listen(armorToggle, Units::WearableSlot::Armor, armorChanged);
    listen(helmetToggle, Units::WearableSlot::Helmet, helmetChanged);
    // The slots in view at opening count as seen without any scrolling. This has to follow the
    // sort, since visibility is worked out from each slot's place in the list.
    CheckSlotsVisibility();
    if (Kestrel::Engine::ScrollRect* scroll = scrollRect.Get()) {
        scrolled = scroll->OnValueChanged().AddListener([this](Kestrel::Engine::Vector2) { CheckSlotsVisibility(); });
    }
    subscribed = true;
}

// The listeners stay until the base close has finished, and are removed before the toggles are
// reset. Members are used after the await, so the window has to outlive this task.
Kestrel::Task<void> EquipmentWorkshopWindow::CloseEquipmentWindow(Kestrel::CancellationToken token) {
    auto close = BaseWorkshopWindow::OnClose(std::move(token));
    co_await close;
    Unsubscribe();
    if (Kestrel::Engine::ToggleGroup* group = toggleGroup.Get()) {
        group->SetAllTogglesOff(true);
    }
}

// The flag makes a repeated call do nothing and keeps subscriptions that were never filled in from
// being passed to RemoveListener.
void EquipmentWorkshopWindow::Unsubscribe() {
    if (!subscribed) {
        return;
    }
    subscribed = false;
    auto drop = [](const Kestrel::Engine::Ref<Kestrel::Engine::Toggle>& toggle, Kestrel::EventSubscription subscription) {
        if (Kestrel::Engine::Toggle* control = toggle.Get()) {
            control->OnValueChanged().RemoveListener(subscription);
        }
    };
    drop(weaponToggle, weaponChanged);
    drop(armorToggle, armorChanged);
    drop(helmetToggle, helmetChanged);
    if (Kestrel::Engine::ScrollRect* scroll = scrollRect.Get()) {
        scroll->OnValueChanged().RemoveListener(scrolled);
    }
}

// A change of tab can report the old toggle going off as well as the new one going on; ignoring
// the first means the list is rebuilt once. Despawning also gives up the new marks of the items
// already seen under the old filter.
void EquipmentWorkshopWindow::SetFilter(Units::WearableSlot slot, bool isOn) {
    if (!isOn) {
        return;
    }
    currentFilter = slot;
    DespawnSlots();
    SpawnSlots();
    SortRecipes();
    if (Kestrel::Engine::ScrollRect* scroll = scrollRect.Get()) {
        scroll->SetVerticalNormalizedPosition(1);
    } else {
        SetContentPositionY(0);
    }
    // The new slots start as not shown, so the first ones are checked here, after the sort and the
    // jump to the top have settled their places.
    CheckSlotsVisibility();
}

// Marks slots as shown once they have come into view and does not take the mark back when they
// scroll out. DespawnEquipmentSlots relies on that to tell which new items the player has had on
// screen.
void EquipmentWorkshopWindow::CheckSlotsVisibility() {
    const Kestrel::Engine::RectTransform* rect = content.Get();
    const float contentY = rect != nullptr ? rect->AnchoredPosition().y : 0;
    const Kestrel::Engine::RectTransform* view = viewport.Get();
    const float viewportHeight = view != nullptr ? view->Size().y : 0;
    const Kestrel::Engine::VerticalLayoutGroup* layout = layoutGroup.Get();
    const float spacing = layout != nullptr ? layout->Spacing() : 0;
    for (const auto& slot : spawned) {
        if (slot->IsShown) {
            continue;
        }
        const Kestrel::Engine::RectTransform* slotRect = slot->rectTransform.Get();
        const float height = slotRect != nullptr ? slotRect->SizeDelta().y : 0;
        if (IsSlotVisible(slot->GetTransform().GetSiblingIndex(), height, spacing, contentY, viewportHeight,
                          visibilityThreshold)) {
            slot->IsShown = true;
        }
    }
}

// Builds slot data for one piece of equipment; `out` is written only on success. An item at its
// top level succeeds with an empty recipe, so it still gets a slot, while one that can be raised
// needs a recipe from this workshop. `world` and `data` must be set, as they are used here
// untested.
bool EquipmentWorkshopWindow::TryCreateData(Entity item, BaseWorkshopRecipeSlot::Data& out) {
    const Items::EquipmentAspect aspect(*world, item);
    if (!aspect.IsValid()) {
        return false;
    }
    WorkshopRecipe recipe;
    int required = 0;
    if (!aspect.IsMaxLevel()) {
        const auto* workshop = world->GetStash<WorkshopComponent>().TryGet(data->Workshop);
        if (workshop == nullptr) {
            return false;
        }
        recipe = FindUpgradeRecipe(aspect.Id(), aspect.LevelIndex(), *workshop, data->ShouldRequireRecipeLevel,
                                   required);
        if (!recipe.IsValid()) {
            return false;
        }
    }
    out = SlotDataFor(item, std::move(recipe), required);
    return true;
}

void EquipmentWorkshopWindow::SpawnEquipmentSlots() {
    if (!pool || world == nullptr || world->IsDisposed() || !data) {
        return;
    }
    const auto* equipment = world->GetStash<Units::UnitEquipmentComponent>().TryGet(data->Player);
    if (equipment == nullptr) {
        return;
    }
    for (const Entity item : equipment->equipmentStorage) {
        const auto* wearable = world->GetStash<Items::WearableComponent>().TryGet(item);
        // Items that are not wearable, or belong under another tab, get no slot, so each tab
        // change needs a fresh spawn.
        if (wearable == nullptr || wearable->slot != currentFilter) {
            continue;
        }
        BaseWorkshopRecipeSlot::Data slotData;
        if (!TryCreateData(item, slotData)) {
            continue;
        }
        auto slot = pool->Spawn(ContentOf(content), std::move(slotData));
        PrepareSlot(*slot);
        spawned.push_back(slot);
        recipeSlots.emplace_back(item, slot.get());
        UpdateSlot(item, *slot);
    }
}

void EquipmentWorkshopWindow::DespawnEquipmentSlots() {
    for (const auto& slot : spawned) {
        // Read before Despawn, because ResetSlot blanks the slot's data.
        const Entity item = slot->SlotData().ItemEntity;
        // A new item gives up its mark only if its slot came into view; one left below the fold
        // stays new for the next opening. A worn item gives it up in any case, because SetNewState
        // is passed false for it and its IsNew alone would not tell.
        if (((slot->IsNew && slot->IsShown) || slot->IsEquipped) && world != nullptr && !world->IsDisposed() &&
            world->IsAlive(item)) {
            world->GetStash<Items::RemoveIsNewEquipmentInWorkshopRequest>().Set(item, {});
        }
        if (pool) {
            pool->Despawn(slot);
        }
    }
    spawned.clear();
    recipeSlots.clear();
}

// Unlike the tool version, this looks the recipe up again on each refresh, since a new item level
// can lead to a recipe from another workshop level, or to none at the top.
void EquipmentWorkshopWindow::UpdateEquipmentSlot(Entity item, BaseWorkshopRecipeSlot& slot) {
    if (world == nullptr || world->IsDisposed()) {
        return;
    }
    const Items::EquipmentAspect aspect(*world, item);
    if (!aspect.IsValid()) {
        return;
    }
    bool worn = false;
    if (const auto* equipment = world->GetStash<Units::UnitEquipmentComponent>().TryGet(data->Player)) {
        for (const auto& [wearableSlot, entity] : equipment->equipment) {
            worn = worn || entity == item;
        }
    }
    // A workshop without the carriage component counts as being at its first level, so recipes
    // first listed at a higher level show as locked.
    int workshopLevelIndex = 0;
    if (const auto* carriage = world->GetStash<Home::BaseCarriageComponent>().TryGet(data->Workshop)) {
        workshopLevelIndex = carriage->currentLevelIndex;
    }
    // SetVisualData reads the recipe and the required level from the slot, so the fresh data has
    // to go in first. If none can be made, the slot keeps what it had.
    BaseWorkshopRecipeSlot::Data fresh;
    if (TryCreateData(item, fresh)) {
        slot.SetData(std::move(fresh));
    }
    slot.SetVisualData({aspect.IsMaxLevel(), aspect.Icon(), aspect.LevelIndex() + 1, aspect.Name(), workshopLevelIndex});
    auto& equipmentSlot = static_cast<EquipmentWorkshopRecipeSlot&>(slot);
    equipmentSlot.SetEquippedState(worn);
    equipmentSlot.SetNewState(aspect.IsNewInWorkshop() && !worn);
    equipmentSlot.SetIsMaxLevel(aspect.IsMaxLevel());
    if (!aspect.IsMaxLevel()) {
        const auto& levels = aspect.Template().levels;
        // At index 0 this compares levels[0] with levels[1]; the max-level test above keeps index
        // + 1 inside the list.
        const auto index = static_cast<std::size_t>(aspect.LevelIndex());
        equipmentSlot.SetUpgradeStatDiff(levels[index], levels[index + 1]);
    }
}

namespace {

// Binds one pool for the slots and one for their price views. The references are tested first, so
// that an empty one stops the installation with the installer's name in the message and not at the
// dereference further down.
template <class TPool, class TSlot>
void BindPools(Kestrel::Di::Container& container, const Kestrel::Engine::Ref<TSlot>& slot,
               const Kestrel::Engine::Ref<Ui::PriceView>& priceView, const char* installer) {
    if (!slot || !priceView) {
        throw Kestrel::InvalidOperationException(std::string(installer) + ": no slot or price view template");
    }
    using Kestrel::Engine::EngineObjectModel;
    container.BindMemoryPool<TPool>()
        .WithInitialSize(3)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(slot->GetGameObject()))
        .UnderTransformGroup("RecipeViewPrefabs")
        .AsTransient();
    container.BindMemoryPool<Ui::PriceView::Pool>()
        .WithInitialSize(5)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(priceView->GetGameObject()))
        .UnderTransformGroup("RecipeViewPrefabs")
        .AsTransient();
}

}  // namespace

void ToolWorkshopWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<ToolWorkshopWindowInstaller>& fields) {
    fields.Add("toolRecipeSlot", &ToolWorkshopWindowInstaller::toolRecipeSlot)
        .Add("priceView", &ToolWorkshopWindowInstaller::priceView);
}

void ToolWorkshopWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    BindPools<ToolWorkshopRecipeSlot::Pool>(container, toolRecipeSlot, priceView, "ToolWorkshopWindowInstaller");
}

void EquipmentWorkshopWindowInstaller::DeclareFields(
    Kestrel::Engine::FieldList<EquipmentWorkshopWindowInstaller>& fields) {
    fields.Add("equipmentRecipeSlot", &EquipmentWorkshopWindowInstaller::equipmentRecipeSlot)
        .Add("priceView", &EquipmentWorkshopWindowInstaller::priceView);
}

void EquipmentWorkshopWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    BindPools<EquipmentWorkshopRecipeSlot::Pool>(container, equipmentRecipeSlot, priceView,
                                                 "EquipmentWorkshopWindowInstaller");
}

void ToolWorkshopWindow::DeclareFields(Kestrel::Engine::FieldList<ToolWorkshopWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("content", &ToolWorkshopWindow::content)
        .Add("resizableWindowView", &ToolWorkshopWindow::resizableWindowView)
        .Add("centerer", &ToolWorkshopWindow::centerer)
        .Method("CloseOnButtonClick", &ToolWorkshopWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &ToolWorkshopWindow::CloseOnTapOutside);
}

void EquipmentWorkshopWindow::DeclareFields(Kestrel::Engine::FieldList<EquipmentWorkshopWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("content", &EquipmentWorkshopWindow::content)
        .Add("resizableWindowView", &EquipmentWorkshopWindow::resizableWindowView)
        .Add("centerer", &EquipmentWorkshopWindow::centerer)
        .Add("toggleGroup", &EquipmentWorkshopWindow::toggleGroup)
        .Add("weaponToggle", &EquipmentWorkshopWindow::weaponToggle)
        .Add("armorToggle", &EquipmentWorkshopWindow::armorToggle)
        .Add("helmetToggle", &EquipmentWorkshopWindow::helmetToggle)
        .Add("scrollRect", &EquipmentWorkshopWindow::scrollRect)
        .Add("viewport", &EquipmentWorkshopWindow::viewport)
        .Add("layoutGroup", &EquipmentWorkshopWindow::layoutGroup)
        .Add("visibilityThreshold", &EquipmentWorkshopWindow::visibilityThreshold)
        .Method("CloseOnButtonClick", &EquipmentWorkshopWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &EquipmentWorkshopWindow::CloseOnTapOutside);
}

// The registry is given these strings, not the C++ type names, so renaming a class does not change
// its key unless the string is edited too.
void RegisterWorkshopWindowComponents() {
    Kestrel::Engine::RegisterComponent<ToolWorkshopWindow>("ToolWorkshopWindow");
    Kestrel::Engine::RegisterComponent<EquipmentWorkshopWindow>("EquipmentWorkshopWindow");
    Kestrel::Engine::RegisterComponent<ToolWorkshopRecipeSlot>("ToolWorkshopRecipeSlot");
    Kestrel::Engine::RegisterComponent<EquipmentWorkshopRecipeSlot>("EquipmentWorkshopRecipeSlot");
    Kestrel::Engine::RegisterComponent<ToolWorkshopWindowInstaller>("ToolWorkshopWindowInstaller");
    Kestrel::Engine::RegisterComponent<EquipmentWorkshopWindowInstaller>("EquipmentWorkshopWindowInstaller");
    Kestrel::Engine::RegisterComponent<WorkshopWindowComponentProvider>("WorkshopWindowComponentProvider");
    Kestrel::Engine::RegisterComponent<WorkshopSlotRouter>("WorkshopSlotRouter");
    Kestrel::Engine::RegisterComponent<WorkshopCenterer>("WorkshopCenterer");
}

}  // namespace Cobbleton::Buildings
