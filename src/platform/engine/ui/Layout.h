#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math/Vector2.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/ILayoutElement.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrel::Engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::pair<TextAnchor, std::string_view>, 9> values{
        {{TextAnchor::UpperLeft, "UpperLeft"},
         {TextAnchor::UpperCenter, "UpperCenter"},
         {TextAnchor::UpperRight, "UpperRight"},
         {TextAnchor::MiddleLeft, "MiddleLeft"},
         {TextAnchor::MiddleCenter, "MiddleCenter"},
         {TextAnchor::MiddleRight, "MiddleRight"},
         {TextAnchor::LowerLeft, "LowerLeft"},
         {TextAnchor::LowerCenter, "LowerCenter"},
         {TextAnchor::LowerRight, "LowerRight"}}};
};

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }

    static void DeclareFields(FieldList<RectOffset>& fields) {
        fields.Add("left", &RectOffset::left)
            .Add("right", &RectOffset::right)
            .Add("top", &RectOffset::top)
            .Add("bottom", &RectOffset::bottom);
    }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Sizes a layout asks of an element: a LayoutElement's, a layout group's (what its children need), a
// text's or an image's sprite's; 0 otherwise. Flexible sizes share out what is left.
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
};

// What an object asks of the layout around it; -1 leaves a size to its other components.
class LayoutElement final : public Component, public ILayoutElement {
public:
    static void DeclareFields(FieldList<LayoutElement>& fields);
    LayoutElement() { DropAllMessages(); }

    bool IgnoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }
    float MinWidth() const { return minWidth_; }
    void SetMinWidth(float value) { minWidth_ = value; }
    float MinHeight() const { return minHeight_; }
    void SetMinHeight(float value) { minHeight_ = value; }
    float PreferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float value) { preferredWidth_ = value; }
    float PreferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float value) { preferredHeight_ = value; }
    float FlexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float value) { flexibleWidth_ = value; }
    float FlexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float value) { flexibleHeight_ = value; }

    float LayoutMinSize(int axis) const override { return axis == 0 ? minWidth_ : minHeight_; }
    float LayoutPreferredSize(int axis) const override {
        return axis == 0 ? preferredWidth_ : preferredHeight_;
    }
    float LayoutFlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth_ : flexibleHeight_; }
    int LayoutPriority() const override { return 1; }
    bool LayoutIgnored() const override { return ignoreLayout_; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
};

// Places the active children of its object (those not ignoring layout), in sibling order, inside its
// rectangle less the padding: anchored to its top left, as the engine's groups do.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset Padding() const { return padding_; }
    void SetPadding(RectOffset padding) { padding_ = padding; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment) { childAlignment_ = alignment; }

    // The size its children need on an axis, with the padding.
    virtual float PreferredSize(int axis) const = 0;
    virtual float MinSize(int axis) const { return PreferredSize(axis); }
    // Places the children now.
    void SetLayout() override = 0;

    float LayoutMinSize(int axis) const override { return MinSize(axis); }
    float LayoutPreferredSize(int axis) const override { return PreferredSize(axis); }
    ILayoutController* AsLayoutController() override { return this; }

protected:
    // A child taking part in the layout, with what it asks for on each axis.
    struct Child {
        RectTransform* rect = nullptr;
        float min[2] = {0, 0};
        float preferred[2] = {0, 0};
        float flexible[2] = {0, 0};
    };

    LayoutGroup() { DropAllMessages(); }
    void OnEnable() override;
    void OnDisable() override;
    static void DeclareBase(FieldList<LayoutGroup>& fields);
    // The active children not ignoring layout, in sibling order (a buffer kept between passes).
    const std::vector<Child>& Children() const;
    // Where a block of `size` sits in `available` along an axis, by the alignment.
    float AlignmentOffset(int axis, float available, float size) const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    mutable std::vector<Child> children_;

public:
    static void DeclareFields(FieldList<LayoutGroup>& fields) { DeclareBase(fields); }
};

// Children in a row (horizontal) or a column (vertical), `spacing` apart. With childControl a
// child's size on an axis is set (its preferred size, plus its share of what is left when it is
// flexible or forced to expand); otherwise it keeps its size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void DeclareFields(FieldList<HorizontalOrVerticalLayoutGroup>& fields);

    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    bool ChildControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool control) { controlWidth_ = control; }
    bool ChildControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool control) { controlHeight_ = control; }
    bool ChildForceExpandWidth() const { return expandWidth_; }
    void SetChildForceExpandWidth(bool expand) { expandWidth_ = expand; }
    bool ChildForceExpandHeight() const { return expandHeight_; }
    void SetChildForceExpandHeight(bool expand) { expandHeight_ = expand; }

    float PreferredSize(int axis) const override;
    float MinSize(int axis) const override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    float ChildSize(const Child& child, int axis, bool preferred) const;
    float Total(int axis, bool preferred) const;
    bool Controls(int axis) const { return axis == 0 ? controlWidth_ : controlHeight_; }
    bool Expands(int axis) const { return axis == 0 ? expandWidth_ : expandHeight_; }

    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
    bool expandWidth_ = true;
    bool expandHeight_ = true;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void DeclareFields(FieldList<HorizontalLayoutGroup>& fields) {
        fields.Include<HorizontalOrVerticalLayoutGroup>();
    }
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    static void DeclareFields(FieldList<VerticalLayoutGroup>& fields) {
        fields.Include<HorizontalOrVerticalLayoutGroup>();
    }
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class GridConstraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };
enum class GridCorner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : std::uint8_t { Horizontal, Vertical };

template <>
struct EnumNames<GridConstraint> {
    static constexpr std::array<std::pair<GridConstraint, std::string_view>, 3> values{
        {{GridConstraint::Flexible, "Flexible"},
         {GridConstraint::FixedColumnCount, "FixedColumnCount"},
         {GridConstraint::FixedRowCount, "FixedRowCount"}}};
};
template <>
struct EnumNames<GridCorner> {
    static constexpr std::array<std::pair<GridCorner, std::string_view>, 4> values{
        {{GridCorner::UpperLeft, "UpperLeft"},
         {GridCorner::UpperRight, "UpperRight"},
         {GridCorner::LowerLeft, "LowerLeft"},
         {GridCorner::LowerRight, "LowerRight"}}};
};
template <>
struct EnumNames<GridAxis> {
    static constexpr std::array<std::pair<GridAxis, std::string_view>, 2> values{
        {{GridAxis::Horizontal, "Horizontal"}, {GridAxis::Vertical, "Vertical"}}};
};

// Children in cells of one size, filled along the start axis from the start corner; the number of
// columns (or rows) is fixed, or as many as fit.
class GridLayoutGroup final : public LayoutGroup {
public:
    static void DeclareFields(FieldList<GridLayoutGroup>& fields);

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size) { cellSize_ = size; }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
    GridConstraint Constraint() const { return constraint_; }
    void SetConstraint(GridConstraint constraint) { constraint_ = constraint; }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count) { constraintCount_ = count < 1 ? 1 : count; }
    GridCorner StartCorner() const { return startCorner_; }
    void SetStartCorner(GridCorner corner) { startCorner_ = corner; }
    GridAxis StartAxis() const { return startAxis_; }
    void SetStartAxis(GridAxis axis) { startAxis_ = axis; }

    float PreferredSize(int axis) const override;
    void SetLayout() override;

private:
    int Count() const;
    // Columns and rows for `count` children in `width`.
    void Shape(int count, float width, int& columns, int& rows) const;

    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
    GridCorner startCorner_ = GridCorner::UpperLeft;
    GridAxis startAxis_ = GridAxis::Horizontal;
};

enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

template <>
struct EnumNames<FitMode> {
    static constexpr std::array<std::pair<FitMode, std::string_view>, 3> values{
        {{FitMode::Unconstrained, "Unconstrained"},
         {FitMode::MinSize, "MinSize"},
         {FitMode::PreferredSize, "PreferredSize"}}};
};

// Sizes its rectangle to what its content asks for, horizontally then vertically.
class ContentSizeFitter final : public Component, public ILayoutElement, public ILayoutController {
public:
    static void DeclareFields(FieldList<ContentSizeFitter>& fields) {
        fields.Add("horizontalFit", &ContentSizeFitter::horizontal_)
            .Add("verticalFit", &ContentSizeFitter::vertical_);
    }
    ContentSizeFitter() { DropAllMessages(); }

    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode) { horizontal_ = mode; }
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode) { vertical_ = mode; }
    void SetLayout() override;
    bool SizesItself() const override { return true; }
    ILayoutController* AsLayoutController() override { return this; }

private:
    void OnEnable() override;
    void OnDisable() override;

    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

// The layout pass: fitters size their rectangles bottom up, then, top down, each object's fitter and
// group place it and its children. The canvas update runs it every frame over the enabled groups and
// fitters of the runtime; ForceRebuildLayoutImmediate runs it over one hierarchy now.
struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
    static void MarkLayoutForRebuild(RectTransform& rect) { ForceRebuildLayoutImmediate(rect); }
};

}  // namespace Kestrel::Engine
