/*
 * Places a pooled map icon and gives it a fresh visual for each use. The pool calls OnSpawned,
 * which sets parent and position, stores the data and builds the visual; OnDespawned destroys that
 * visual, so a reused icon starts without the previous one.
 */
#include "ui/screens/map/MapIconView.h"

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Object.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/ui/RectTransform.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::RectTransform;

void MapIconView::Pool::Reinitialize(const std::shared_ptr<MapIconView>& item, Kestrel::Engine::Transform* parent,
                                     Kestrel::Engine::Vector3 localPosition, MapIconData iconData) {
    item->OnSpawned(parent, localPosition, std::move(iconData));
}

void MapIconView::Pool::OnDespawned(const std::shared_ptr<MapIconView>& item) {
    item->OnDespawned();
    ObjectMemoryPool::OnDespawned(item);
}

void MapIconView::DeclareFields(Kestrel::Engine::FieldList<MapIconView>& fields) {
    fields.Add("placeholder", &MapIconView::placeholder);
}

RectTransform* MapIconView::Rect() const {
    return GetGameObject().GetComponent<RectTransform>();
}

void MapIconView::OnSpawned(Kestrel::Engine::Transform* parent, Kestrel::Engine::Vector3 localPosition,
                            MapIconData iconData) {
    GetTransform().SetParent(parent, false);
    // A rectangle keeps its own anchored position: setting the transform alone would not move it.
    if (RectTransform* rect = Rect()) {
        rect->SetAnchoredPosition3D(localPosition);
    } else {
        GetTransform().SetLocalPosition(localPosition);
    }
    data = std::move(iconData);
    SetView();
}

void MapIconView::SetView() {
    Kestrel::Engine::GameObject* iconTemplate = data.Template.Get();
    // An icon without a template stays in its place with no visual, and SetScale then does
    // nothing.
    if (iconTemplate == nullptr) {
        return;
    }
    Kestrel::Engine::Transform* under = placeholder ? placeholder.Get() : &GetTransform();
    Kestrel::Engine::GameObject& made = Kestrel::Engine::Instantiate(*iconTemplate, under);
    visual = &made;
    const RectTransform* rect = made.GetComponent<RectTransform>();
    // Kept as the base for each later SetScale; a visual without a rectangle gets a zero size that
    // is never applied.
    originalSize = rect != nullptr ? rect->SizeDelta() : Kestrel::Engine::Vector2{};
    SetScale(data.IntialScale);
}

void MapIconView::SetScale(float scale) {
    if (!visual || scale <= 0) {
        return;
    }
    if (RectTransform* rect = visual->GetComponent<RectTransform>()) {
        // Divides the original size, not the current one, so repeated calls don't add up. A 100 by
        // 100 icon at scale 2 becomes 50 by 50, which the doubled map shows as 100 again.
        rect->SetSizeDelta(originalSize / scale);
    }
}

void MapIconView::OnDespawned() {
    if (visual) {
        Kestrel::Engine::Object::Destroy(visual.Get());
    }
    // Also makes SetScale a no-op until the next spawn.
    visual = nullptr;
}

}  // namespace Cobbleton::Ui
