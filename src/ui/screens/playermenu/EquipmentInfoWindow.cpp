/*
 * Fills a window with one equipment item's details and turns its button into an equip or unequip
 * request. Initialize keeps a copy of the window data, clears what the previous item left, and
 * then sets the name, item view, bonuses and button label. Bonus views come from a pool and are
 * placed by SetupBonus into the first row with enough free width; ClearWindow returns them and
 * hides the rows. Confirm later acts on the kept copy, so it needs Initialize to have run. The
 * closing operations differ in the trigger they report before calling Close.
 */
#include "ui/screens/playermenu/EquipmentInfoWindow.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "combat/weapons/MeleeWeaponModification.h"
#include "combat/weapons/RangeWeaponModification.h"
#include "combat/weapons/RangedAttachments.h"
#include "items/equipment/EquipmentAspect.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/Debug.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ui {

using Kestrel::Ui::WindowTrigger;

namespace {

std::string EntityText(Kestrel::Ecs::Entity entity) {
    return fmt::format("Entity({}:{})", entity.index, entity.generation);
}

// EquipActionName throws for other values, so they are written as numbers and ToString can still
// describe such data.
std::string ActionText(EquipActionType action) {
    if (action == EquipActionType::Equip || action == EquipActionType::Unequip) {
        return EquipActionName(action);
    }
    return std::to_string(static_cast<int>(action));
}

}  // namespace

std::string EquipmentInfoWindowData::ToString() const {
    return fmt::format("Data {{ unit = {}, equipment = {}, action = {} }}", EntityText(unit), EntityText(equipment),
                       ActionText(action));
}

// --- WeaponAttack ---

WeaponAttack WeaponAttack::From(const Combat::RangeWeaponModification* range,
                                const Combat::MeleeWeaponModification* melee) {
    // Given both weapons, the melee one is ignored entirely: its damage is not added to the range
    // weapon's.
    WeaponAttack result;
    if (range != nullptr) {
        result.hasWeapon = true;
        result.damage = range->damage;
        // Without buckshot pellets stays 1 and Apply is a plain sum. With an attack of 10, damage
        // 5 and 3 pellets it gives (10 + 5) * 3 = 45.
        if (auto buckshot = range->GetAttachment<Combat::BuckshotAttachment>()) {
            result.pellets = buckshot->count;
        }
    } else if (melee != nullptr) {
        result.hasWeapon = true;
        result.damage = melee->damage;
    }
    return result;
}

// For a list of melee A, range B, range C this finds A and B, and From then picks B. Position in
// the list decides between weapons of the same kind, not between range and melee. A null entry
// fails both casts and is skipped.
WeaponAttack WeaponAttack::Of(const std::vector<std::shared_ptr<Combat::IModification>>& modifications) {
    const Combat::RangeWeaponModification* range = nullptr;
    const Combat::MeleeWeaponModification* melee = nullptr;
    for (const auto& modification : modifications) {
        if (range == nullptr) {
            range = dynamic_cast<const Combat::RangeWeaponModification*>(modification.get());
        }
        if (melee == nullptr) {
            melee = dynamic_cast<const Combat::MeleeWeaponModification*>(modification.get());
        }
    }
    return From(range, melee);
}

// --- EquipmentInfoWindow ---

void EquipmentInfoWindow::StatsRow::DeclareFields(Kestrel::Engine::FieldList<StatsRow>& fields) {
    fields.Add("layoutGroup", &StatsRow::layoutGroup).Add("rect", &StatsRow::rect);
}

void EquipmentInfoWindow::DeclareFields(Kestrel::Engine::FieldList<EquipmentInfoWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("itemView", &EquipmentInfoWindow::itemView)
        .Add("health", &EquipmentInfoWindow::health)
        .Add("attack", &EquipmentInfoWindow::attack)
        .Add("movementSpeed", &EquipmentInfoWindow::movementSpeed)
        .Add("contentRows", &EquipmentInfoWindow::contentRows)
        .Add("confirmationEvent", &EquipmentInfoWindow::confirmationEvent)
        .Add("equipString", &EquipmentInfoWindow::equipString)
        .Add("unequipString", &EquipmentInfoWindow::unequipString)
        .Add("equipmentName", &EquipmentInfoWindow::equipmentName)
        .Add("positiveBonusColor", &EquipmentInfoWindow::positiveBonusColor)
        .Add("negativeBonusColor", &EquipmentInfoWindow::negativeBonusColor)
        .Method("Confirm", &EquipmentInfoWindow::Confirm)
        .Method("CloseOnButtonClick", &EquipmentInfoWindow::CloseOnButtonClick)
        .Method("CloseOnTapOutside", &EquipmentInfoWindow::CloseOnTapOutside)
        .Method("CloseOnEquipChanged", &EquipmentInfoWindow::CloseOnEquipChanged);
}

void EquipmentInfoWindow::Construct(std::shared_ptr<Ecs::ICobbleWorld> world,
                                    std::shared_ptr<EquipmentBonusView::Pool> pool,
                                    std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    cobbleWorld = std::move(world);
    bonusViewPool = std::move(pool);
    analyticEventsSender = std::move(sender);
}

// Null when no world was injected, as that dependency is optional.
Kestrel::Ecs::World* EquipmentInfoWindow::World() const {
    return cobbleWorld ? &cobbleWorld->Get() : nullptr;
}

// The pool needs no check here: SetupBonus adds to views just when there is a pool, so without one
// the loop has nothing to visit.
void EquipmentInfoWindow::ClearWindow() {
    for (const auto& view : views) {
        bonusViewPool->Despawn(view);
    }
    // Rows start hidden and SetupBonus shows the ones that receive a view, so an unused row stays
    // hidden.
    for (const auto& row : contentRows) {
        if (auto* rowRect = row.rect.Get()) {
            rowRect->GetGameObject().SetActive(false);
        }
    }
    views.clear();
}

void EquipmentInfoWindow::Initialize(const Data& windowData) {
    // The data is copied, so Confirm does not depend on the lifetime of the argument.
    data = std::make_shared<const Data>(windowData);
    Kestrel::Ecs::World* world = World();
    const Items::EquipmentAspect aspect =
        world != nullptr ? Items::EquipmentAspect(*world, data->equipment) : Items::EquipmentAspect();
    // Must come before the SetupBonus calls: it returns the old views, which would otherwise take
    // up width in the rows and stay in the list.
    ClearWindow();
    // An item that is not valid skips the name, view and bonuses, while the button label and the
    // open event are still handled.
    if (aspect.IsValid()) {
        if (auto* name = equipmentName.Get()) {
            name->SetStringReference(aspect.Name());
        }
        if (auto* view = itemView.Get()) {
            const Items::WearableComponent* wearable = aspect.Wearable();
            // A wearable component's icon and slot take precedence over the item's own. The level
            // index counts from zero, so index 0 is passed as level 1.
            view->Configure(wearable != nullptr ? wearable->icon : aspect.Icon(),
                            wearable != nullptr ? wearable->slot : aspect.Equipment().slot, aspect.IsNew(), true,
                            aspect.LevelIndex() + 1, nullptr, nullptr, nullptr);
        }
        const Items::EquipmentComponent& equipment = aspect.Equipment();
        SetupBonus(health, equipment.bonus.health);
        // The attack shown has the weapon's damage and pellets worked in. An item with no weapon
        // among its modifications gets no attack bonus view.
        if (const WeaponAttack weapon = WeaponAttack::Of(equipment.modifications); weapon.hasWeapon) {
            SetupBonus(attack, weapon.Apply(equipment.bonus.attack));
        }
        SetupBonus(movementSpeed, equipment.bonus.movementSpeed);
    }
    const Kestrel::Engine::LocalizedString* label = nullptr;
    // Any other action leaves through the exception, so no label is set and no open event is sent
    // for it.
    switch (data->action) {
        case EquipActionType::Unequip:
            label = &unequipString;
            break;
        case EquipActionType::Equip:
            label = &equipString;
            break;
        default:
            EquipActionName(data->action);  // throws, naming "action"
    }
    if (auto* confirmation = confirmationEvent.Get(); confirmation != nullptr && label != nullptr) {
        confirmation->SetStringReference(*label);
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, WindowTrigger::OpenButton);
    }
}

// Shows one stat in the first row that can hold it. A value of zero counts as no bonus and takes
// no view from the pool.
void EquipmentInfoWindow::SetupBonus(const EquipmentBonus& bonus, double value) {
    if (value == 0 || !bonusViewPool) {
        return;
    }
    std::shared_ptr<EquipmentBonusView> view = bonusViewPool->Spawn();
    // Listed before a row is found, so ClearWindow gives the view back even if it ends up in none.
    views.push_back(view);
    view->Configure(bonus.icon, bonus.bonusName, value, value > 0 ? positiveBonusColor : negativeBonusColor);
    view->ForceUpdate();
    Kestrel::Engine::RectTransform* viewRect = view->Rect();
    if (viewRect == nullptr) {
        return;
    }
    // The width depends on the icon and text just configured, so the layout is rebuilt now, before
    // it is measured.
    Kestrel::Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*viewRect);
    const float width = viewRect->GetRect().width;
    for (const auto& row : contentRows) {
        auto* rowRect = row.rect.Get();
        if (rowRect == nullptr) {
            continue;
        }
        // One spacing is counted per active child, which is the number of gaps once the new view
        // joins them. In a row 300 wide with spacing 10 and children of 80 and 100, used is 90 +
        // 110 = 200. A view of 100 then fits exactly, and one of 110 goes on to the next row.
        const float spacing = row.layoutGroup ? row.layoutGroup->Spacing() : 0;
        float used = 0;
        const Kestrel::Engine::Transform& rowTransform = rowRect->GetTransform();
        for (int i = 0; i < rowTransform.ChildCount(); ++i) {
            const Kestrel::Engine::GameObject& childObject = rowTransform.GetChild(i).GetGameObject();
            if (!childObject.ActiveSelf()) {
                continue;  // a view given back and not yet moved away
            }
            auto* child = childObject.GetComponent<Kestrel::Engine::RectTransform>();
            used += spacing + (child != nullptr ? child->GetRect().width : 0);
        }
        if (rowRect->GetRect().width >= width + used) {
            rowRect->GetGameObject().SetActive(true);
            viewRect->GetTransform().SetParent(&rowRect->GetTransform(), true);
            return;
        }
    }
    // Reached when no row had room: the view stays where the pool put it, and the log asks for
    // more stat rows to be set up.
    Kestrel::Engine::Debug::LogError("Нужно настроить больше строк для статов");
}

// Does nothing before the first Initialize. Otherwise it files a manual request for the unit and
// item the window was opened with.
void EquipmentInfoWindow::Confirm() {
    if (!data) {
        return;
    }
    // With no default case, an action outside the two falls out of the switch to the throwing call
    // below.
    switch (data->action) {
        case EquipActionType::Unequip:
            SetRemoveEquipRequest(data->unit, data->equipment, Units::RequestType::Manual);
            return;
        case EquipActionType::Equip:
            SetEquipRequest(data->unit, data->equipment, Units::RequestType::Manual);
            return;
    }
    EquipActionName(data->action);  // throws, naming "action"
}

// The sender is optional, so without one the window closes with no event.
void EquipmentInfoWindow::SendClose(WindowTrigger trigger) const {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, trigger);
    }
}

void EquipmentInfoWindow::CloseOnButtonClick() {
    SendClose(WindowTrigger::CloseButton);
    Close();
}

void EquipmentInfoWindow::CloseOnTapOutside() {
    SendClose(WindowTrigger::TapOutOfWindow);
    Close();
}

// Reported as Auto, which sets it apart in analytics from a close by button or by a tap outside.
void EquipmentInfoWindow::CloseOnEquipChanged() {
    SendClose(WindowTrigger::Auto);
    Close();
}

// --- EquipmentInfoWindowInstaller ---

void EquipmentInfoWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<EquipmentInfoWindowInstaller>& fields) {
    fields.Add("bonusView", &EquipmentInfoWindowInstaller::bonusView);
}

void EquipmentInfoWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    // A missing template fails here, during installation, before a pool is bound to it.
    if (!bonusView) {
        throw Kestrel::InvalidOperationException("EquipmentInfoWindowInstaller: no bonus view template");
    }
    container.BindMemoryPool<EquipmentBonusView::Pool>()
        .FromComponentInNewPrefab(Kestrel::Engine::EngineObjectModel::ObjectPtrOf(bonusView->GetGameObject()))
        .UnderTransformGroup("EquipmentBonusViewPool")
        .AsTransient();
}

}  // namespace Cobbleton::Ui
