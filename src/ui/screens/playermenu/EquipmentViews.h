#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/di/MemoryPool.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/EventSystem.h"
#include "units/WearableSlot.h"

namespace Kestrel::Engine {
class Button;
class Canvas;
class Image;
class LocalizeStringEvent;
class RectTransform;
class Sprite;
class Text;
}  // namespace Kestrel::Engine
namespace Cobbleton::App {
class ICommand;
}

namespace Cobbleton::Ui {

enum class EquipActionType {
    Equip = 0,
    Unequip = 1,
};

// "Equip" or "Unequip"; any other value throws ArgumentOutOfRangeException naming `argument`.
const char* EquipActionName(EquipActionType action, const char* argument = "action");

// Sets an EquipRequest {equipment, type, not restored} (or a RemoveEquipRequest) on a live unit,
// adding or overwriting it, and tells EquipRequestsSet. Nothing for a unit that is gone.
void SetEquipRequest(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment, Units::RequestType type);
void SetRemoveEquipRequest(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment, Units::RequestType type);
// (true for a wear, false for a take-off; the item's template id) of every request set above, for
// the player's log.
Kestrel::Event<bool, const std::string&>& EquipRequestsSet();

// How the player menu wires its item views: each click opens a confirmation for the item.
class IEquipmentPanelCommandFactory {
public:
    virtual ~IEquipmentPanelCommandFactory() = default;
    virtual std::shared_ptr<App::ICommand> CreateEquipConfirmation(Kestrel::Ecs::Entity unit,
                                                                   Kestrel::Ecs::Entity equipment) = 0;
    virtual std::shared_ptr<App::ICommand> CreateChangeConfirmation(Kestrel::Ecs::Entity unit,
                                                                    Kestrel::Ecs::Entity equipment) = 0;
    virtual std::shared_ptr<App::ICommand> CreateRemoveConfirmation(Kestrel::Ecs::Entity unit,
                                                                    Kestrel::Ecs::Entity equipment) = 0;
};

// One equipment item (icon, level, "new" mark) or an empty slot of a wearable kind. A view with an
// equip command can be dragged; dropped on a view of its kind that has none (a worn slot), it runs
// the command. A drag never outlives the view's content: clearing, despawning or disabling the view
// ends it and destroys the dragged image.
class EquipmentItemView final : public Kestrel::Engine::Component,
                                public Kestrel::Engine::IBeginDragHandler,
                                public Kestrel::Engine::IDragHandler,
                                public Kestrel::Engine::IPointerUpHandler,
                                public Kestrel::Di::IPoolable<> {
public:
    class Pool final : public Kestrel::Di::ObjectMemoryPool<EquipmentItemView> {};

    // "icon", "slotIcon", "slotType", "notification", "levelCaption", "button". The button is wired
    // in code (a listener written in a file would call the template, not a pooled copy).
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentItemView>& fields);

    void Configure(std::shared_ptr<Kestrel::Engine::Sprite> sprite, Units::WearableSlot type, bool isNew,
                   bool showLevel, int level, Kestrel::Engine::Canvas* dragCanvas,
                   std::shared_ptr<App::ICommand> click, std::shared_ptr<App::ICommand> equip);
    void Clear();
    void Click();
    void SetActive(bool isActive);

    void OnBeginDrag(Kestrel::Engine::PointerEventData& eventData) override;
    void OnDrag(Kestrel::Engine::PointerEventData& eventData) override;
    void OnPointerUp(Kestrel::Engine::PointerEventData& eventData) override;
    void OnSpawned() override;
    void OnDespawned() override;

    bool IsEmpty() const { return isEmpty; }
    bool IsDraggable() const { return isDraggableSlot; }
    bool IsDragging() const { return isDragging; }
    Units::WearableSlot SlotType() const { return slotType; }
    // The image following the pointer, while a drag lasts.
    Kestrel::Engine::Image* DraggedImage() const { return draggedImage.Get(); }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> slotIcon;
    Units::WearableSlot slotType = Units::WearableSlot::Weapon;
    Kestrel::Engine::Ref<Kestrel::Engine::Component> notification;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> levelCaption;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> button;

private:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void WireButton();
    void EndDrag();
    void ShowLevel(bool shown);

    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;
    std::shared_ptr<App::ICommand> clickCommand;
    std::shared_ptr<App::ICommand> equipCommand;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> draggedImage;
    std::vector<Kestrel::Engine::RaycastResult> hits;
    bool isDraggableSlot = false;
    bool isDragging = false;
    bool isEmpty = true;
    bool buttonWired = false;
};

// A stat's look in the info window: its icon and localized name.
struct EquipmentBonus {
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    Kestrel::Engine::LocalizedString bonusName;
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentBonus>& fields);
};

// One stat bonus: icon, name and value ("2", "0.5"), coloured by its sign.
class EquipmentBonusView final : public Kestrel::Engine::Component {
public:
    class Pool final : public Kestrel::Di::ObjectMemoryPool<EquipmentBonusView> {};

    // "icon", "statNameEvent", "bonusValue", "rect".
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentBonusView>& fields);

    void Configure(const std::shared_ptr<Kestrel::Engine::Sprite>& bonusIcon,
                   const Kestrel::Engine::LocalizedString& bonusName, double value, Kestrel::Engine::Color color);
    // Every content-size fitter of the view recomputes its size now.
    void ForceUpdate();
    Kestrel::Engine::RectTransform* Rect() const;

    // "2" for whole values, else one decimal ("0.5").
    static std::string FormatValue(double value);

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> statNameEvent;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> bonusValue;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> rect;
};

}  // namespace Cobbleton::Ui
