/*
 * Draws one equipment item or one stat bonus and turns clicks and drops into commands.
 * EquipmentItemView gets its content through Configure and goes back to an empty slot through
 * Clear; whether it holds an equip command decides if it is a drag source or a drop target. A drag
 * runs OnBeginDrag, OnDrag, OnPointerUp, and EndDrag is the one place that takes its image down.
 * The free functions above the views write wear and take-off requests onto a unit and announce
 * them on one shared event.
 */
#include "ui/screens/playermenu/EquipmentViews.h"

#include <cmath>

#include <fmt/format.h>

#include "app/commands/ICommand.h"
#include "items/equipment/EquipmentAspect.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/localization/LocalizedFormat.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "ui/common/NumberFormatters.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::PointerEventData;

const char* EquipActionName(EquipActionType action, const char* argument) {
    switch (action) {
        case EquipActionType::Equip:
            return "Equip";
        case EquipActionType::Unequip:
            return "Unequip";
    }
    // Reached by a number cast to the enum from outside its range: 2 gives "action: 2 is not an
    // equip action" with the default argument.
    throw Kestrel::ArgumentOutOfRangeException(fmt::format("{}: {} is not an equip action", argument,
                                                           static_cast<int>(action)));
}

namespace {

// An item that is no valid equipment is still reported, with an empty id, so listeners must accept
// an empty string.
void Report(bool equip, Kestrel::Ecs::World& world, Kestrel::Ecs::Entity equipment) {
    const Items::EquipmentAspect aspect(world, equipment);
    EquipRequestsSet().Raise(equip, aspect.IsValid() ? aspect.Id() : std::string());
}

}  // namespace

// Created on the first call and shared by all worlds. The event carries no unit or world, so a
// listener can't tell from it who made the request.
Kestrel::Event<bool, const std::string&>& EquipRequestsSet() {
    static Kestrel::Event<bool, const std::string&> requests;
    return requests;
}

// The request is stored before the event is raised, so a listener already finds it on the unit. A
// unit holds one at a time: of two set in a row the later stays, yet both are announced.
void SetEquipRequest(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment, Units::RequestType type) {
    Kestrel::Ecs::World* world = unit.World();
    if (world == nullptr || !world->IsAlive(unit)) {
        return;
    }
    world->GetStash<Units::EquipRequest>().Set(unit, {equipment, type, false});
    Report(true, *world, equipment);
}

// Kept in a different stash from EquipRequest, so setting one kind neither replaces nor cancels
// the other.
void SetRemoveEquipRequest(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment, Units::RequestType type) {
    Kestrel::Ecs::World* world = unit.World();
    if (world == nullptr || !world->IsAlive(unit)) {
        return;
    }
    world->GetStash<Units::RemoveEquipRequest>().Set(unit, {equipment, type});
    Report(false, *world, equipment);
}

// --- EquipmentItemView ---

void EquipmentItemView::DeclareFields(Kestrel::Engine::FieldList<EquipmentItemView>& fields) {
    // Only what is set up in advance is listed. The canvas, the commands and the drag state stay
    // out, because Configure and the drag handlers fill them at run time.
    fields.Add("icon", &EquipmentItemView::icon)
        .Add("slotIcon", &EquipmentItemView::slotIcon)
        .Add("slotType", &EquipmentItemView::slotType)
        .Add("notification", &EquipmentItemView::notification)
        .Add("levelCaption", &EquipmentItemView::levelCaption)
        .Add("button", &EquipmentItemView::button);
}

void EquipmentItemView::Awake() {
    WireButton();
}

// Called from Awake and again from Configure, so a view configured before it awakes still reacts
// to clicks. The flag keeps it to one listener, since a second would run the command twice per
// press; it is set only once a button was found, so a later call can try again.
void EquipmentItemView::WireButton() {
    if (buttonWired) {
        return;
    }
    if (auto* control = button.Get()) {
        control->OnClick().AddListener([this] { Click(); });
        buttonWired = true;
    }
}

void EquipmentItemView::ShowLevel(bool shown) {
    if (auto* caption = levelCaption.Get()) {
        caption->GetGameObject().SetActive(shown);
    }
}

// A null equip command makes the view a fixed slot that takes drops, a non-null one makes it
// draggable. The level is used only when showLevel is true.
void EquipmentItemView::Configure(std::shared_ptr<Kestrel::Engine::Sprite> sprite, Units::WearableSlot type,
                                  bool isNew, bool showLevel, int level, Kestrel::Engine::Canvas* dragCanvas,
                                  std::shared_ptr<App::ICommand> click, std::shared_ptr<App::ICommand> equip) {
    WireButton();
    if (auto* image = icon.Get()) {
        image->SetSprite(std::move(sprite));
        image->SetEnabled(true);
    }
    slotType = type;
    canvas = dragCanvas;
    clickCommand = std::move(click);
    equipCommand = std::move(equip);
    isDraggableSlot = equipCommand != nullptr;
    if (auto* empty = slotIcon.Get()) {
        empty->SetEnabled(false);
    }
    if (auto* mark = notification.Get()) {
        mark->GetGameObject().SetActive(isNew);
    }
    ShowLevel(showLevel);
    if (auto* caption = levelCaption.Get(); caption != nullptr && showLevel) {
        // The new argument has to be in place before RefreshString, or the caption would be
        // rebuilt from the previous level.
        caption->StringReference().SetArguments({Kestrel::Engine::LocalizedArgument(NumberNotation::ToNotation(level))});
        caption->RefreshString();
    }
    isEmpty = false;
}

// Ends the drag first, then drops the commands it could have run. slotType is left alone on
// purpose of matching: an emptied worn slot still accepts items of its kind in OnPointerUp.
// Repeated calls do no harm.
void EquipmentItemView::Clear() {
    EndDrag();
    if (auto* empty = slotIcon.Get()) {
        empty->SetEnabled(true);
    }
    if (auto* image = icon.Get()) {
        image->SetEnabled(false);
    }
    if (auto* mark = notification.Get()) {
        mark->GetGameObject().SetActive(false);
    }
    ShowLevel(false);
    clickCommand.reset();
    equipCommand.reset();
    isDraggableSlot = false;
    isEmpty = true;
}

void EquipmentItemView::Click() {
    // The local copy keeps the command alive while it runs, even if Execute leads to Clear or
    // Configure and this view lets go of it.
    if (auto command = clickCommand) {
        command->Execute();
    }
    if (auto* mark = notification.Get()) {
        mark->GetGameObject().SetActive(false);
    }
}

void EquipmentItemView::SetActive(bool isActive) {
    GetGameObject().SetActive(isActive);
}

// Marks the view as free, which is what PlayerEquipmentPanel::GetEmptySlot looks for.
void EquipmentItemView::OnSpawned() {
    isEmpty = true;
    ShowLevel(false);
}

void EquipmentItemView::OnDespawned() {
    Clear();
}

// A second begin during a drag is ignored; it would overwrite draggedImage, and the first image
// could no longer be found and destroyed.
void EquipmentItemView::OnBeginDrag(PointerEventData&) {
    if (!isDraggableSlot || isDragging) {
        return;
    }
    isDragging = true;
    GameObject& dragged = GameObject::Create(GetGameObject().Name() + "_Dragged");
    auto& draggedRect = dragged.AddComponent<Kestrel::Engine::RectTransform>();
    auto& image = dragged.AddComponent<Kestrel::Engine::Image>();
    image.SetSprite(icon ? icon->GetSprite() : nullptr);
    // The image under the pointer must not hide the drop target from the drop's raycast.
    image.SetRaycastTarget(false);
    if (auto* target = canvas.Get()) {
        dragged.GetTransform().SetParent(&target->GetTransform(), false);
    }
    // With both anchors at (0, 0) the anchored position counts from the parent's corner, so OnDrag
    // can assign the pointer position unchanged: a pointer at (300, 200) puts the image at (300,
    // 200).
    draggedRect.SetAnchorMin({0, 0});
    draggedRect.SetAnchorMax({0, 0});
    draggedImage = &image;
}

void EquipmentItemView::OnDrag(PointerEventData& eventData) {
    if (!isDraggableSlot) {
        return;
    }
    if (auto* image = draggedImage.Get()) {
        if (auto* draggedRect = image->GetGameObject().GetComponent<Kestrel::Engine::RectTransform>()) {
            draggedRect->SetAnchoredPosition(eventData.position);
        }
    }
}

// Can be called with no drag running: the reference is then null and nothing is destroyed. Nulling
// it afterwards keeps a second call from destroying the same object again.
void EquipmentItemView::EndDrag() {
    isDragging = false;
    if (auto* image = draggedImage.Get()) {
        Kestrel::Engine::Object::Destroy(&image->GetGameObject());
    }
    draggedImage = nullptr;
}

// A plain press and release ends at the first check. The drag is closed before the command runs,
// because the command may change this view.
void EquipmentItemView::OnPointerUp(PointerEventData& eventData) {
    if (!isDragging) {
        return;
    }
    EndDrag();
    auto* events = Kestrel::Engine::EventSystem::Current();
    if (events == nullptr) {
        return;
    }
    events->RaycastAll(eventData, hits);
    for (const auto& hit : hits) {
        if (hit.gameObject == nullptr) {
            continue;
        }
        const auto* target = hit.gameObject->GetComponent<EquipmentItemView>();
        // Hits that don't fit are passed over, not treated as a miss. For a dragged weapon,
        // another draggable weapon on top is skipped and the worn weapon slot beneath it still
        // takes the drop. The break limits a drop to one command.
        if (target != nullptr && !target->isDraggableSlot && target->slotType == slotType) {
            if (auto command = equipCommand) {
                command->Execute();
            }
            break;
        }
    }
    // The vector is a member so its storage is reused; emptying it leaves no stale object pointers
    // for the next drop.
    hits.clear();
}

// The dragged image hangs under the canvas, not under this view, so it would stay on screen when
// the view is hidden or destroyed.
void EquipmentItemView::OnDisable() {
    EndDrag();
}

void EquipmentItemView::OnDestroy() {
    EndDrag();
}

// --- EquipmentBonus and its view ---

void EquipmentBonus::DeclareFields(Kestrel::Engine::FieldList<EquipmentBonus>& fields) {
    fields.Add("icon", &EquipmentBonus::icon).Add("bonusName", &EquipmentBonus::bonusName);
}

void EquipmentBonusView::DeclareFields(Kestrel::Engine::FieldList<EquipmentBonusView>& fields) {
    fields.Add("icon", &EquipmentBonusView::icon)
        .Add("statNameEvent", &EquipmentBonusView::statNameEvent)
        .Add("bonusValue", &EquipmentBonusView::bonusValue)
        .Add("rect", &EquipmentBonusView::rect);
}

std::string EquipmentBonusView::FormatValue(double value) {
    // Infinity equals its own truncation, so it must be excluded to keep it out of the
    // whole-number format. -3 gives "-3", while 0.04 is not whole and gives "0.0".
    const bool whole = std::isfinite(value) && value == std::trunc(value);
    return Kestrel::Engine::FormatLocalized(whole ? "{0:F0}" : "{0:F1}", {value});
}

// The colour is applied as given; the sign of the value is not looked at here, so the caller has
// to choose the colour to match.
void EquipmentBonusView::Configure(const std::shared_ptr<Kestrel::Engine::Sprite>& bonusIcon,
                                   const Kestrel::Engine::LocalizedString& bonusName, double value,
                                   Kestrel::Engine::Color color) {
    if (auto* image = icon.Get()) {
        image->SetSprite(bonusIcon);
    }
    if (auto* name = statNameEvent.Get()) {
        name->SetStringReference(bonusName);
    }
    if (auto* text = bonusValue.Get()) {
        text->SetText(FormatValue(value));
        text->SetColor(color);
    }
}

// Falls back to the transform on the view's own object when none was assigned.
Kestrel::Engine::RectTransform* EquipmentBonusView::Rect() const {
    if (auto* own = rect.Get()) {
        return own;
    }
    return GetGameObject().GetComponent<Kestrel::Engine::RectTransform>();
}

// The fitters are gathered anew on each call, so ones added since the last call take part too.
void EquipmentBonusView::ForceUpdate() {
    std::vector<Kestrel::Engine::ContentSizeFitter*> fitters;
    GetComponentsInChildren(fitters, true);
    for (auto* fitter : fitters) {
        fitter->SetLayout();
    }
}

}  // namespace Cobbleton::Ui
