#pragma once

#include <vector>

#include "platform/engine/objects/LiveList.h"

namespace Kestrel::Engine {

class BaseRaycaster;
class Canvas;
class Component;
class EventSystem;
class Graphic;
class ILayoutController;

// The UI of one runtime: its enabled canvases, its raycasters in the order they were enabled, its
// event systems, and the canvas update that places root canvases and runs the layout pass over the
// enabled groups and fitters (once a frame, after LateUpdate, and on Canvas::ForceUpdateCanvases).
class UiSystem {
public:
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    int RenderOrder(const Canvas& canvas) const;

    void Add(BaseRaycaster& raycaster) { raycasters_.Add(&raycaster); }
    void Remove(BaseRaycaster& raycaster) { raycasters_.Remove(&raycaster); }
    LiveList<BaseRaycaster>& Raycasters() { return raycasters_; }

    void Add(Graphic& graphic) { graphics_.Add(&graphic); }
    void Remove(Graphic& graphic) { graphics_.Remove(&graphic); }
    // The enabled graphics of active objects, in the order they were enabled.
    LiveList<Graphic>& Graphics() { return graphics_; }

    // The enabled layout groups and fitters, run by the canvas update.
    void AddLayout(Component& component, ILayoutController& controller);
    void RemoveLayout(Component& component);

    void Add(EventSystem& system) { eventSystems_.Add(&system); }
    void Remove(EventSystem& system) { eventSystems_.Remove(&system); }
    EventSystem* CurrentEventSystem() const;

    void UpdateCanvases();

private:
    struct Layout {
        Component* component;
        ILayoutController* controller;
        int depth;
    };
    void RunLayouts();

    std::vector<Canvas*> canvases_;
    LiveList<Graphic> graphics_;
    std::vector<Layout> layouts_;
    std::vector<Layout> layoutPass_;
    std::size_t layoutRemovals_ = 0;
    LiveList<BaseRaycaster> raycasters_;
    LiveList<EventSystem> eventSystems_;
    std::vector<Canvas*> roots_;
};

}  // namespace Kestrel::Engine
