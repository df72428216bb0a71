#pragma once

#include "buildings/components/BuildingComponents.h"
#include "buildings/workshop/WorkshopRecipe.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/WindowProvider.h"

namespace Cobbleton::Utils {
class AnimatorStateChanger;
}

namespace Cobbleton::Buildings {

class BaseWorkshopWindow;

// Which window a workshop opens: exactly one of the two tags is on every workshop.
struct ToolWorkshopComponent {};
struct EquipmentWorkshopComponent {};

// A workshop that opens its window by contact: its animator and whether its window is open or
// queued (cleared only when the player leaves it or a fight begins).
struct WorkshopViewComponent {
    Kestrel::Engine::Ref<Utils::AnimatorStateChanger> animator;
    bool isWindowOpened = false;
};

// On a workshop's repair price zone.
struct WorkshopInputZone {};

// On the workshop entity: pay `recipe` for the next level of the tool or equipment entity `item`
// from `player`'s storage. One per workshop: two presses in a frame make one purchase.
struct WorkshopBuyRequest {
    WorkshopRecipe recipe;
    Kestrel::Ecs::Entity item;
    Kestrel::Ecs::Entity player;
};

// On a workshop window's entity: seconds between a purchase and the re-sort of its slots (0 or
// less sorts at once).
struct WorkshopWindowComponent : Kestrel::Ui::IEcsWindowComponent<BaseWorkshopWindow> {
    float upgradeResortDelay = 0;

    // "upgradeResortDelay".
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopWindowComponent>& fields);
};

// On the window object (the window header completes it).
class WorkshopWindowComponentProvider;

// The exploration HUD's button that opens the home's workshop from afar.
struct WorkshopButtonView {
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> active;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> inactive;

    // Shows `active` and hides `inactive` when true, the reverse when false.
    void SetActive(bool isActive);

    // "active", "inactive".
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopButtonView>& fields);
};

// On the button's entity once pressed; the home workshop's mirror takes it.
struct OpenHomeWorkshopWindowRequest {};

class WorkshopButtonViewProvider final : public Kestrel::Ecs::ComponentProvider<WorkshopButtonView> {
public:
    // The view's fields; method "OpenWorkshopWindow" for the button's click.
    static void DeclareFields(Kestrel::Engine::FieldList<WorkshopButtonViewProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
        fields.Method("OpenWorkshopWindow", &WorkshopButtonViewProvider::OpenWorkshopWindow);
    }

    // The button's click.
    void OpenWorkshopWindow();
};

}  // namespace Cobbleton::Buildings
