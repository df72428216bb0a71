#pragma once

#include <vector>

#include "platform/engine/objects/LiveList.h"

namespace Kestrel::Engine {

class BaseRaycaster;
class Canvas;
class EventSystem;

// The UI of one runtime: its enabled canvases, its raycasters in the order they were enabled, its
// event systems, and the canvas update that places root canvases and lays them out (once a frame,
// after LateUpdate, and on Canvas::ForceUpdateCanvases).
class UiSystem {
public:
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases_; }
    int RenderOrder(const Canvas& canvas) const;

    void Add(BaseRaycaster& raycaster) { raycasters_.Add(&raycaster); }
    void Remove(BaseRaycaster& raycaster) { raycasters_.Remove(&raycaster); }
    LiveList<BaseRaycaster>& Raycasters() { return raycasters_; }

    void Add(EventSystem& system) { eventSystems_.Add(&system); }
    void Remove(EventSystem& system) { eventSystems_.Remove(&system); }
    EventSystem* CurrentEventSystem() const;

    void UpdateCanvases();

private:
    std::vector<Canvas*> canvases_;
    LiveList<BaseRaycaster> raycasters_;
    LiveList<EventSystem> eventSystems_;
    std::vector<Canvas*> roots_;
};

}  // namespace Kestrel::Engine
