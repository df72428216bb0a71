/*
 * Runs the reception window: one pooled slot per inhabitant, showing its level, its stats and
 * whether it can be upgraded. InitializeWindow spawns the slots, UpdateSlot fills each from the
 * world, SortSlots orders them and CheckSlotsVisibility notes which have been seen; ReleaseSlots
 * undoes all of it on close, on dispose and before another opening. Slots do not upgrade anything
 * themselves, they only put request components on the inhabitant. ReceptionWindowSystem closes the
 * loop by refreshing open windows after an upgrade, with the new order optionally held back by a
 * timer.
 */
#include "home/ui/ReceptionWindow.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "fx/VFX.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/inhabitants/InhabitantHomeComponents.h"
#include "home/reception/ReceptionComponents.h"
#include "home/ui/CarriageWindowModules.h"
#include "home/ui/ReceptionFactoryViews.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "ui/WindowFlags.h"
#include "ui/WindowManager.h"
#include "ui/WindowTrigger.h"
#include "ui/screens/ResizableWindowView.h"
#include "world/ICobbleWorld.h"
#include "world/timers/TimerAspect.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

namespace {

const char* StateName(InhabitantSlot::SlotState state) {
    switch (state) {
        case InhabitantSlot::SlotState::Upgrade:
            return "Upgrade";
        case InhabitantSlot::SlotState::LimitLevel:
            return "LimitLevel";
        case InhabitantSlot::SlotState::MaxLevel:
            return "MaxLevel";
    }
    return "None";
}

}  // namespace

// ---- InhabitantSlot ----

void InhabitantSlot::Pool::Reinitialize(const std::shared_ptr<InhabitantSlot>& item, Kestrel::Engine::Transform* parent,
                                        Data data) {
    item->OnSpawned(parent, std::move(data));
}

void InhabitantSlot::Pool::OnDespawned(const std::shared_ptr<InhabitantSlot>& item) {
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

void InhabitantSlot::DeclareFields(Kestrel::Engine::FieldList<InhabitantSlot>& fields) {
    fields.Add("icon", &InhabitantSlot::icon)
        .Add("level", &InhabitantSlot::level)
        .Add("itemName", &InhabitantSlot::itemName)
        .Add("limitLevelMessage", &InhabitantSlot::limitLevelMessage)
        .Add("maxLevel", &InhabitantSlot::maxLevel)
        .Add("limitLevel", &InhabitantSlot::limitLevel)
        .Add("buttonColor", &InhabitantSlot::buttonColor)
        .Add("backgroundColor", &InhabitantSlot::backgroundColor)
        .Add("maxLevelBackgroundColor", &InhabitantSlot::maxLevelBackgroundColor)
        .Add("background", &InhabitantSlot::background)
        .Add("button", &InhabitantSlot::button)
        .Add("buttonIcon", &InhabitantSlot::buttonIcon)
        .Add("priceViewsRoot", &InhabitantSlot::priceViewsRoot)
        .Add("buttonVfx", &InhabitantSlot::buttonVfx)
        .Add("upgradeVfx", &InhabitantSlot::upgradeVfx)
        .Add("iconBackgroundColors", &InhabitantSlot::iconBackgroundColors)
        .Add("roleIcons", &InhabitantSlot::roleIcons)
        .Add("iconBackground", &InhabitantSlot::iconBackground)
        .Add("roleIcon", &InhabitantSlot::roleIcon)
        .Add("statArrow", &InhabitantSlot::statArrow)
        .Add("currentStat", &InhabitantSlot::currentStat)
        .Add("nextStat", &InhabitantSlot::nextStat)
        .Add("statColors", &InhabitantSlot::statColors)
        .Add("workingTag", &InhabitantSlot::workingTag)
        .Add("isNewTag", &InhabitantSlot::isNewTag)
        .Add("rectTransform", &InhabitantSlot::rectTransform)
        .Method("Buy", &InhabitantSlot::Buy);
}

void InhabitantSlot::Construct(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Ui::PriceView::Pool> pool) {
    cobbleWorld = std::move(world);
    priceViewPool = std::move(pool);
}

void InhabitantSlot::OnSpawned(Kestrel::Engine::Transform* parent, Data value) {
    GetTransform().SetParent(parent, false);
    // The store is taken anew each time: the world of a reloaded stage is another one.
    Kestrel::Ecs::World* ecs = cobbleWorld ? &cobbleWorld->Get() : nullptr;
    // Null without a live world; SetVisualData then finds no storage and counts each priced item
    // as missing.
    itemStorageStash = ecs != nullptr && !ecs->IsDisposed() ? &ecs->GetStash<Items::ItemStorage>() : nullptr;
    data = std::move(value);
}

// SetDefaults also sends the price views back. Clearing IsShown makes the slot's next user prove
// its visibility afresh, and clearing data drops the old inhabitant and player.
void InhabitantSlot::OnDespawned() {
    SetDefaults();
    if (Fx::VFX* vfx = upgradeVfx.Get()) {
        vfx->Cancel();
    }
    IsShown = false;
    data = {};
}

Kestrel::Ecs::World* InhabitantSlot::LiveWorld() const {
    Kestrel::Ecs::World* ecs = cobbleWorld ? &cobbleWorld->Get() : nullptr;
    return ecs != nullptr && !ecs->IsDisposed() ? ecs : nullptr;
}

void InhabitantSlot::ReturnPriceViews() {
    // The pool is held weakly. If it is gone the views are just let go; clearing the list in both
    // cases keeps a second call from despawning the same view twice.
    if (const auto pool = priceViewPool.lock()) {
        for (const auto& view : views) {
            pool->Despawn(view);
        }
    }
    views.clear();
}

// The common starting point for the three states: each case in SetVisualData switches only what
// differs from it. A slot that showed the maximum level gets its button, arrow and next stat back
// here, and a refreshed slot returns its old price views before new ones are added.
void InhabitantSlot::SetDefaults() {
    if (Kestrel::Engine::Transform* prices = priceViewsRoot.Get()) {
        prices->GetGameObject().SetActive(true);
    }
    SetShown(button.Get(), true);
    SetShown(statArrow, true);
    SetShown(nextStat.Get(), true);
    SetShown(maxLevel, false);
    SetShown(limitLevel, false);
    ReturnPriceViews();
}

// Decides the state in a fixed order: maximum level first, then a reception level still missing,
// otherwise an upgrade that may or may not be affordable. The fields Level, State and Role set
// along the way are what InhabitantSlotComparer reads, so the window has to sort again after a
// change.
void InhabitantSlot::SetVisualData(const VisualData& visual) {
    SetDefaults();
    if (Kestrel::Engine::Image* image = icon.Get()) {
        image->SetSprite(visual.Icon);
    }
    if (level.localizeEvent.Get() != nullptr) {
        level.SetArguments({visual.Level});
    }
    if (Kestrel::Engine::LocalizeStringEvent* name = itemName.Get()) {
        name->SetStringReference(visual.Name);
    }
    Level = visual.Level;

    const auto colour = iconBackgroundColors.find(visual.Role);
    if (colour != iconBackgroundColors.end()) {
        if (Kestrel::Engine::Image* image = iconBackground.Get()) {
            image->SetColor(colour->second);
        }
        if (Kestrel::Engine::Image* image = roleIcon.Get()) {
            image->SetColor(colour->second);
        }
    }
    const auto sprite = roleIcons.find(visual.Role);
    if (sprite != roleIcons.end()) {
        if (Kestrel::Engine::Image* image = roleIcon.Get()) {
            image->SetSprite(sprite->second);
        }
    }

    if (Kestrel::Engine::Text* text = currentStat.Get()) {
        text->SetColor(statColors.GetColor(visual.IsMaxLevel));
        text->SetText(std::to_string(visual.CurrentStat));
    }

    Kestrel::Engine::Image* back = background.Get();
    Kestrel::Engine::Transform* prices = priceViewsRoot.Get();
    if (visual.IsMaxLevel) {
        State = static_cast<int>(SlotState::MaxLevel);
        if (back != nullptr) {
            back->SetColor(maxLevelBackgroundColor);
        }
        SetShown(prices, false);
        SetShown(button.Get(), false);
        SetShown(maxLevel, true);
        SetShown(statArrow, false);
        SetShown(nextStat.Get(), false);
    } else if (visual.ReceptionLevelRequired > 0) {
        // ReceptionLevelRequired is a one-based level for display, and UpdateSlot sends -1 when
        // the reception is high enough. The next stat stays visible here, unlike at the maximum
        // level, so the player sees what the upgrade would bring.
        State = static_cast<int>(SlotState::LimitLevel);
        if (back != nullptr) {
            back->SetColor(backgroundColor.disabledColor);
        }
        SetShown(prices, false);
        SetShown(button.Get(), false);
        SetShown(limitLevel, true);
        if (limitLevelMessage.localizeEvent.Get() != nullptr) {
            limitLevelMessage.SetArguments({visual.ReceptionLevelRequired});
        }
        if (Kestrel::Engine::Text* text = nextStat.Get()) {
            text->SetText(std::to_string(visual.NextStat));
        }
    } else {
        State = static_cast<int>(SlotState::Upgrade);
        // Starts true and can only turn false, so a missing or empty price leaves the upgrade
        // available.
        bool all = true;
        const Items::ItemStorage* storage = nullptr;
        // The stash belongs to the world, so the world is checked before the cached pointer is
        // used. If a check fails, storage stays null and no item counts as owned.
        if (itemStorageStash != nullptr && LiveWorld() != nullptr && data.Player.IsAlive()) {
            storage = itemStorageStash->TryGet(data.Player);
        }
        if (visual.Price) {
            for (const Items::CountedEntityItem& item : *visual.Price) {
                // With a price of two items of which the player has only the first, the first view
                // gets has = true, the second false, and all ends false. Ownership is worked out
                // even without a pool, so the button's state does not depend on the views.
                const bool has = storage != nullptr && storage->HasItem(item);
                all = all && has;
                if (const auto pool = priceViewPool.lock()) {
                    const Items::ItemTemplate* itemTemplate = item.Template();
                    views.push_back(pool->Spawn(
                        prices, Ui::PriceView::Data{itemTemplate != nullptr ? itemTemplate->icon : nullptr, item.count,
                                                    item.Id(), has, {}, nullptr}));
                }
            }
        }
        if (back != nullptr) {
            back->SetColor(backgroundColor.GetColor(all));
        }
        if (Kestrel::Engine::Image* image = buttonIcon.Get()) {
            image->SetColor(buttonColor.GetColor(all));
        }
        if (Kestrel::Engine::Button* buy = button.Get()) {
            buy->SetInteractable(all);
        }
        SetShown(buttonVfx, all);
        if (Kestrel::Engine::Text* text = nextStat.Get()) {
            text->SetText(std::to_string(visual.NextStat));
        }
    }
    Role = static_cast<int>(visual.Role);
}

// IsNew is kept besides the tag because ReleaseSlots reads it to decide whether the new mark
// should be cleared.
void InhabitantSlot::SetNewState(bool isNew) {
    IsNew = isNew;
    SetShown(isNewTag, isNew);
}

void InhabitantSlot::SetWorkingState(bool isWorking) {
    IsWorking = isWorking;
    SetShown(workingTag, isWorking);
}

// Puts a request on the inhabitant and leaves the tag itself alone; the tag follows when a later
// UpdateSlot reads the inhabitant's state again.
void InhabitantSlot::RemoveIsNewTag() {
    Kestrel::Ecs::World* ecs = LiveWorld();
    if (ecs == nullptr || !ecs->IsAlive(data.Inhabitant)) {
        return;
    }
    ecs->GetStash<RemoveIsNewInhabitantRequest>().Set(data.Inhabitant, {});
}

void InhabitantSlot::HighlightUpgrade() {
    // A default token is passed, so what stops the effect early is the Cancel in OnDespawned,
    // before the slot goes to another inhabitant.
    if (Fx::VFX* vfx = upgradeVfx.Get()) {
        vfx->GetGameObject().SetActive(true);
        vfx->DisposeWhenFinished(Kestrel::CancellationToken()).Forget();
    }
}

// Only asks for the upgrade. Price, level and view are not changed here: the slot is redrawn when
// ReceptionWindowSystem sees InhabitantHomeUpgradeFrame. Buying also asks to clear the new mark,
// without waiting for the window to close.
void InhabitantSlot::Buy() {
    Kestrel::Ecs::World* ecs = LiveWorld();
    if (ecs == nullptr || !ecs->IsAlive(data.Inhabitant)) {
        return;
    }
    ecs->GetStash<InhabitantHomeUpgradeRequest>().Set(data.Inhabitant, {});
    RemoveIsNewTag();
    const auto* inhabitant = ecs->GetStash<InhabitantHomeComponent>().TryGet(data.Inhabitant);
    Kestrel::Engine::Debug::Log(
        fmt::format("UI: Улучшить жителя {}", inhabitant != nullptr ? inhabitant->uniqueId : std::string("?")));
}

// Compares role, then state, both ascending by their integer values, then working before idle,
// then the higher level first; null goes last. For equal role and state, a working inhabitant at
// level 2 comes before an idle one at level 5. Two nulls are equal, which keeps the ordering
// consistent for std::sort.
int InhabitantSlotComparer::Compare(const InhabitantSlot* x, const InhabitantSlot* y) const {
    if (x == nullptr || y == nullptr) {
        return x == y ? 0 : (x == nullptr ? 1 : -1);
    }
    if (x->Role != y->Role) {
        return x->Role < y->Role ? -1 : 1;
    }
    if (x->State != y->State) {
        return x->State < y->State ? -1 : 1;
    }
    if (x->IsWorking != y->IsWorking) {
        return x->IsWorking ? -1 : 1;
    }
    if (x->Level != y->Level) {
        return x->Level > y->Level ? -1 : 1;
    }
    return 0;
}

// ---- ReceptionWindow ----

void ReceptionWindow::DeclareFields(Kestrel::Engine::FieldList<ReceptionWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("content", &ReceptionWindow::content)
        .Add("resizableWindowView", &ReceptionWindow::resizableWindowView)
        .Add("level", &ReceptionWindow::level)
        .Add("scrollRect", &ReceptionWindow::scrollRect)
        .Add("viewport", &ReceptionWindow::viewport)
        .Add("layoutGroup", &ReceptionWindow::layoutGroup)
        .Add("visibilityThreshold", &ReceptionWindow::visibilityThreshold)
        .Method("CloseOnButtonClick", &ReceptionWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &ReceptionWindow::CloseOnTapOutside);
}

void ReceptionWindow::Construct(std::shared_ptr<InhabitantSlot::Pool> slotPool,
                                std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    pool = std::move(slotPool);
    analyticEventsSender = std::move(sender);
}

void ReceptionWindow::SetWorld(Kestrel::Ecs::World& value) { world = &value; }

bool ReceptionWindow::WorldLives() const { return world != nullptr && !world->IsDisposed(); }

void ReceptionWindow::InitializeWindow(const Data& value) {
    // A window opened again without a close in between shows no slot of the last opening twice.
    ReleaseSlots();
    // Stored before the slots are filled, because UpdateSlot takes the reception's level from it.
    data = std::make_shared<const Data>(value);
    // Without a live reception the window stays empty: no slots, no analytics event and no scroll
    // listener. ReleaseSlots copes with that, as its lists are empty and subscribed is false.
    if (!WorldLives() || !world->IsAlive(value.ReceptionEntity)) {
        Kestrel::Engine::Debug::LogWarning("ReceptionWindow: нет приёмной для окна");
        return;
    }
    if (const auto* carriage = world->GetStash<BaseCarriageComponent>().TryGet(value.ReceptionEntity)) {
        if (level.localizeEvent.Get() != nullptr) {
            level.SetArguments({carriage->currentLevelIndex + 1});
        }
    }
    Kestrel::Engine::Transform* parent = content.Get() != nullptr ? &content->GetTransform() : nullptr;
    if (const auto* reception = world->GetStash<ReceptionComponent>().TryGet(value.ReceptionEntity); reception && pool) {
        for (const Entity inhabitant : reception->inhabitants) {
            if (!world->IsAlive(inhabitant) || !world->GetStash<InhabitantHomeComponent>().Has(inhabitant)) {
                continue;
            }
            std::shared_ptr<InhabitantSlot> slot = pool->Spawn(parent, InhabitantSlot::Data{inhabitant, value.Player});
            inhabitantSlots.emplace_back(inhabitant, slot);
            UpdateSlot(inhabitant, *slot);
        }
    }
    if (Ui::ResizableWindowView* view = resizableWindowView.Get()) {
        view->SetSlotCount(static_cast<int>(inhabitantSlots.size()));
    }
    // Holds plain pointers to the slots owned by inhabitantSlots, so the two have to be filled and
    // emptied together.
    sortBuffer.clear();
    for (const auto& [inhabitant, slot] : inhabitantSlots) {
        sortBuffer.push_back(slot.get());
    }
    // Must come before CheckSlotsVisibility, which derives a slot's position from the sibling
    // index set here.
    SortSlots();
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, Kestrel::Ui::WindowTrigger::OpenButton);
    }
    CheckSlotsVisibility();
    if (Kestrel::Engine::ScrollRect* scroll = scrollRect.Get()) {
        // The listener captures this, so ReleaseSlots has to remove it before the window goes.
        scrolled = scroll->OnValueChanged().AddListener([this](Kestrel::Engine::Vector2) { CheckSlotsVisibility(); });
        subscribed = true;
    }
}

// Gathers the inhabitant's template and state into VisualData, hands it to the slot, then reports
// the result. It does not reorder the slots, so callers follow it with SortSlots where the order
// matters. An inhabitant that died since the opening leaves its slot as it was.
void ReceptionWindow::UpdateSlot(Entity inhabitant, InhabitantSlot& slot) {
    if (!WorldLives() || !world->IsAlive(inhabitant) || !world->GetStash<InhabitantHomeComponent>().Has(inhabitant)) {
        return;
    }
    const InhabitantHomeAspect& aspect = world->GetAspectFactory<InhabitantHomeAspect>().Get(inhabitant);
    const auto& levels = aspect.Levels();
    const int index = aspect.LevelIndexIndex();
    // An index outside the template's levels would read past the vector below, so the slot is left
    // as it is and a warning is logged.
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        Kestrel::Engine::Debug::LogWarning(
            fmt::format("ReceptionWindow: житель {} на уровне {} вне шаблона", aspect.Inhabitant().uniqueId, index));
        return;
    }
    InhabitantSlot::VisualData visual;
    visual.IsMaxLevel = aspect.IsMaxLevel();
    visual.Icon = aspect.Icon();
    visual.Name = aspect.Name();
    int receptionLevel = 0;
    if (data) {
        if (const auto* carriage = world->GetStash<BaseCarriageComponent>().TryGet(data->ReceptionEntity)) {
            receptionLevel = carriage->currentLevelIndex;
        }
    }
    if (!visual.IsMaxLevel) {
        // Reading index + 1 relies on IsMaxLevel being true at the last level; there NextStat and
        // Price keep their defaults.
        const InhabitantHomeTemplate::Level& next = levels[static_cast<std::size_t>(index) + 1];
        visual.NextStat = next.productivity;
        visual.Price = next.price;
        const int required = next.receptionLevelIndexRequired;
        // Both inputs are zero-based indexes, the result is a level for display. If index 2 is
        // required, a reception at index 1 gives 3 and the slot shows the limit; at index 2 it
        // gives -1 and the slot offers the upgrade.
        visual.ReceptionLevelRequired = receptionLevel < required ? required + 1 : -1;
    }
    visual.CurrentStat = levels[static_cast<std::size_t>(index)].productivity;
    visual.Role = aspect.Role();
    visual.Level = index + 1;
    slot.SetVisualData(visual);
    const bool isNew = aspect.IsNew();
    slot.SetNewState(isNew);
    // The new tag wins over the working tag. Because the comparer reads the value stored here, a
    // new inhabitant also sorts as not working until the mark is gone.
    slot.SetWorkingState(aspect.IsWorking() && !isNew);

    // Price text for the log and the event, such as "5 wood, 2 stone". With no price the event
    // gets an empty string, while the log prints a word for none.
    std::string price;
    if (visual.Price) {
        for (const Items::CountedEntityItem& item : *visual.Price) {
            price += fmt::format("{}{} {}", price.empty() ? "" : ", ", item.count, item.Id());
        }
    }
    Kestrel::Engine::Debug::Log(fmt::format("UI: Житель {}: {}, уровень {}, цена {}", aspect.Template().id,
                                            StateName(slot.CurrentState()), visual.Level,
                                            price.empty() ? std::string("нет") : price));
    // Raised on each successful update, not just at opening, so listeners can hear of the same
    // slot more than once.
    ReceptionSlotsShown().Raise(aspect.Template().id, StateName(slot.CurrentState()), visual.Level, price);
}

Kestrel::Event<const std::string&, std::string_view, int, const std::string&>& ReceptionSlotsShown() {
    // One event for the whole program, built at the first call; all windows raise it and listeners
    // need no window to subscribe.
    static Kestrel::Event<const std::string&, std::string_view, int, const std::string&> shown;
    return shown;
}

void ReceptionWindow::SortSlots() {
    // Slots that compare equal may change places between calls, as std::sort is not stable.
    std::sort(sortBuffer.begin(), sortBuffer.end(),
              [this](const InhabitantSlot* x, const InhabitantSlot* y) { return comparer.Compare(x, y) < 0; });
    std::string order;
    for (std::size_t i = 0; i < sortBuffer.size(); ++i) {
        // The sibling index is what moves a slot on screen and what CheckSlotsVisibility reads;
        // inhabitantSlots keeps its spawn order.
        sortBuffer[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
        const Entity inhabitant = sortBuffer[i]->SlotData().Inhabitant;
        const InhabitantHomeComponent* component =
            WorldLives() && world->IsAlive(inhabitant) ? world->GetStash<InhabitantHomeComponent>().TryGet(inhabitant)
                                                       : nullptr;
        const auto* inhabitantTemplate = component != nullptr && world->IsAlive(component->templateEntity)
                                             ? world->GetStash<InhabitantHomeTemplate>().TryGet(component->templateEntity)
                                             : nullptr;
        order += fmt::format("{}{}", i == 0 ? "" : ", ", inhabitantTemplate != nullptr ? inhabitantTemplate->id : "?");
    }
    Kestrel::Engine::Debug::Log(fmt::format("UI: Приёмная: порядок {}", order.empty() ? "пусто" : order));
}

void ReceptionWindow::UpdateSlots() {
    for (const auto& [inhabitant, slot] : inhabitantSlots) {
        UpdateSlot(inhabitant, *slot);
    }
}

// Null for an inhabitant without a slot in this window, which lets HighlightRecipeUpgrade be
// called for any upgraded inhabitant.
InhabitantSlot* ReceptionWindow::SlotOf(Entity inhabitant) const {
    for (const auto& [entity, slot] : inhabitantSlots) {
        if (entity == inhabitant) {
            return slot.get();
        }
    }
    return nullptr;
}

void ReceptionWindow::HighlightRecipeUpgrade(Entity inhabitant) {
    if (InhabitantSlot* slot = SlotOf(inhabitant)) {
        slot->HighlightUpgrade();
    }
}

// Slots stack from the top, so index times height plus spacing, less the scroll offset, gives a
// slot's top edge. With height 100, spacing 10, index 3, offset 0 and a viewport of 400, the top
// is 330 and 70 remain visible; a visibilityThreshold of 0.5 needs 50, so the slot counts as seen.
// In a viewport of 360 only 30 remain, until scrolling by 20 makes it 50. The sum presumes slots
// of one height.
void ReceptionWindow::CheckSlotsVisibility() {
    const Kestrel::Engine::RectTransform* rect = content.Get();
    const float contentY = rect != nullptr ? rect->AnchoredPosition().y : 0;
    const Kestrel::Engine::RectTransform* view = viewport.Get();
    const float viewportHeight = view != nullptr ? view->Size().y : 0;
    const Kestrel::Engine::VerticalLayoutGroup* layout = layoutGroup.Get();
    const float spacing = layout != nullptr ? layout->Spacing() : 0;
    for (const auto& [inhabitant, slot] : inhabitantSlots) {
        // Being seen is remembered until the slot is despawned, so scrolling away does not undo
        // it.
        if (slot->IsShown) {
            continue;
        }
        const Kestrel::Engine::RectTransform* slotRect = slot->Rect();
        const float height = slotRect != nullptr ? slotRect->SizeDelta().y : 0;
        // Seen once the threshold's share of its height lies above the viewport's lower edge.
        const float top = (height + spacing) * static_cast<float>(slot->GetTransform().GetSiblingIndex()) - contentY;
        if (viewportHeight - top >= height * visibilityThreshold) {
            slot->MarkSlotShown();
        }
    }
}

void ReceptionWindow::CloseOnButtonClick() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::CloseButton);
    }
    Kestrel::Engine::Debug::Log("UI: Закрыть приёмную (CloseButton)");
    Close();
}

void ReceptionWindow::CloseOnTapOutside() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::TapOutOfWindow);
    }
    Kestrel::Engine::Debug::Log("UI: Закрыть приёмную (TapOutOfWindow)");
    Close();
}

Kestrel::Task<void> ReceptionWindow::CloseWindowAsync(Kestrel::CancellationToken token) {
    auto close = BaseDataWindow::OnClose(std::move(token));
    // The slots stay until the base close has completed, so the window does not empty while it is
    // still closing.
    co_await close;
    ReleaseSlots();
}

void ReceptionWindow::DisposeWindow() {
    ReleaseSlots();
    BaseDataWindow::Dispose();
}

void ReceptionWindow::ReleaseSlots() {
    sortBuffer.clear();
    // Moved out first: a return to the pool never reaches a list that is being emptied.
    auto slots = std::move(inhabitantSlots);
    inhabitantSlots.clear();
    for (const auto& [inhabitant, slot] : slots) {
        // Only a slot the player has seen loses its new mark. This must precede Despawn, which
        // clears IsShown and the inhabitant the request is put on.
        if (slot->IsNew && slot->IsShown) {
            slot->RemoveIsNewTag();
        }
        if (pool) {
            pool->Despawn(slot);
        }
    }
    // The flag keeps a release without a matching subscription, such as the one at the start of a
    // first InitializeWindow, from removing a listener that was not added.
    if (subscribed) {
        subscribed = false;
        if (Kestrel::Engine::ScrollRect* scroll = scrollRect.Get()) {
            scroll->OnValueChanged().RemoveListener(scrolled);
        }
    }
}

// ---- ReceptionWindowInstaller ----

void ReceptionWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<ReceptionWindowInstaller>& fields) {
    fields.Add("inhabitantSlot", &ReceptionWindowInstaller::inhabitantSlot)
        .Add("priceView", &ReceptionWindowInstaller::priceView);
}

void ReceptionWindowInstaller::InstallBindings(Kestrel::Di::Container& c) {
    using Kestrel::Engine::EngineObjectModel;
    // Fails at installation when a template is missing, since both are dereferenced right below.
    if (!inhabitantSlot || !priceView) {
        throw Kestrel::InvalidOperationException("ReceptionWindowInstaller: no slot or price view template");
    }
    c.BindMemoryPool<InhabitantSlot::Pool>()
        .WithInitialSize(3)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(inhabitantSlot->GetGameObject()))
        .UnderTransformGroup("ReceptionWindowPools");
    c.BindMemoryPool<Ui::PriceView::Pool>()
        .WithInitialSize(5)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(priceView->GetGameObject()))
        .UnderTransformGroup("ReceptionWindowPools");
}

// ---- ReceptionModule ----

void ReceptionModule::DeclareFields(Kestrel::Engine::FieldList<ReceptionModule>& fields) {
    fields.Include<BaseCarriageWindowModule>().Method("OpenReceptionWindow", &ReceptionModule::OpenReceptionWindow);
}

void ReceptionModule::UpdateViewInternal() {
    if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
        FillLevelDescriptionRows(*panel, data.CurrentLevel);
    }
}

void ReceptionModule::OpenReceptionWindow() {
    if (!windowManager) {
        Kestrel::Engine::Debug::LogWarning("ReceptionModule: нет менеджера окон, приёмная не открыта");
        return;
    }
    auto windowData = std::make_shared<const ReceptionWindowData>(data.CarriageEntity, data.Player);
    windowManager->OpenModalSubwindow<ReceptionWindow>(std::move(windowData), 0).Forget();
    Kestrel::Engine::Debug::Log("UI: Открыть приёмную");
}

// ---- ReceptionWindowSystem ----

void ReceptionWindowSystem::OnAwake() {
    Kestrel::Ecs::World& ecs = *World();
    openWindows = &ecs.Filter().With<ReceptionWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
    upgraded = &ecs.Filter().With<InhabitantHomeUpgradeFrame>().Build();
    finishedTimers = &ecs.Filter().With<ReceptionWindowComponent>().With<Ecs::Timers::TimerFinishedFlag>().Build();
    // Catches windows closed while a delayed sort is pending, so the timer does not outlive the
    // opening it was meant for.
    closedWithTimer = &ecs.Filter()
                           .With<ReceptionWindowComponent>()
                           .With<Ecs::Timers::Timer>()
                           .With<Kestrel::Ui::WindowClosedFlag>()
                           .Build();
}

void ReceptionWindowSystem::OnUpdate(float) {
    if (upgraded->IsEmpty() && finishedTimers->IsEmpty() && closedWithTimer->IsEmpty()) {
        return;
    }
    Kestrel::Ecs::World& ecs = *World();
    auto& windows = ecs.GetStash<ReceptionWindowComponent>();
    auto& timers = ecs.GetAspectFactory<Ecs::Timers::TimerAspect>();
    for (const Entity inhabitant : *upgraded) {
        for (const Entity entity : *openWindows) {
            const ReceptionWindowComponent& component = windows.Get(entity);
            ReceptionWindow* window = component.Window.Get();
            if (window == nullptr) {
                continue;
            }
            window->HighlightRecipeUpgrade(inhabitant);
            // All slots are refreshed, not just the upgraded one: whether a price is covered
            // depends on the player's storage, which the slots share.
            window->UpdateSlots();
            // With a delay the upgraded slot keeps its place for now and the sort waits for the
            // timer; without one the order changes at once.
            if (component.upgradeResortDelay > 0) {
                auto timer = timers.Get(entity);
                if (timer.HasTimer()) {
                    timer.Restart(0, 0);
                } else {
                    timer.StartTimer(component.upgradeResortDelay);
                }
            } else {
                window->SortSlots();
            }
        }
    }
    // The delayed sort. The timer is removed even if the window is gone, otherwise the entity
    // would match this filter again on the next update.
    for (const Entity entity : *finishedTimers) {
        if (ReceptionWindow* window = windows.Get(entity).Window.Get()) {
            window->SortSlots();
        }
        timers.Get(entity).Remove();
    }
    for (const Entity entity : *closedWithTimer) {
        timers.Get(entity).Remove();
    }
}

void RegisterReceptionWindowComponents() {
    Kestrel::Engine::RegisterComponent<InhabitantSlot>("InhabitantSlot");
    Kestrel::Engine::RegisterComponent<ReceptionWindow>("ReceptionWindow");
    Kestrel::Engine::RegisterComponent<ReceptionWindowInstaller>("ReceptionWindowInstaller");
    Kestrel::Engine::RegisterComponent<ReceptionWindowComponentProvider>("ReceptionWindowComponentProvider");
    // The module factory hands the module its data and world through Construct.
    Kestrel::Engine::RegisterComponent<ReceptionModule>("ReceptionModule");
}

}  // namespace Cobbleton::Home
