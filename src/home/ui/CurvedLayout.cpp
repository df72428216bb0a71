/*
 * Places children in a column and bends it forward with a curve. A layout runs on a direct call,
 * when the child list changes, or in LateUpdate after the transform has changed.
 */
#include "home/ui/CurvedLayout.h"

#include <algorithm>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Home {

void LengthElement::DeclareFields(Kestrel::Engine::FieldList<LengthElement>& fields) {
    fields.Add("length", &LengthElement::length);
}

void CurvedLayout::DeclareFields(Kestrel::Engine::FieldList<CurvedLayout>& fields) {
    fields.Add("padding", &CurvedLayout::padding)
        .Add("forwardCurve", &CurvedLayout::forwardCurve)
        .Add("forwardStrength", &CurvedLayout::forwardStrength)
        .Add("forwardUpperBound", &CurvedLayout::forwardUpperBound)
        .Add("forwardLowerBound", &CurvedLayout::forwardLowerBound);
}

CurvedLayout::CurvedLayout() : forwardCurve(Kestrel::Engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

// Children without a LengthElement are skipped and take no space. Lengths 10 and 20 with padding 2
// give local heights 0 and -12 and a content length of 32.
void CurvedLayout::Relayout() {
    Kestrel::Engine::Transform& self = GetTransform();
    contentLength = 0;
    const int count = self.ChildCount();
    for (int i = 0; i < count; ++i) {
        Kestrel::Engine::Transform& child = self.GetChild(i);
        const LengthElement* element = child.GetGameObject().GetComponent<LengthElement>();
        if (element == nullptr) {
            continue;
        }
        // The height before the move decides how far forward the element stands.
        float h = 0;
        // Equal bounds would divide by zero, so h stays 0. With bounds -30 and 0, a world height
        // of -15 gives 0.5.
        if (forwardUpperBound != forwardLowerBound) {
            h = std::clamp((child.Position().y - forwardLowerBound) / (forwardUpperBound - forwardLowerBound), 0.0f,
                           1.0f);
        }
        const Kestrel::Engine::Vector3 local = child.LocalPosition();
        child.SetLocalPosition({local.x, -contentLength, forwardCurve.Evaluate(h) * forwardStrength});
        contentLength += element->length + padding;
    }
    // The loop also adds padding after the last element, which is taken off here; the clamp keeps
    // an empty column at 0.
    contentLength = std::max(contentLength - padding, 0.0f);
    offscreenContentLength = std::max(forwardLowerBound + padding + contentLength, 0.0f);
    // Cleared last; otherwise LateUpdate would lay out again every frame.
    self.SetHasChanged(false);
}

void CurvedLayout::LateUpdate() {
    if (GetTransform().HasChanged()) {
        Relayout();
    }
}

void CurvedLayout::OnTransformChildrenChanged() {
    Relayout();
}

}  // namespace Cobbleton::Home
