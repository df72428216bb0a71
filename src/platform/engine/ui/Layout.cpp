/*
 * Works out the sizes and positions of UI rectangles from what the components on each object ask
 * for. Scan merges those requests for one object, and the groups read their children through it. A
 * forced rebuild first lets fitters size themselves from the deepest objects up, then goes down
 * from the root, running each object's fitter and group before its children. The order matters
 * because a group divides the size its own rectangle has at that moment. Throughout, axis 0 is
 * horizontal and axis 1 vertical, with vertical positions measured from the top.
 */
#include "platform/engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrel::Engine {

namespace {

// What one object brings to a layout, found in one pass over its components: its rectangle, its
// controllers, and the sizes its layout elements ask for.
struct Element {
    RectTransform* rect = nullptr;
    // Both controllers stay null when the object has no enabled one of that kind.
    ILayoutController* group = nullptr;
    ILayoutController* fitter = nullptr;
    bool ignored = false;
    float min[2] = {0, 0};
    float preferred[2] = {0, 0};
    float flexible[2] = {0, 0};
};

// One property over the object's elements: the highest priority giving a value wins, the largest
// value among those of that priority.
struct Property {
    // Starts far below ordinary priorities so that the first real offer wins; a value of -1 means
    // that nothing has been offered.
    int priority = -1000000;
    float value = -1;
    void Offer(float offered, int offeredPriority) {
        // A negative offer means "no value" and must not raise the priority, or it would hide a
        // lower element's real size. Offers of 50 at priority 0, -1 at 5, then 30 and 40 at 1 give
        // 40.
        if (offered < 0) {
            return;
        }
        if (offeredPriority > priority) {
            priority = offeredPriority;
            value = offered;
        } else if (offeredPriority == priority && offered > value) {
            value = offered;
        }
    }
    float Or(float fallback) const { return value >= 0 ? value : fallback; }
};

// Does not look at whether the object is active; callers that walk children check that first.
Element Scan(const GameObject& object) {
    Element found;
    Property min[2];
    Property preferred[2];
    Property flexible[2];
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        // The first RectTransform is taken, and it is not asked for layout sizes.
        if (found.rect == nullptr) {
            if (auto* rect = dynamic_cast<RectTransform*>(&component)) {
                found.rect = rect;
                continue;
            }
        }
        auto* element = dynamic_cast<ILayoutElement*>(&component);
        // A disabled component counts for nothing here: no sizes, no controller and no request to
        // be ignored.
        if (element == nullptr || !component.Enabled()) {
            continue;
        }
        // One such component is enough to take the object out of its parent's group, whatever its
        // priority.
        if (element->LayoutIgnored()) {
            found.ignored = true;
        }
        // A controller that sizes itself is the fitter and the other kind is the group. If several
        // of a kind are enabled, the last one found is kept.
        if (ILayoutController* controller = element->AsLayoutController()) {
            (controller->SizesItself() ? found.fitter : found.group) = controller;
        }
        const int priority = element->LayoutPriority();
        for (int axis = 0; axis < 2; ++axis) {
            min[axis].Offer(element->LayoutMinSize(axis), priority);
            preferred[axis].Offer(element->LayoutPreferredSize(axis), priority);
            flexible[axis].Offer(element->LayoutFlexibleSize(axis), priority);
        }
    }
    for (int axis = 0; axis < 2; ++axis) {
        found.min[axis] = min[axis].Or(0);
        // The preferred size is never below the minimum: a minimum of 80 with a preferred 50 gives
        // 80.
        found.preferred[axis] = std::max(preferred[axis].Or(0), found.min[axis]);
        found.flexible[axis] = flexible[axis].Or(0);
    }
    return found;
}

}  // namespace

// This and the two getters below scan all the object's components on each call, so a caller
// needing several values pays for several scans.
float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Scan(rect.GetGameObject()).min[axis];
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return Scan(rect.GetGameObject()).preferred[axis];
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Scan(rect.GetGameObject()).flexible[axis];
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

void LayoutGroup::OnEnable() {
    OwnerRuntime().GetUi().AddLayout(*this, *this);
}

void LayoutGroup::OnDisable() {
    OwnerRuntime().GetUi().RemoveLayout(*this);
}

void ContentSizeFitter::OnEnable() {
    OwnerRuntime().GetUi().AddLayout(*this, *this);
}

void ContentSizeFitter::OnDisable() {
    OwnerRuntime().GetUi().RemoveLayout(*this);
}

void LayoutGroup::DeclareBase(FieldList<LayoutGroup>& fields) {
    fields.Add("padding", &LayoutGroup::padding_).Add("childAlignment", &LayoutGroup::childAlignment_);
}

// Refills and returns the group's own list, so the reference holds only until the next call. Total
// and Count call this too; do not use them while walking the list.
const std::vector<LayoutGroup::Child>& LayoutGroup::Children() const {
    children_.clear();
    const auto& transform = GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        GameObject& object = transform.GetChild(i).GetGameObject();
        // Inactive children, those without a rectangle and those that ignore layout get no slot
        // and no spacing.
        if (!object.ActiveSelf()) {
            continue;
        }
        const Element element = Scan(object);
        if (element.rect == nullptr || element.ignored) {
            continue;
        }
        Child child;
        child.rect = element.rect;
        for (int axis = 0; axis < 2; ++axis) {
            child.min[axis] = element.min[axis];
            child.preferred[axis] = element.preferred[axis];
            child.flexible[axis] = element.flexible[axis];
        }
        children_.push_back(child);
    }
    return children_;
}

float LayoutGroup::AlignmentOffset(int axis, float available, float size) const {
    // The alignment is read as a cell of a three by three table: the remainder gives the column,
    // the whole division the row. Value 5 is column 2, row 1, so the factors are 1 across and 0.5
    // down. With 100 available and a size of 40, the offsets are 60 and 30. If the size exceeds
    // the space, the offset is zero or negative and the content overflows.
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

float HorizontalOrVerticalLayoutGroup::ChildSize(const Child& child, int axis, bool preferred) const {
    // A group that does not control this axis takes the child's present size, for the minimum and
    // preferred totals alike.
    if (!Controls(axis)) {
        return child.rect->Size()[axis];
    }
    return preferred ? child.preferred[axis] : child.min[axis];
}

float HorizontalOrVerticalLayoutGroup::Total(int axis, bool preferred) const {
    const int main = vertical_ ? 1 : 0;
    const float padding = static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
    const auto& children = Children();
    float total = 0;
    for (const Child& child : children) {
        const float size = ChildSize(child, axis, preferred);
        // Sizes add up along the group's direction, while across it the largest child decides. In
        // a horizontal group with padding 5 on both sides, spacing 10 and children 30 and 40 wide,
        // the width is 10 + 70 + 10 = 90.
        total = axis == main ? total + size : std::max(total, size);
    }
    // Spacing lies between children only. The test also keeps the unsigned size() - 1 from
    // wrapping around when there are none.
    if (axis == main && children.size() > 1) {
        total += spacing_ * static_cast<float>(children.size() - 1);
    }
    return padding + total;
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    return Total(axis, true);
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const {
    return Total(axis, false);
}

// Measures the children first, then shares out what space is left along the main axis and places
// them one after another.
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

    const auto& children = Children();
    const auto flexibleOf = [&](const Child& child) {
        // Weight for sharing the spare space. A child whose size is not controlled has none of its
        // own, but expansion gives each child at least 1.
        float flex = Controls(main) ? child.flexible[main] : 0.0f;
        return Expands(main) ? std::max(flex, 1.0f) : flex;
    };
    float total = 0;
    float flexible = 0;
    for (const Child& child : children) {
        total += ChildSize(child, main, true);
        flexible += flexibleOf(child);
    }
    if (children.size() > 1) {
        total += spacing_ * static_cast<float>(children.size() - 1);
    }
    // When the children need more than there is, nothing is shared out; they keep their preferred
    // sizes and run past the available space.
    const float extra = std::max(0.0f, availableMain - total);
    // Shared space fills the whole length, so placement starts at the padding. Otherwise the
    // children are aligned as one block.
    float position =
        startMain + (flexible > 0 && extra > 0 ? 0.0f : AlignmentOffset(main, availableMain, total));
    for (const Child& child : children) {
        float childMain = ChildSize(child, main, true);
        // With 200 available, two children of 50 and spacing 10, the spare space is 90. Weights 1
        // and 2 get 30 and 60, so the slots are 80 and 110, starting at 0 and 90.
        const float share = flexible > 0 ? extra * flexibleOf(child) / flexible : 0.0f;
        const float slot = childMain + share;
        float inSlot = 0;
        // A controlled child grows to its slot; any other keeps its size and is aligned inside the
        // slot.
        if (Controls(main)) {
            childMain = slot;
        } else {
            inSlot = AlignmentOffset(main, slot, childMain);
        }
        float childCross = child.rect->Size()[cross];
        if (Controls(cross)) {
            // Across the group, a child that expands or is flexible takes the full space; others
            // take their preferred size up to that space. The minimum wins over both: with 100
            // available, a preferred 140 gives 100, but a minimum of 120 gives 120.
            const bool fills = Expands(cross) || child.flexible[cross] > 0;
            childCross = std::max(child.min[cross],
                                  fills ? availableCross : std::min(child.preferred[cross], availableCross));
        }
        SetChildAlongAxis(*child.rect, main, position + inSlot, childMain);
        SetChildAlongAxis(*child.rect, cross, startCross + AlignmentOffset(cross, availableCross, childCross),
                          childCross);
        // Moves on by the slot and not the child's size, so that space left around an uncontrolled
        // child is kept.
        position += slot + spacing_;
    }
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
    return static_cast<int>(Children().size());
}

// Finds the number of columns and rows for `count` cells. The width matters only to the flexible
// constraint; the others fix one number and derive the other.
void GridLayoutGroup::Shape(int count, float width, int& columns, int& rows) const {
    // Rounds up, so a partly filled line still counts: 7 cells in lines of 3 need 3 lines. An
    // empty grid gives 0, which the callers raise to 1.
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
            // Each column is followed by a spacing except the last, so one spacing is added before
            // dividing. With width 320, no padding, cells of 100 and spacing 10, 330 / 110 gives 3
            // columns. The small addition keeps rounding errors from losing a column that fits
            // exactly.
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
            // A flexible grid asks for a nearly square shape, whatever its present width: 10
            // children ask for 4 columns.
            columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
        } else {
            Shape(count, 0, columns, rows);
        }
        // Each column was counted with a spacing, so the one after the last is taken off again.
        return static_cast<float>(padding_.Horizontal()) +
               (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
    }
    const auto* rect = GetComponent<RectTransform>();
    // In a flexible grid the rows depend on the present width, so the width must be settled before
    // the height is asked for.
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
    // Besides having nothing to place, an empty grid would give the clamps below an upper bound
    // under their lower one.
    if (count == 0) {
        return;
    }
    const Vector2 size = rect->Size();
    int columns = 1;
    int rows = 1;
    Shape(count, size.x, columns, rows);
    const bool horizontalFirst = startAxis_ == GridAxis::Horizontal;
    // Cells in one line before the next line starts: a row when filling horizontally, a column
    // when filling vertically.
    const int perMainAxis = horizontalFirst ? columns : rows;
    // Counts the cells really in use, so that alignment works on the occupied block. Filling
    // vertically, 5 children with 4 fixed columns make 2 rows and use only 3 of the columns.
    const int cellsX =
        horizontalFirst ? std::clamp(columns, 1, count) : std::clamp((count + rows - 1) / rows, 1, columns);
    const int cellsY =
        horizontalFirst ? std::clamp((count + columns - 1) / columns, 1, rows) : std::clamp(rows, 1, count);
    const Vector2 required{
        static_cast<float>(cellsX) * cellSize_.x + static_cast<float>(cellsX - 1) * spacing_.x,
        static_cast<float>(cellsY) * cellSize_.y + static_cast<float>(cellsY - 1) * spacing_.y};
    // The top left corner of the occupied block, inside the padding.
    const Vector2 start{
        static_cast<float>(padding_.left) +
            AlignmentOffset(0, size.x - static_cast<float>(padding_.Horizontal()), required.x),
        static_cast<float>(padding_.top) +
            AlignmentOffset(1, size.y - static_cast<float>(padding_.Vertical()), required.y)};
    const bool fromRight = startCorner_ == GridCorner::UpperRight || startCorner_ == GridCorner::LowerRight;
    const bool fromBottom = startCorner_ == GridCorner::LowerLeft || startCorner_ == GridCorner::LowerRight;
    int index = 0;
    for (const Child& entry : Children()) {
        RectTransform& child = *entry.rect;
        // The remainder steps within a line and the division picks the line. With 3 cells per
        // line, index 5 is column 2, row 1 when filling horizontally, and column 1, row 2 when
        // filling vertically.
        int x = horizontalFirst ? index % perMainAxis : index / perMainAxis;
        int y = horizontalFirst ? index / perMainAxis : index % perMainAxis;
        // Starting from another corner mirrors the position within the occupied cells: of 3
        // columns, column 0 becomes 2.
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
    }
}

void ContentSizeFitter::SetLayout() {
    auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // The width is set before the height is measured, because a preferred height can depend on the
    // width, as a flexible grid's does.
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

// The rect transforms of the active children, in sibling order.
template <class F>
void ForEachActiveChildRect(RectTransform& rect, F&& visit) {
    auto& transform = rect.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        GameObject& object = transform.GetChild(i).GetGameObject();
        if (!object.ActiveSelf()) {
            continue;
        }
        // A child without a RectTransform is passed over, and so is everything below it.
        if (auto* child = object.GetComponent<RectTransform>()) {
            visit(*child);
        }
    }
}

// Children come first, so a fitter measures contents whose own fitters have already run. Groups
// place nothing in this pass.
void FitBottomUp(RectTransform& rect) {
    ForEachActiveChildRect(rect, [](RectTransform& child) { FitBottomUp(child); });
    if (ILayoutController* fitter = Scan(rect.GetGameObject()).fitter) {
        fitter->SetLayout();
    }
}

void PlaceTopDown(RectTransform& rect) {
    const Element element = Scan(rect.GetGameObject());
    // The fitter runs again because a parent's group may have changed this rectangle since the
    // first pass. It comes before the group, which divides up the resulting size.
    if (element.fitter != nullptr) {
        element.fitter->SetLayout();
    }
    if (element.group != nullptr) {
        element.group->SetLayout();
    }
    // Children come last, once the group has given them their size.
    ForEachActiveChildRect(rect, [](RectTransform& child) { PlaceTopDown(child); });
}

}  // namespace

// Both passes include the root. The second relies on the first, since a parent placing its
// children reads sizes that fitters further down have set.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
    FitBottomUp(layoutRoot);
    PlaceTopDown(layoutRoot);
}

}  // namespace Kestrel::Engine
