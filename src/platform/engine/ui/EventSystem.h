#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

class BaseRaycaster;
class Camera;
class Canvas;
class GameObject;
class Graphic;

// One hit of a UI raycast (its object and raycaster are those of the frame it was made in).
struct RaycastResult {
    GameObject* gameObject = nullptr;
    BaseRaycaster* module = nullptr;
    float distance = 0;
    int index = 0;  // its place in the shared list when it was added
    int depth = 0;  // draw order within its canvas: higher is on top
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    bool IsValid() const { return gameObject != nullptr && module != nullptr; }
};

// The state of one pointer (a finger or the mouse) as the event system tracks it. The objects of the
// raycast results are those of the frame they were made in; the handlers found are kept by handles.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Handlers found for the press, the drag and the hover.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;
    // Whether the pointer is down now.
    bool pressed = false;

    void Use() { used = true; }
};

// Handlers of pointer events: components implementing them get the events of their object.
struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

// Sends events to handlers: to the enabled components of active objects that implement them.
struct ExecuteEvents {
    // Every handler T on the object; false when there was none. A throwing handler is logged.
    template <class T>
    static bool Execute(GameObject* target, PointerEventData& data, void (T::*callback)(PointerEventData&));
    // The object itself or the nearest parent with a handler T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* start);
    // Execute on GetEventHandler's object; it, or null.
    template <class T>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                        void (T::*callback)(PointerEventData&)) {
        GameObject* handler = GetEventHandler<T>(start);
        if (handler != nullptr) {
            Execute<T>(handler, data, callback);
        }
        return handler;
    }
    template <class T>
    static bool CanHandle(const GameObject& object);

private:
    static void LogException();
};

// Finds what a pointer is over. Raycasters join the runtime's list when enabled, in that order, and
// the event system asks each active one in turn, all adding to one list.
class BaseRaycaster : public Component {
public:
    ~BaseRaycaster() override = default;

    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    // The camera its hits are seen through; none for overlay canvases.
    virtual Camera* EventCamera() const = 0;
    // Higher first when the event system orders the hits of different raycasters.
    virtual int SortOrderPriority() const { return std::numeric_limits<int>::min(); }
    virtual int RenderOrderPriority() const { return std::numeric_limits<int>::min(); }
    // Whether the event system asks it now.
    virtual bool IsActive() const { return IsActiveAndEnabled(); }

protected:
    BaseRaycaster() { DropAllMessages(); }
    void OnEnable() override;
    void OnDisable() override;
};

// Hits the graphics of its canvas (and of the canvases below it) under the pointer, topmost first.
class GraphicRaycaster final : public BaseRaycaster {
public:
    static void DeclareFields(FieldList<GraphicRaycaster>& fields) {
        fields.Add("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversed_);
    }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* EventCamera() const override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;

private:
    bool ignoreReversed_ = true;
    std::vector<Graphic*> graphics_;
    std::vector<RaycastResult> found_;
};

// Hits 3D colliders under the pointer through its camera, nearest first, on the event mask's layers.
class PhysicsRaycaster final : public BaseRaycaster {
public:
    static void DeclareFields(FieldList<PhysicsRaycaster>& fields) {
        fields.Add("eventMask", &PhysicsRaycaster::eventMask_)
            .Add("maxRayIntersections", &PhysicsRaycaster::maxHits_);
    }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* EventCamera() const override;
    LayerMask EventMask() const { return eventMask_; }
    void SetEventMask(LayerMask mask) { eventMask_ = mask; }

private:
    LayerMask eventMask_ = LayerMask::Everything();
    int maxHits_ = 0;
};

// Routes pointer input to the UI: each frame (its Update) every pointer of the input devices — the
// touchscreen's touches and the mouse — is raycast; presses, releases, clicks, drags, enters and exits
// go to the handlers as the engine's input module sends them:
//  - a press sends pointer-down up the hierarchy; the object that took it (or the nearest click
//    handler) is the pressed object; the nearest drag handler gets the potential-drag event;
//  - a move past `PixelDragThreshold` starts a drag (begin-drag, then drag on every move); a drag
//    takes the press: pointer-up then goes to the pressed object and no click follows;
//  - a release sends pointer-up to the pressed object, then a click when the release is over the same
//    click handler, or a drop under a drag, and end-drag.
// The first enabled event system is the current one; only it processes input.
class EventSystem final : public Component {
public:
    static void DeclareFields(FieldList<EventSystem>& fields) {
        fields.Add("pixelDragThreshold", &EventSystem::dragThreshold_);
    }

    EventSystem() = default;

    static EventSystem* Current();

    int PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels; }

    // Clears `results`, asks every active raycaster in registration order, then orders the hits: by
    // the raycasters' priorities (camera depth, sort order, render order), then sorting order, depth
    // (for hits of one canvas) and distance; equal hits keep the order the raycasters added them in.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // The object under a pointer now (the first hit of its last raycast).
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One pointer's state this frame: its position and whether it is down. Pointers not reported in
    // a frame are released.
    void ProcessPointer(int pointerId, Vector2 position, bool pressed);
    const PointerEventData* PointerData(int pointerId) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    struct Pointer {
        PointerEventData data;
        bool seen = false;
    };
    Pointer& GetPointer(int pointerId);
    void Press(PointerEventData& data);
    void Release(PointerEventData& data);
    void Move(PointerEventData& data);
    void Drag(PointerEventData& data);

    int dragThreshold_ = 10;
    std::vector<Pointer> pointers_;
    std::vector<RaycastResult> results_;
    bool registered_ = false;
};

template <class T>
bool ExecuteEvents::Execute(GameObject* target, PointerEventData& data,
                            void (T::*callback)(PointerEventData&)) {
    if (target == nullptr || !target->ActiveInHierarchy()) {
        return false;
    }
    bool handled = false;
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& component = target->GetComponentAt(i);
        auto* handler = dynamic_cast<T*>(&component);
        if (handler == nullptr || !component.IsActiveAndEnabled()) {
            continue;
        }
        handled = true;
        try {
            (handler->*callback)(data);
        } catch (...) {
            LogException();
        }
    }
    return handled;
}

template <class T>
bool ExecuteEvents::CanHandle(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.GetComponentAt(i);
        if (dynamic_cast<T*>(&component) != nullptr && component.IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

template <class T>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
    for (Transform* at = start != nullptr ? &start->GetTransform() : nullptr; at != nullptr;
         at = at->Parent()) {
        if (CanHandle<T>(at->GetGameObject())) {
            return &at->GetGameObject();
        }
    }
    return nullptr;
}

}  // namespace Kestrel::Engine
