#include "platform/engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"

namespace Kestrel::Engine {

namespace {

template <class T>
T* Enabled(const RectTransform& rect) {
    T* component = rect.GetComponent<T>();
    return component != nullptr && component->Enabled() ? component : nullptr;
}

const LayoutElement* ElementOf(const RectTransform& rect) {
    const auto* element = Enabled<LayoutElement>(rect);
    return element != nullptr && !element->IgnoreLayout() ? element : nullptr;
}

bool TakesPart(const RectTransform& rect) {
    const auto* element = Enabled<LayoutElement>(rect);
    return rect.GetGameObject().ActiveSelf() && (element == nullptr || !element->IgnoreLayout());
}

float ContentPreferred(const RectTransform& rect, int axis) {
    if (const auto* group = Enabled<LayoutGroup>(rect)) {
        return group->PreferredSize(axis);
    }
    if (const auto* text = Enabled<Text>(rect)) {
        return text->PreferredSize(axis == 1 ? rect.GetRect().width : -1)[axis];
    }
    if (const auto* image = Enabled<Image>(rect); image != nullptr && image->OverrideSprite()) {
        return image->PreferredSize()[axis];
    }
    return 0;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    float min = 0;
    if (const auto* group = Enabled<LayoutGroup>(rect)) {
        min = group->MinSize(axis);
    }
    if (const auto* element = ElementOf(rect)) {
        const float set = axis == 0 ? element->MinWidth() : element->MinHeight();
        if (set >= 0) {
            min = set;
        }
    }
    return min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = ContentPreferred(rect, axis);
    if (const auto* element = ElementOf(rect)) {
        const float set = axis == 0 ? element->PreferredWidth() : element->PreferredHeight();
        if (set >= 0) {
            preferred = set;
        }
    }
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    if (const auto* element = ElementOf(rect)) {
        const float set = axis == 0 ? element->FlexibleWidth() : element->FlexibleHeight();
        return set >= 0 ? set : 0.0f;
    }
    return 0;
}

void LayoutElement::DeclareFields(FieldList<LayoutElement>& fields) {
    fields.Add("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Add("minWidth", &LayoutElement::minWidth_)
        .Add("minHeight", &LayoutElement::minHeight_)
        .Add("preferredWidth", &LayoutElement::preferredWidth_)
        .Add("preferredHeight", &LayoutElement::preferredHeight_)
        .Add("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Add("flexibleHeight", &LayoutElement::flexibleHeight_);
}

void LayoutGroup::DeclareBase(FieldList<LayoutGroup>& fields) {
    fields.Add("padding", &LayoutGroup::padding_).Add("childAlignment", &LayoutGroup::childAlignment_);
}

template <class F>
void LayoutGroup::ForEachChild(F&& visit) const {
    const auto& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (auto* child = transform.GetChild(i).GetComponent<RectTransform>();
            child != nullptr && TakesPart(*child)) {
            visit(*child);
        }
    }
}

float LayoutGroup::AlignmentOffset(int axis, float available, float size) const {
    const int index = static_cast<int>(childAlignment_);
    const float factor =
        axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
    return (available - size) * factor;
}

namespace {

// Sets a child's place and size on one axis, measured from the parent's left (x) or top (y) edge.
void SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                        position, size);
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::DeclareFields(FieldList<HorizontalOrVerticalLayoutGroup>& fields) {
    fields.Include<LayoutGroup>()
        .Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing_)
        .Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::controlWidth_)
        .Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::controlHeight_)
        .Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::expandWidth_)
        .Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::expandHeight_);
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis, bool preferred) const {
    if (!Controls(axis)) {
        return child.Size()[axis];
    }
    return preferred ? LayoutUtility::GetPreferredSize(child, axis) : LayoutUtility::GetMinSize(child, axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    const int main = vertical_ ? 1 : 0;
    const float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float total = 0;
    int count = 0;
    ForEachChild([&](const RectTransform& child) {
        const float size = ChildSize(child, axis, true);
        total = axis == main ? total + size : std::max(total, size);
        ++count;
    });
    if (axis == main && count > 1) {
        total += spacing_ * static_cast<float>(count - 1);
    }
    return padding + total;
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const {
    const int main = vertical_ ? 1 : 0;
    const float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    float total = 0;
    int count = 0;
    ForEachChild([&](const RectTransform& child) {
        const float size = ChildSize(child, axis, false);
        total = axis == main ? total + size : std::max(total, size);
        ++count;
    });
    if (axis == main && count > 1) {
        total += spacing_ * static_cast<float>(count - 1);
    }
    return padding + total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const Vector2 size = rect->Size();
    const float availableMain =
        size[main] - static_cast<float>(main == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float availableCross =
        size[cross] - static_cast<float>(cross == 0 ? padding_.Horizontal() : padding_.Vertical());
    const float startMain = static_cast<float>(main == 0 ? padding_.left : padding_.top);
    const float startCross = static_cast<float>(cross == 0 ? padding_.left : padding_.top);

    float total = 0;
    float flexible = 0;
    int count = 0;
    ForEachChild([&](const RectTransform& child) {
        total += ChildSize(child, main, true);
        float flex = Controls(main) ? LayoutUtility::GetFlexibleSize(child, main) : 0.0f;
        if (Expands(main)) {
            flex = std::max(flex, 1.0f);
        }
        flexible += flex;
        ++count;
    });
    if (count > 1) {
        total += spacing_ * static_cast<float>(count - 1);
    }
    const float extra = std::max(0.0f, availableMain - total);
    float position =
        startMain + (flexible > 0 && extra > 0 ? 0.0f : AlignmentOffset(main, availableMain, total));
    ForEachChild([&](RectTransform& child) {
        float childMain = ChildSize(child, main, true);
        float flex = Controls(main) ? LayoutUtility::GetFlexibleSize(child, main) : 0.0f;
        if (Expands(main)) {
            flex = std::max(flex, 1.0f);
        }
        const float share = flexible > 0 ? extra * flex / flexible : 0.0f;
        float slot = childMain + share;
        float inSlot = 0;
        if (Controls(main)) {
            childMain = slot;
        } else {
            inSlot = AlignmentOffset(main, slot, childMain);
        }
        float childCross = child.Size()[cross];
        if (Controls(cross)) {
            const float min = LayoutUtility::GetMinSize(child, cross);
            const float preferred = LayoutUtility::GetPreferredSize(child, cross);
            const bool fills = Expands(cross) || LayoutUtility::GetFlexibleSize(child, cross) > 0;
            childCross = std::max(min, fills ? availableCross : std::min(preferred, availableCross));
        }
        SetChildAlongAxis(child, main, position + inSlot, childMain);
        SetChildAlongAxis(child, cross, startCross + AlignmentOffset(cross, availableCross, childCross),
                          childCross);
        position += slot + spacing_;
    });
}

void GridLayoutGroup::DeclareFields(FieldList<GridLayoutGroup>& fields) {
    fields.Include<LayoutGroup>()
        .Add("cellSize", &GridLayoutGroup::cellSize_)
        .Add("spacing", &GridLayoutGroup::spacing_)
        .Add("constraint", &GridLayoutGroup::constraint_)
        .Add("constraintCount", &GridLayoutGroup::constraintCount_)
        .Add("startCorner", &GridLayoutGroup::startCorner_)
        .Add("startAxis", &GridLayoutGroup::startAxis_);
}

int GridLayoutGroup::Count() const {
    int count = 0;
    ForEachChild([&count](const RectTransform&) { ++count; });
    return count;
}

void GridLayoutGroup::Shape(int count, float width, int& columns, int& rows) const {
    const auto ceilDiv = [](int a, int b) { return b > 0 ? (a + b - 1) / b : 0; };
    switch (constraint_) {
        case GridConstraint::FixedColumnCount:
            columns = constraintCount_;
            rows = std::max(1, ceilDiv(count, columns));
            return;
        case GridConstraint::FixedRowCount:
            rows = constraintCount_;
            columns = std::max(1, ceilDiv(count, rows));
            return;
        case GridConstraint::Flexible: {
            const float room = width - static_cast<float>(padding_.Horizontal()) + spacing_.x + 0.001f;
            columns = std::max(1, static_cast<int>(std::floor(room / (cellSize_.x + spacing_.x))));
            rows = std::max(1, ceilDiv(count, columns));
            return;
        }
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int count = Count();
    int columns = 1;
    int rows = 1;
    if (axis == 0) {
        if (constraint_ == GridConstraint::Flexible) {
            columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
        } else {
            Shape(count, 0, columns, rows);
        }
        return static_cast<float>(padding_.Horizontal()) +
               (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
    }
    const auto* rect = GetComponent<RectTransform>();
    Shape(count, rect != nullptr ? rect->Size().x : 0, columns, rows);
    return static_cast<float>(padding_.Vertical()) + (cellSize_.y + spacing_.y) * static_cast<float>(rows) -
           spacing_.y;
}

void GridLayoutGroup::SetLayout() {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    const int count = Count();
    if (count == 0) {
        return;
    }
    const Vector2 size = rect->Size();
    int columns = 1;
    int rows = 1;
    Shape(count, size.x, columns, rows);
    const bool horizontalFirst = startAxis_ == GridAxis::Horizontal;
    const int perMainAxis = horizontalFirst ? columns : rows;
    const int cellsX =
        horizontalFirst ? std::clamp(columns, 1, count) : std::clamp((count + rows - 1) / rows, 1, columns);
    const int cellsY =
        horizontalFirst ? std::clamp((count + columns - 1) / columns, 1, rows) : std::clamp(rows, 1, count);
    const Vector2 required{
        static_cast<float>(cellsX) * cellSize_.x + static_cast<float>(cellsX - 1) * spacing_.x,
        static_cast<float>(cellsY) * cellSize_.y + static_cast<float>(cellsY - 1) * spacing_.y};
    const Vector2 start{
        static_cast<float>(padding_.left) +
            AlignmentOffset(0, size.x - static_cast<float>(padding_.Horizontal()), required.x),
        static_cast<float>(padding_.top) +
            AlignmentOffset(1, size.y - static_cast<float>(padding_.Vertical()), required.y)};
    const bool fromRight = startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
    const bool fromBottom = startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;
    int index = 0;
    ForEachChild([&](RectTransform& child) {
        int x = horizontalFirst ? index % perMainAxis : index / perMainAxis;
        int y = horizontalFirst ? index / perMainAxis : index % perMainAxis;
        if (fromRight) {
            x = cellsX - 1 - x;
        }
        if (fromBottom) {
            y = cellsY - 1 - y;
        }
        SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * static_cast<float>(x),
                          cellSize_.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * static_cast<float>(y),
                          cellSize_.y);
        ++index;
    });
}

void ContentSizeFitter::SetLayout() {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    if (horizontal_ != FitMode::Unconstrained) {
        const float width = horizontal_ == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, 0)
                                                            : LayoutUtility::GetPreferredSize(*rect, 0);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    }
    if (vertical_ != FitMode::Unconstrained) {
        const float height = vertical_ == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, 1)
                                                           : LayoutUtility::GetPreferredSize(*rect, 1);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    }
}

namespace {

void FitBottomUp(RectTransform& rect) {
    auto& transform = rect.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (auto* child = transform.GetChild(i).GetComponent<RectTransform>();
            child != nullptr && child->GetGameObject().ActiveSelf()) {
            FitBottomUp(*child);
        }
    }
    if (auto* fitter = Enabled<ContentSizeFitter>(rect)) {
        fitter->SetLayout();
    }
}

void PlaceTopDown(RectTransform& rect) {
    if (auto* fitter = Enabled<ContentSizeFitter>(rect)) {
        fitter->SetLayout();
    }
    if (auto* group = Enabled<LayoutGroup>(rect)) {
        group->SetLayout();
    }
    auto& transform = rect.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        if (auto* child = transform.GetChild(i).GetComponent<RectTransform>();
            child != nullptr && child->GetGameObject().ActiveSelf()) {
            PlaceTopDown(*child);
        }
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
    FitBottomUp(layoutRoot);
    PlaceTopDown(layoutRoot);
}

}  // namespace Kestrel::Engine
