/*
 * Holds the views of the exploration and home HUDs and of the home screen. HUDView shows and hides
 * itself through its canvas and switches the window additions below that canvas along with it,
 * remembering them from the hide to the next show. The two HUD views add their button methods to
 * its fields. The home screen places a balloon over a world position, and the status container
 * hands out the roots of its two canvases.
 */
#include "ui/hud/HUDView.h"

#include "camera/CameraInterfaces.h"
#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/WindowAdditionComponent.h"
#include "ui/hud/BackpackView.h"

namespace Cobbleton::Ui {

using namespace Kestrel::Engine;

void HUDView::DeclareFields(FieldList<HUDView>& fields) {
    fields.Add("backpackView", &HUDView::backpackView).Add("canvas", &HUDView::canvas);
}

void HUDView::UpdateBackpack() {
    if (BackpackView* backpack = backpackView.Get()) {
        backpack->UpdateData();
    }
}

// A missing canvas counts as hidden.
bool HUDView::IsVisible() const {
    const Canvas* c = canvas.Get();
    return c != nullptr && c->Enabled();
}

void HUDView::ToggleVisibility(bool isVisible) {
    if (Canvas* c = canvas.Get()) {
        c->SetEnabled(isVisible);
    }
    // Runs even without a canvas; a hide then just leaves the remembered list empty.
    SetSupplementsActive(isVisible);
}

void HUDView::SetSupplementsActive(bool isActive) {
    if (!isActive) {
        // Each hide starts a new list, so a later show concerns only what the latest search found.
        additions.clear();
        Canvas* c = canvas.Get();
        if (c == nullptr) {
            return;
        }
        std::vector<Kestrel::Ui::WindowAdditionComponent*> found;
        c->GetComponentsInChildren(found);
        // All additions are recorded before the first is switched off, so anything that reacts to
        // the switching already sees the full list.
        for (auto* addition : found) {
            additions.emplace_back(addition);
        }
        for (auto* addition : found) {
            addition->SetActive(false);
        }
        return;
    }
    for (const auto& addition : additions) {
        // An addition can be destroyed while the HUD is hidden; it is skipped with a warning and
        // the rest are still shown.
        if (addition.IsDestroyed() || addition.Get() == nullptr) {
            Debug::LogWarning("Пропускаем задестроенный addition объект");
            continue;
        }
        addition.Get()->SetActive(true);
    }
    // A second show without a hide in between finds an empty list and leaves the additions alone.
    additions.clear();
}

void ExplorationHUDView::DeclareFields(FieldList<ExplorationHUDView>& fields) {
    // Include brings in the base view's fields, so the backpack view and the canvas needn't be
    // added again.
    fields.Include<HUDView>()
        .Method("ToggleZoom", &ExplorationHUDView::ToggleZoom)
        .Method("OpenInventory", &ExplorationHUDView::OpenInventory)
        .Method("OpenSettings", &ExplorationHUDView::OpenSettings)
        .Method("OpenEquipment", &ExplorationHUDView::OpenEquipment)
        .Method("OpenMap", &ExplorationHUDView::OpenMap)
        .Method("EnterHome", &ExplorationHUDView::EnterHome);
}

void HomeHUDView::DeclareFields(FieldList<HomeHUDView>& fields) {
    fields.Include<HUDView>()
        .Method("EnterPreviousStage", &HomeHUDView::EnterPreviousStage)
        .Method("OpenSettings", &HomeHUDView::OpenSettings);
}

void MainHomeScreen::DeclareFields(FieldList<MainHomeScreen>& fields) {
    fields.Add("buildBalloon", &MainHomeScreen::buildBalloon).Add("buildBalloonParent", &MainHomeScreen::buildBalloonParent);
}

void MainHomeScreen::Construct(std::shared_ptr<Kestrel::ICameraRectTransformUtility> ui,
                               std::shared_ptr<Kestrel::ICameraUtility> camera) {
    uiCamera = std::move(ui);
    cameraUtility = std::move(camera);
}

void MainHomeScreen::SetActive(bool value) {
    // Switches the whole game object, whereas HUDView only enables or disables its canvas.
    GetGameObject().SetActive(value);
}

void MainHomeScreen::SetBuildBalloonPosition(const Transform& target) {
    RectTransform* balloon = buildBalloon.Get();
    RectTransform* parent = buildBalloonParent.Get();
    // If anything is missing, the balloon stays where it was.
    if (balloon == nullptr || parent == nullptr || !uiCamera || !cameraUtility) {
        return;
    }
    // The world position becomes a screen point and then a point local to the parent's rectangle.
    // This happens once per call, so a target or camera that moves later needs another call.
    const Vector3 screen = cameraUtility->WorldToScreenPoint(target.Position());
    balloon->SetAnchoredPosition(uiCamera->ScreenToLocalInRectangle(*parent, screen));
}

// Changes only whether the balloon is shown; its position is left as last set.
void MainHomeScreen::ToggleBuildBalloon(bool isActive) {
    if (RectTransform* balloon = buildBalloon.Get()) {
        balloon->GetGameObject().SetActive(isActive);
    }
}

void CarriageStatusViewContainer::DeclareFields(FieldList<CarriageStatusViewContainer>& fields) {
    fields.Add("carriagesCanvas", &CarriageStatusViewContainer::carriagesCanvas)
        .Add("locomotiveCanvas", &CarriageStatusViewContainer::locomotiveCanvas);
}

// Null when the canvas isn't set, so callers must check the result.
RectTransform* CarriageStatusViewContainer::CarriagesRoot() const {
    return carriagesCanvas ? carriagesCanvas.Get()->GetComponent<RectTransform>() : nullptr;
}

RectTransform* CarriageStatusViewContainer::LocomotiveRoot() const {
    return locomotiveCanvas ? locomotiveCanvas.Get()->GetComponent<RectTransform>() : nullptr;
}

// The canvases are switched independently, so one that is missing doesn't keep the other from
// changing.
void CarriageStatusViewContainer::SetActive(bool isActive) {
    if (Canvas* c = carriagesCanvas.Get()) {
        c->SetEnabled(isActive);
    }
    if (Canvas* c = locomotiveCanvas.Get()) {
        c->SetEnabled(isActive);
    }
}

}  // namespace Cobbleton::Ui
