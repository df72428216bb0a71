/*
 * Keeps one zoom flag and shows whichever of two objects matches it; ChangeState flips the flag
 * and redraws.
 */
#include "ui/hud/ZoomButtonView.h"

#include "platform/engine/objects/GameObject.h"

namespace Cobbleton::Ui {

void ZoomButtonView::DeclareFields(Kestrel::Engine::FieldList<ZoomButtonView>& fields) {
    fields.Add("zoomIn", &ZoomButtonView::zoomIn)
        .Add("zoomOut", &ZoomButtonView::zoomOut)
        .Add("isZoomedIn", &ZoomButtonView::isZoomedIn)
        .Method("ChangeState", &ZoomButtonView::ChangeState);
}

void ZoomButtonView::ChangeState() {
    isZoomedIn = !isZoomedIn;
    Refresh();
}

void ZoomButtonView::Refresh() {
    // An unset reference is skipped, so a button with only one picture still works for that
    // picture.
    if (auto* in = zoomIn.Get()) {
        in->SetActive(isZoomedIn);
    }
    if (auto* out = zoomOut.Get()) {
        out->SetActive(!isZoomedIn);
    }
}

}  // namespace Cobbleton::Ui
