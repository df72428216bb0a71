/*
 * Builds a small UI scene for tests and turns touches into frames. The object helpers create a
 * child with a rectangle and the wanted component; the touch helpers queue an event and run a
 * frame, so its effects are visible when the call returns. Test structs inherit from it, so each
 * test gets its own engine, event system and canvas.
 */
#pragma once

#include <string>
#include <type_traits>

#include "platform/engine/input/InputSystem.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

namespace Kestrel::Engine::Testing {

// An overlay canvas over the 1920 x 1080 screen with a raycaster, an event system, and helpers to
// make UI objects and to touch the screen.
struct UiFixture {
    // Declared first because members are initialised in order: the objects below are created with
    // the engine already up, and `canvas` reads `canvasObject`.
    Kestrel::Testing::EngineHarness engine{{}, 0.1f};
    GameObject& eventSystemObject = GameObject::Create("EventSystem");
    EventSystem& eventSystem = eventSystemObject.AddComponent<EventSystem>();
    GameObject& canvasObject = MakeCanvas("Canvas");
    Canvas& canvas = *canvasObject.GetComponent<Canvas>();

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& object = GameObject::Create(name);
        object.AddComponent<RectTransform>();
        auto& made = object.AddComponent<Canvas>();
        made.SetSortingOrder(sortingOrder);
        object.AddComponent<GraphicRaycaster>();
        return object;
    }

    // A rectangle of `size` centred at `position` (from the parent's centre).
    RectTransform& MakeRect(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
        auto& object = GameObject::Create(name, &parent.GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    template <class T>
    T& Make(const std::string& name, GameObject& parent, Vector2 position, Vector2 size = {200, 100}) {
        auto& rect = MakeRect(name, parent, position, size);
        // Other components get an Image beside them so that raycasts have a graphic to hit; for T
        // = Image one is enough.
        if constexpr (std::is_same_v<T, Image>) {
            return rect.GetGameObject().AddComponent<Image>();
        } else {
            rect.GetGameObject().AddComponent<Image>();
            return rect.GetGameObject().AddComponent<T>();
        }
    }

    void Touch(int id, TouchPhase phase, Vector2 position) {
        engine.events.Enqueue(TouchEvent{id, phase, position.x, position.y});
        engine.RunFrame();
    }
    // Takes two frames, both with touch id 1: a press, then a release at the same point.
    void Tap(Vector2 position) {
        Touch(1, TouchPhase::Began, position);
        Touch(1, TouchPhase::Ended, position);
    }
};

}  // namespace Kestrel::Engine::Testing
