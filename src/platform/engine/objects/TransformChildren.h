#pragma once

namespace Kestrel::Engine {

class GameObject;

// A component told when its object's children are added, removed, reordered or destroyed, right
// after the change (layouts rerun then).
class ITransformChildrenHandler {
public:
    virtual ~ITransformChildrenHandler() = default;
    virtual void OnTransformChildrenChanged() = 0;
};

// Tells every component of the object that handles it; nothing while the object is being
// destroyed. A handler that throws is logged and the others still run.
void NotifyTransformChildrenChanged(GameObject& object);

}  // namespace Kestrel::Engine
