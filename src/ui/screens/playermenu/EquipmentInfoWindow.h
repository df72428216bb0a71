#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowTrigger.h"
#include "ui/screens/playermenu/EquipmentViews.h"

namespace Kestrel::Ecs {
class World;
}
namespace Kestrel::Engine {
class HorizontalLayoutGroup;
class LocalizeStringEvent;
class RectTransform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Combat {
class IModification;
class MeleeWeaponModification;
class RangeWeaponModification;
}  // namespace Cobbleton::Combat

namespace Cobbleton::Ui {

// What the info window is opened for: a unit's equipment item and the action offered.
class EquipmentInfoWindowData final : public Kestrel::Ui::WindowDataOf<EquipmentInfoWindowData> {
public:
    EquipmentInfoWindowData(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment, EquipActionType action)
        : unit(unit), equipment(equipment), action(action) {}

    Kestrel::Ecs::Entity unit;
    Kestrel::Ecs::Entity equipment;
    EquipActionType action;

    // "Data { unit = Entity(3:1), equipment = Entity(7:1), action = Equip }" (an action outside the
    // vocabulary is written as its number).
    std::string ToString() const;
    std::tuple<Kestrel::Ecs::Entity, Kestrel::Ecs::Entity, EquipActionType> Deconstruct() const {
        return {unit, equipment, action};
    }
    friend bool operator==(const EquipmentInfoWindowData& a, const EquipmentInfoWindowData& b) {
        return a.unit == b.unit && a.equipment == b.equipment && a.action == b.action;
    }
};

// The attack an item or a unit shows: (attack + the weapon's damage) × the pellets of a range
// weapon's buckshot (1 without); a range weapon wins over a melee one. `hasWeapon` is false with
// neither (the attack then is the plain value).
struct WeaponAttack {
    int damage = 0;
    int pellets = 1;
    bool hasWeapon = false;
    int Apply(int attack) const { return (attack + damage) * pellets; }
    // Either may be null.
    static WeaponAttack From(const Combat::RangeWeaponModification* range, const Combat::MeleeWeaponModification* melee);
    // The first range and the first melee weapon of the list.
    static WeaponAttack Of(const std::vector<std::shared_ptr<Combat::IModification>>& modifications);
};

// An equipment item's name, view and stat bonuses, and a button that equips or takes it off. Opened
// by the player menu inside its own container; confirming does not close it.
class EquipmentInfoWindow : public Kestrel::Ui::BaseDataWindow<EquipmentInfoWindowData> {
public:
    using Data = EquipmentInfoWindowData;
    static constexpr const char* WindowName = "EquipmentInfoWindow";

    // A row the bonus views are laid out in.
    struct StatsRow {
        Kestrel::Engine::Ref<Kestrel::Engine::HorizontalLayoutGroup> layoutGroup;
        Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> rect;
        static void DeclareFields(Kestrel::Engine::FieldList<StatsRow>& fields);
    };

    // "itemView", "health", "attack", "movementSpeed" ({"icon", "bonusName"}), "contentRows"
    // ([{"layoutGroup", "rect"}]), "confirmationEvent", "equipString", "unequipString",
    // "equipmentName", "positiveBonusColor", "negativeBonusColor"; operations "Confirm",
    // "CloseOnButtonClick", "CloseOnTapOutside", "CloseOnEquipChanged".
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentInfoWindow>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>, std::shared_ptr<EquipmentBonusView::Pool>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld, std::shared_ptr<EquipmentBonusView::Pool> bonusViewPool,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    void Confirm();
    void CloseOnButtonClick();
    void CloseOnTapOutside();
    void CloseOnEquipChanged();

    const std::shared_ptr<const Data>& GetData() const { return data; }
    const std::vector<std::shared_ptr<EquipmentBonusView>>& Views() const { return views; }

    Kestrel::Engine::Ref<EquipmentItemView> itemView;
    EquipmentBonus health;
    EquipmentBonus attack;
    EquipmentBonus movementSpeed;
    std::vector<StatsRow> contentRows;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> confirmationEvent;
    Kestrel::Engine::LocalizedString equipString;
    Kestrel::Engine::LocalizedString unequipString;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> equipmentName;
    Kestrel::Engine::Color positiveBonusColor = Kestrel::Engine::Color::Green();
    Kestrel::Engine::Color negativeBonusColor = Kestrel::Engine::Color::Red();

protected:
    void Initialize(const Data& windowData) override;

private:
    Kestrel::Ecs::World* World() const;
    void ClearWindow();
    void SetupBonus(const EquipmentBonus& bonus, double value);
    void SendClose(Kestrel::Ui::WindowTrigger trigger) const;

    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    std::shared_ptr<EquipmentBonusView::Pool> bonusViewPool;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<const Data> data;
    std::vector<std::shared_ptr<EquipmentBonusView>> views;
};

// Binds EquipmentBonusView.Pool from `bonusView` (default sizes).
class EquipmentInfoWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    // "bonusView".
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentInfoWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<EquipmentBonusView> bonusView;
};

}  // namespace Cobbleton::Ui
