/*
 * Turns pointer positions into hits and hits into handler calls. Each frame the current event
 * system's Update feeds the reported pointers through ProcessPointer, which raycasts, stores the
 * front hit and then runs Move, Press, Drag or Release on that pointer's data. Raycasters add
 * themselves to the runtime's UI lists when enabled; RaycastAll collects their hits in one list
 * and sorts it so the front entry is the one that gets events. The data kept per pointer between
 * frames is what pairs a press with its later release, drag or exit.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiSystem.h"

namespace Kestrel::Engine {

// Must run inside a catch block, as Execute does: std::current_exception() gives the exception
// being handled and is null outside one.
void ExecuteEvents::LogException() {
    Debug::LogException(std::current_exception());
}

void BaseRaycaster::OnEnable() {
    OwnerRuntime().GetUi().Add(*this);
}

void BaseRaycaster::OnDisable() {
    OwnerRuntime().GetUi().Remove(*this);
}

Camera* GraphicRaycaster::EventCamera() const {
    auto* canvas = GetComponent<Canvas>();
    return canvas != nullptr ? canvas->EventCamera() : nullptr;
}

// Judged by the root canvas's mode, so a nested canvas follows its root. Anything but an overlay
// falls back to the base's lowest int, which puts overlay hits first: an overlay of order 0 beats
// a PhysicsRaycaster's INT_MIN.
int GraphicRaycaster::SortOrderPriority() const {
    auto* canvas = GetComponent<Canvas>();
    if (canvas != nullptr && canvas->RootCanvas().GetRenderMode() == RenderMode::ScreenSpaceOverlay) {
        return canvas->EffectiveSortingOrder();
    }
    return BaseRaycaster::SortOrderPriority();
}

// Consulted by RaycastAll only after the sort orders tie, so it separates two overlay canvases
// that share a sorting order.
int GraphicRaycaster::RenderOrderPriority() const {
    auto* canvas = GetComponent<Canvas>();
    if (canvas != nullptr && canvas->RootCanvas().GetRenderMode() == RenderMode::ScreenSpaceOverlay) {
        return canvas->RootCanvas().RenderOrder();
    }
    return BaseRaycaster::RenderOrderPriority();
}

namespace {

// Whether `a` is drawn before `b`: earlier in the hierarchy's order, a parent before its children.
bool DrawnBefore(const Transform& a, const Transform& b) {
    constexpr int MaxDepth = 64;
    std::array<const Transform*, MaxDepth> chainA{};
    std::array<const Transform*, MaxDepth> chainB{};
    int na = 0;
    int nb = 0;
    // Chains are stored leaf first, which puts the topmost ancestor at the last filled slot; the
    // comparison below therefore starts at na - 1 and nb - 1. For Panel/Icon and Panel/Label the
    // walk skips the shared Panel, then compares the sibling indexes of Icon and Label: 0 < 1
    // means Icon is drawn first.
    for (const Transform* at = &a; at != nullptr && na < MaxDepth; at = at->Parent()) {
        chainA[static_cast<std::size_t>(na++)] = at;
    }
    for (const Transform* at = &b; at != nullptr && nb < MaxDepth; at = at->Parent()) {
        chainB[static_cast<std::size_t>(nb++)] = at;
    }
    // From the roots down to where the chains part.
    int i = na - 1;
    int j = nb - 1;
    while (i >= 0 && j >= 0 && chainA[static_cast<std::size_t>(i)] == chainB[static_cast<std::size_t>(j)]) {
        --i;
        --j;
    }
    // When a and b are the same transform both indexes end at -1 and the answer is false, so the
    // sort that uses this never swaps equal entries.
    if (i < 0) {
        return j >= 0;  // a is b's ancestor (or b itself)
    }
    if (j < 0) {
        return false;
    }
    return chainA[static_cast<std::size_t>(i)]->GetSiblingIndex() <
           chainB[static_cast<std::size_t>(j)]->GetSiblingIndex();
}

}  // namespace

namespace {

// A graphic below a switched-off canvas inside the raycaster's (a hidden panel of a window) is not
// drawn, so it takes no hits.
bool UnderDisabledCanvas(const Transform& graphic, const Transform& root) {
    // The walk includes the graphic's own object and stops short of the raycaster's, whose canvas
    // Raycast has already checked.
    for (const Transform* at = &graphic; at != nullptr && at != &root; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<Canvas>(); canvas != nullptr && !canvas->Enabled()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Works in three steps: gather hits from the runtime's graphics into found_, order them by drawing
// order, then append them to the shared list. Hits from earlier raycasters are already in
// `results`, so it must only be added to, not cleared or sorted here.
void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    auto* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) {
        return;
    }
    Camera* camera = EventCamera();
    const Vector3 forward = camera != nullptr ? camera->GetTransform().Forward() : Vector3::Forward();
    // Without a camera, screen pixels serve directly as world coordinates: a pointer at (300, 200)
    // gives a ray from (300, 200, -100) straight along the forward axis.
    const Ray ray = camera != nullptr
                        ? camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0})
                        : Ray({eventData.position.x, eventData.position.y, -100}, Vector3::Forward());
    const Transform& root = GetTransform();
    // found_ and graphics_ are parallel: entry i of both describes the same hit. They are members
    // so that their storage is reused from one raycast to the next.
    found_.clear();
    graphics_.clear();
    OwnerRuntime().GetUi().Graphics().ForEach([&](Graphic& graphic) {
        if (!graphic.GetTransform().IsChildOf(root) || !graphic.Raycast(eventData.position, camera) ||
            UnderDisabledCanvas(graphic.GetTransform(), root)) {
            return;
        }
        const Vector3 normal = graphic.GetTransform().Forward();
        // Drops graphics seen from behind or exactly edge-on. One turned half round about its y
        // axis has the opposite normal, so the dot product is -1.
        if (ignoreReversed_ && Vector3::Dot(forward, normal) <= 0) {
            return;
        }
        float distance = 0;
        if (camera != nullptr) {
            const float along = Vector3::Dot(normal, ray.direction);
            // Distance along the ray to the graphic's plane. From the origin looking along +z, a
            // graphic at z = 5 facing the same way gives 5 / 1 = 5; at z = -5 it gives -5, is
            // behind the ray and is dropped below. A plane almost parallel to the ray counts as
            // distance 0, which avoids dividing by nearly nothing.
            distance = std::fabs(along) > 1e-6f
                           ? Vector3::Dot(normal, graphic.GetTransform().Position() - ray.origin) / along
                           : 0;
            if (distance < 0) {
                return;
            }
        }
        RaycastResult hit;
        hit.gameObject = &graphic.GetGameObject();
        hit.module = this;
        hit.distance = distance;
        Canvas* owner = graphic.GetCanvas();
        // Taken from the graphic's own canvas, not the raycaster's, so a nested canvas that
        // overrides sorting can outrank its surroundings. RaycastAll compares this before depth.
        hit.sortingOrder = owner != nullptr ? owner->EffectiveSortingOrder() : 0;
        hit.screenPosition = eventData.position;
        hit.worldPosition = ray.GetPoint(distance);
        hit.worldNormal = -normal;
        found_.push_back(hit);
        graphics_.push_back(&graphic);
    });
    // Topmost first: the order the canvas draws them in, reversed. Depth is that place among the hits.
    for (std::size_t i = 1; i < found_.size(); ++i) {
        // Both vectors must be swapped together, or a hit would be ordered by another graphic's
        // transform.
        for (std::size_t k = i;
             k > 0 && DrawnBefore(graphics_[k - 1]->GetTransform(), graphics_[k]->GetTransform()); --k) {
            std::swap(found_[k - 1], found_[k]);
            std::swap(graphics_[k - 1], graphics_[k]);
        }
    }
    for (std::size_t i = 0; i < found_.size(); ++i) {
        // Three hits get depths 3, 2 and 1 from the top down. The numbers restart for each
        // raycaster, which is why RaycastAll compares them only between hits of the same one.
        found_[i].depth = static_cast<int>(found_.size() - i);
        found_[i].index = static_cast<int>(results.size());
        results.push_back(found_[i]);
    }
}

Camera* PhysicsRaycaster::EventCamera() const {
    return GetComponent<Camera>();
}

// Leaves depth and sorting values at 0, so RaycastAll orders the hits of one such raycaster by
// distance.
void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* camera = EventCamera();
    if (camera == nullptr || !camera->IsActiveAndEnabled()) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay({eventData.position.x, eventData.position.y, 0});
    // The ray covers the span between the clip planes: near 0.5 and far 100 give a reach of 99.5.
    const float reach = camera->FarClipPlane() - camera->NearClipPlane();
    std::array<RaycastHit, 32> hits;
    // A layer must be both drawn by the camera and accepted by the raycaster: masks 0110 and 0011
    // leave 0010.
    const int mask = camera->CullingMask() & eventMask_.value;
    int count = Physics::RaycastNonAlloc(ray, hits, reach, mask);
    // Zero or less sets no limit of its own; the 32-entry buffer still bounds the count.
    if (maxHits_ > 0) {
        count = std::min(count, maxHits_);
    }
    for (int i = 0; i < count; ++i) {
        RaycastResult hit;
        hit.gameObject = hits[static_cast<std::size_t>(i)].GetGameObject();
        hit.module = this;
        hit.distance = hits[static_cast<std::size_t>(i)].distance;
        hit.index = static_cast<int>(results.size());
        hit.worldPosition = hits[static_cast<std::size_t>(i)].point;
        hit.worldNormal = hits[static_cast<std::size_t>(i)].normal;
        hit.screenPosition = eventData.position;
        results.push_back(hit);
    }
}

EventSystem* EventSystem::Current() {
    return Runtime::Current().GetUi().CurrentEventSystem();
}

void EventSystem::OnEnable() {
    OwnerRuntime().GetUi().Add(*this);
    registered_ = true;
}

void EventSystem::OnDisable() {
    if (registered_) {
        OwnerRuntime().GetUi().Remove(*this);
        registered_ = false;
    }
    // Pointers still held are released before their state is dropped, so a pressed object gets its
    // pointer-up and a running drag its end-drag.
    for (auto& pointer : pointers_) {
        if (pointer.data.pressed) {
            Release(pointer.data);
        }
    }
    pointers_.clear();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    OwnerRuntime().GetUi().Raycasters().ForEach([&](BaseRaycaster& raycaster) {
        if (raycaster.IsActive()) {
            raycaster.Raycast(eventData, results);
        }
    });
    for (std::size_t i = 0; i < results.size(); ++i) {
        results[i].index = static_cast<int>(i);
    }
    // The engine's comparison is not a strict weak order (depth counts only between hits of one
    // raycaster, distance across them), which std::sort may not be given: an insertion sort is safe
    // with any comparison, keeps equal hits in raycaster order and allocates nothing. Hit lists are short.
    const auto before = [](const RaycastResult& a, const RaycastResult& b) {
        if (a.module != b.module) {
            const Camera* ca = a.module->EventCamera();
            const Camera* cb = b.module->EventCamera();
            if (ca != nullptr && cb != nullptr && ca->Depth() != cb->Depth()) {
                return ca->Depth() > cb->Depth();
            }
            if (a.module->SortOrderPriority() != b.module->SortOrderPriority()) {
                return a.module->SortOrderPriority() > b.module->SortOrderPriority();
            }
            if (a.module->RenderOrderPriority() != b.module->RenderOrderPriority()) {
                return a.module->RenderOrderPriority() > b.module->RenderOrderPriority();
            }
        }
        if (a.sortingLayer != b.sortingLayer) {
            return a.sortingLayer > b.sortingLayer;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        if (a.module == b.module && a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.distance < b.distance;
    };
    for (std::size_t i = 1; i < results.size(); ++i) {
        // Swaps only when the later hit strictly wins, which is what leaves ties in the order they
        // were added.
        for (std::size_t k = i; k > 0 && before(results[k], results[k - 1]); --k) {
            std::swap(results[k - 1], results[k]);
        }
    }
}

// Any negative id asks about all tracked pointers. The answer comes from the hit stored by each
// pointer's last processing; no new raycast is made.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& pointer : pointers_) {
        if ((pointerId < 0 || pointer.data.pointerId == pointerId) &&
            pointer.data.pointerCurrentRaycast.IsValid()) {
            return true;
        }
    }
    return false;
}

// Null for a pointer that is not tracked. The result points into pointers_, so it must not be kept
// across updates, which may add or erase entries.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
    for (const auto& pointer : pointers_) {
        if (pointer.data.pointerId == pointerId) {
            return &pointer.data;
        }
    }
    return nullptr;
}

// Finds or creates the entry. The reference is valid only until pointers_ next grows or shrinks.
EventSystem::Pointer& EventSystem::GetPointer(int pointerId) {
    for (auto& pointer : pointers_) {
        if (pointer.data.pointerId == pointerId) {
            return pointer;
        }
    }
    Pointer pointer;
    pointer.data.pointerId = pointerId;
    pointers_.push_back(pointer);
    return pointers_.back();
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressed) {
    Pointer& pointer = GetPointer(pointerId);
    pointer.seen = true;
    PointerEventData& data = pointer.data;
    // Read before Press or Release changes the flag; comparing it with the new state is what
    // detects the edges.
    const bool wasPressed = data.pressed;
    data.delta = position - data.position;
    data.position = position;
    RaycastAll(data, results_);
    data.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
    if (pressed && !wasPressed) {
        // A press starts without movement: a pointer last at (10, 10) that goes down at (200, 50)
        // would otherwise report a delta of (190, 40).
        data.delta = {};
        // Enter events go out before pointer-down. On a release the order is reversed, so
        // pointer-up and click come before any exit.
        Move(data);
        Press(data);
    } else if (!pressed && wasPressed) {
        Release(data);
        Move(data);
    } else {
        Move(data);
        if (pressed) {
            Drag(data);
        }
    }
}

void EventSystem::Move(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject;
    if (data.pointerEnter.Get() == over) {
        return;
    }
    // Exits up to the common parent, then enters down to the new object.
    for (GameObject* at = data.pointerEnter.Get(); at != nullptr;) {
        if (over != nullptr && over->GetTransform().IsChildOf(at->GetTransform())) {
            break;
        }
        ExecuteEvents::Execute<IPointerExitHandler>(at, data, &IPointerExitHandler::OnPointerExit);
        Transform* parent = at->GetTransform().Parent();
        at = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
    // Set between the two loops: exit handlers still see the old object in pointerEnter, enter
    // handlers already see the new one.
    data.pointerEnter = over;
    for (GameObject* at = over; at != nullptr;) {
        ExecuteEvents::Execute<IPointerEnterHandler>(at, data, &IPointerEnterHandler::OnPointerEnter);
        Transform* parent = at->GetTransform().Parent();
        at = parent != nullptr ? &parent->GetGameObject() : nullptr;
    }
}

void EventSystem::Press(PointerEventData& data) {
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    // Restored at each press, before the potential-drag event below, whose handler may clear it to
    // let the drag begin without the threshold.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* over = data.pointerCurrentRaycast.gameObject;
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
    // With no pointer-down handler up the hierarchy, the nearest click handler becomes the pressed
    // object, so something that only handles clicks can still be clicked.
    if (pressed == nullptr) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    }
    const double now = OwnerRuntime().Loop().Time().UnscaledTime();
    if (pressed != nullptr && data.pointerPress == pressed && now - data.clickTime < 0.3) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    // Looked up separately from the pressed object, so the two can differ: for a button inside a
    // draggable list, the button is pressed while the list is the drag candidate.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (data.pointerDrag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.Get(), data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

// Relies on pointerCurrentRaycast still holding what the pointer is over, since both the click and
// the drop target are found from it.
void EventSystem::Release(PointerEventData& data) {
    data.pressed = false;
    GameObject* over = data.pointerCurrentRaycast.gameObject;
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The pressed object must itself be the click handler found under the release; sliding off it
    // before letting go gives pointer-up but no click. A drop is considered only when no click was
    // sent.
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress.Get(), data,
                                                     &IPointerClickHandler::OnPointerClick);
    } else if (data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
    }
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // The press is cleared by now, but `dragging`, pointerDrag and pointerPressRaycast are not, so
    // OnEndDrag can still read them.
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
    }
    data.dragging = false;
    data.pointerDrag.Reset();
    data.pointerPressRaycast = {};
}

void EventSystem::Drag(PointerEventData& data) {
    if (!data.pointerDrag) {
        return;
    }
    if (!data.dragging) {
        const float threshold = static_cast<float>(dragThreshold_);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 36 +
        // 64 = 100 and starts the drag, while (6, 7) gives 85 and does not.
        const bool far = (data.position - data.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (data.useDragThreshold && !far) {
            return;
        }
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), data,
                                                  &IBeginDragHandler::OnBeginDrag);
        // Set after the callback, so OnBeginDrag still sees `dragging` as false.
        data.dragging = true;
    }
    // When the drag belongs to another object, the pressed one gets pointer-up now and loses its
    // click: a button in a list stays unclicked once the list scrolls. When one object holds both,
    // the press is kept until Release. On later calls pointerPress is empty and Execute ignores
    // the null target.
    if (!(data.pointerPress == data.pointerDrag)) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), data,
                                                  &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Sent on each processed frame while the drag lasts, even if the pointer has not moved.
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystem::Update() {
    if (OwnerRuntime().GetUi().CurrentEventSystem() != this) {
        return;
    }
    // Marks are cleared first and set again by ProcessPointer, so those still false after the
    // input pass belong to pointers that were not reported this frame.
    for (auto& pointer : pointers_) {
        pointer.seen = false;
    }
    OwnerRuntime().GetInput().ForEachPointer(
        [this](int id, Vector2 position, bool pressed) { ProcessPointer(id, position, pressed); });
    for (auto& pointer : pointers_) {
        if (pointer.seen) {
            continue;
        }
        if (pointer.data.pressed) {
            // Release must come before the raycast is cleared: a finger that vanishes while
            // pressed can then still click or drop on what it was last over.
            Release(pointer.data);
        }
        pointer.data.pointerCurrentRaycast = {};
        Move(pointer.data);  // a finger that has gone leaves what it was over
    }
    // Runs after the loop because erasing moves entries, which would invalidate the references
    // used above.
    std::erase_if(pointers_, [](const Pointer& pointer) { return !pointer.seen && !pointer.data.pressed; });
}

}  // namespace Kestrel::Engine
