/*
 * Ties the references of four HUD components to string keys in their field lists and switches the
 * equipment button's mark on or off.
 */
#include "ui/hud/MarkerComponents.h"

#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace Cobbleton::Ui {

void MarkerView::DeclareFields(Kestrel::Engine::FieldList<MarkerView>& fields) {
    // The strings are the keys and stand apart from the member names, so renaming a member here
    // leaves its key as it was.
    fields.Add("icon", &MarkerView::icon)
        .Add("arrow", &MarkerView::arrow)
        .Add("visual", &MarkerView::visual)
        .Add("showMeButton", &MarkerView::showMeButton);
}

void ZoomButton::DeclareFields(Kestrel::Engine::FieldList<ZoomButton>& fields) {
    fields.Add("button", &ZoomButton::button);
}

void HomeButtonView::DeclareFields(Kestrel::Engine::FieldList<HomeButtonView>& fields) {
    fields.Add("notification", &HomeButtonView::notification)
        .Add("activeIcon", &HomeButtonView::activeIcon)
        .Add("inactiveIcon", &HomeButtonView::inactiveIcon);
}

void EquipmentWindowButton::SetNotificationActive(bool isActive) {
    // An empty reference makes the call a no-op. Only the image is enabled or disabled; its game
    // object is not touched.
    if (Kestrel::Engine::Image* image = notification.Get()) {
        image->SetEnabled(isActive);
    }
}

void EquipmentWindowButton::DeclareFields(Kestrel::Engine::FieldList<EquipmentWindowButton>& fields) {
    fields.Add("notification", &EquipmentWindowButton::notification);
}

}  // namespace Cobbleton::Ui
