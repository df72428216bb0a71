/*
 * Builds the screen from the top down, parenting each list to the canvas and each button to its
 * list, and returns the canvas object as the root of all 200 buttons; the event system stays
 * outside that tree.
 */
#pragma once

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"

namespace Bench {

// The UI benchmarks' screen: an event system and a canvas of 20 vertical lists of 10 buttons each,
// side by side across the screen.
inline Kestrel::Engine::GameObject& CreateButtonScreen() {
    using namespace Kestrel::Engine;
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<GraphicRaycaster>();
    for (int list = 0; list < 20; ++list) {
        auto& listObject = GameObject::Create("List", &canvasObject.GetTransform());
        auto& rect = listObject.AddComponent<RectTransform>();
        rect.SetSizeDelta({90, 1000});
        // A width of 90 at a step of 95 leaves 5 between neighbours: list 0 is at -900, list 1 at
        // -805 and list 19 at 905.
        rect.SetAnchoredPosition({-900.0f + 95 * static_cast<float>(list), 0});
        listObject.AddComponent<VerticalLayoutGroup>().SetSpacing(4);
        for (int item = 0; item < 10; ++item) {
            auto& button = GameObject::Create("Button", &listObject.GetTransform());
            // No position is set on the buttons, because the list's layout group arranges them.
            button.AddComponent<RectTransform>();
            button.AddComponent<Image>();
            button.AddComponent<Button>();
        }
    }
    return canvasObject;
}

}  // namespace Bench
