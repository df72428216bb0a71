#pragma once

namespace Kestrel::Engine {

class ILayoutController;

// What a component asks of the layout its object is in (the engine's layout element): sizes per axis
// (0 horizontal, 1 vertical), -1 for none of its own. Among the components of an object, the values of
// the highest priority that gives one count, the largest of them.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float LayoutMinSize(int axis) const {
        (void)axis;
        return -1;
    }
    virtual float LayoutPreferredSize(int axis) const {
        (void)axis;
        return -1;
    }
    virtual float LayoutFlexibleSize(int axis) const {
        (void)axis;
        return -1;
    }
    virtual int LayoutPriority() const { return 0; }
    // An object with a component that ignores layout takes no part in its parent's.
    virtual bool LayoutIgnored() const { return false; }
    // Groups and fitters also place things.
    virtual ILayoutController* AsLayoutController() { return nullptr; }
};

// Places rectangles in the layout pass: a fitter sizes its own, a group its children's.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout() = 0;
    virtual bool SizesItself() const { return false; }
};

}  // namespace Kestrel::Engine
