#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/TransformChildren.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Home {

// The extent of one laid-out child along the train's column.
class LengthElement final : public Kestrel::Engine::Component {
public:
    // "length".
    static void DeclareFields(Kestrel::Engine::FieldList<LengthElement>& fields);
    float length = 0;
};

// Stacks the children with a LengthElement down the column and pushes each forward by the curve at
// its world height, so that lines slide forward as they rise.
class CurvedLayout final : public Kestrel::Engine::Component, public Kestrel::Engine::ITransformChildrenHandler {
public:
    // "padding", "forwardCurve", "forwardStrength", "forwardUpperBound", "forwardLowerBound".
    static void DeclareFields(Kestrel::Engine::FieldList<CurvedLayout>& fields);

    CurvedLayout();

    float ContentLength() const { return contentLength; }
    float OffscreenContentLength() const { return offscreenContentLength; }
    // Lays the children out now.
    void Relayout();
    // Runs the relayout when the transform moved since the last one.
    void LateUpdate() override;
    void OnTransformChildrenChanged() override;

    float padding = 0;
    Kestrel::Engine::AnimationCurve forwardCurve;
    float forwardStrength = 1;
    float forwardUpperBound = 0;
    float forwardLowerBound = -30;

private:
    float contentLength = 0;
    float offscreenContentLength = 0;
};

}  // namespace Cobbleton::Home
