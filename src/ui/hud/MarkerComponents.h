#pragma once

#include <memory>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Button;
class Image;
class Sprite;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

// The entity may get an off-screen marker: the icon to show and the object it points at.
struct OffScreenMarkerTarget {
    std::shared_ptr<Kestrel::Engine::Sprite> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> target;
};

// The entities waiting for an off-screen marker, in order; the last one is marked.
struct MarkerTargetQueue {
    std::vector<Kestrel::Ecs::Entity> queue;
};

// The HUD marker: the target's icon, an arrow whose "up" turns to the target, the object shown
// while the target is off screen and the button that highlights it in the world.
struct MarkerView {
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> arrow;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> visual;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> showMeButton;

    // "icon", "arrow", "visual", "showMeButton".
    static void DeclareFields(Kestrel::Engine::FieldList<MarkerView>& fields);
};

class MarkerViewProvider final : public Kestrel::Ecs::ComponentProvider<MarkerView> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<MarkerViewProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

// The HUD zoom button, hidden while the player sits in a turret.
struct ZoomButton {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> button;

    // "button".
    static void DeclareFields(Kestrel::Engine::FieldList<ZoomButton>& fields);
};

class ZoomButtonProvider final : public Kestrel::Ecs::ComponentProvider<ZoomButton> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ZoomButtonProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

// The HUD home button: its two icons (travel possible or held by a quest) and the train's mark.
struct HomeButtonView {
    Kestrel::Engine::Ref<Kestrel::Engine::Image> notification;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> activeIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> inactiveIcon;

    // "notification", "activeIcon", "inactiveIcon".
    static void DeclareFields(Kestrel::Engine::FieldList<HomeButtonView>& fields);
};

class HomeButtonViewProvider final : public Kestrel::Ecs::ComponentProvider<HomeButtonView> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HomeButtonViewProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

// The equipment button's mark for new items.
struct EquipmentWindowButton {
    Kestrel::Engine::Ref<Kestrel::Engine::Image> notification;

    void SetNotificationActive(bool isActive);

    // "notification".
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentWindowButton>& fields);
};

class EquipmentWindowButtonProvider final : public Kestrel::Ecs::ComponentProvider<EquipmentWindowButton> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<EquipmentWindowButtonProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

}  // namespace Cobbleton::Ui
