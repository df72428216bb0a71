/*
 * Keeps canvases, particle renderers and sorting groups layered with the window they sit in. Awake
 * records each element's own order once, and OnEnable then rewrites the elements as window order
 * plus recorded order, so the recording has to come first. Because the records stay fixed,
 * enabling again after the window was raised does not pile one offset on another.
 */
#include "ui/WindowAdditionComponent.h"

#include "platform/engine/Debug.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/BaseWindow.h"

namespace Kestrel::Ui {
namespace {

template <class T>
void Record(const std::vector<Engine::Ref<T>>& elements, std::unordered_map<const void*, int>& origins) {
    for (const auto& element : elements) {
        if (element) {
            origins[element.Get()] = element->SortingOrder();
        }
    }
}

template <class T>
void Apply(const std::vector<Engine::Ref<T>>& elements, const std::unordered_map<const void*, int>& origins,
           int order) {
    for (const auto& element : elements) {
        if (!element) {
            continue;
        }
        auto it = origins.find(element.Get());
        // With a window order of 200, an element recorded at 3 gets 203, while one added after
        // Awake has no record and gets 200.
        element->SetSortingOrder(order + (it != origins.end() ? it->second : 0));
    }
}

}  // namespace

void WindowAdditionComponent::DeclareFields(Engine::FieldList<WindowAdditionComponent>& fields) {
    fields.Add("canvases", &WindowAdditionComponent::canvases)
        .Add("particles", &WindowAdditionComponent::particles)
        .Add("sortingGroups", &WindowAdditionComponent::sortingGroups);
}

void WindowAdditionComponent::Awake() {
    Record(particles, origins);
    Record(canvases, origins);
    Record(sortingGroups, origins);
}

void WindowAdditionComponent::OnEnable() {
    // The flag, not the reference, marks the search as done: a missing window is looked for once,
    // though the warning repeats on each enable.
    if (!lookedUp) {
        window = GetComponentInParent<BaseWindow>(true);
        lookedUp = true;
    }
    if (!window) {
        Engine::Debug::LogWarning("Для " + GetGameObject().Name() +
                                  " не найдено BaseWindow, sorting order не будет обновлен");
        return;
    }
    const int order = window->SortingOrder();
    Apply(canvases, origins, order);
    Apply(particles, origins, order);
    Apply(sortingGroups, origins, order);
}

void WindowAdditionComponent::SetActive(bool isActive) {
    GetGameObject().SetActive(isActive);
}

}  // namespace Kestrel::Ui
