#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/ILayoutElement.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"

namespace Kestrel::Engine {

void UiSystem::Add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    std::erase(roots_, &canvas);
}

int UiSystem::RenderOrder(const Canvas& canvas) const {
    // Root overlay canvases draw by sorting order, then in the order they were enabled.
    int order = 0;
    for (const Canvas* other : canvases_) {
        if (other == &canvas || !other->IsRootCanvas() ||
            other->GetRenderMode() != RenderMode::ScreenSpaceOverlay) {
            continue;
        }
        const bool before = other->SortingOrder() < canvas.SortingOrder() ||
                            (other->SortingOrder() == canvas.SortingOrder() &&
                             std::find(canvases_.begin(), canvases_.end(), other) <
                                 std::find(canvases_.begin(), canvases_.end(), &canvas));
        order += before ? 1 : 0;
    }
    return order;
}

EventSystem* UiSystem::CurrentEventSystem() const {
    for (EventSystem* system : eventSystems_.Items()) {
        if (system != nullptr) {
            return system;
        }
    }
    return nullptr;
}

void UiSystem::AddLayout(Component& component, ILayoutController& controller) {
    for (const auto& layout : layouts_) {
        if (layout.component == &component) {
            return;
        }
    }
    layouts_.push_back({&component, &controller, 0});
}

void UiSystem::RemoveLayout(Component& component) {
    if (std::erase_if(layouts_, [&](const Layout& layout) { return layout.component == &component; }) > 0) {
        ++layoutRemovals_;
    }
}

void UiSystem::RunLayouts() {
    // Parents before children: by depth in the hierarchy, a fitter before the group of its object.
    layoutPass_ = layouts_;
    for (auto& layout : layoutPass_) {
        int depth = 0;
        for (const Transform* at = layout.component->GetTransform().Parent(); at != nullptr;
             at = at->Parent()) {
            ++depth;
        }
        layout.depth = depth * 2 + (layout.controller->SizesItself() ? 0 : 1);
    }
    std::sort(layoutPass_.begin(), layoutPass_.end(),
              [](const Layout& a, const Layout& b) { return a.depth < b.depth; });
    // A layout can disable another one; only then is the pass checked against the live list.
    const std::size_t removals = layoutRemovals_;
    const auto alive = [this, removals](const Layout& layout) {
        return layoutRemovals_ == removals ||
               std::any_of(layouts_.begin(), layouts_.end(),
                           [&](const Layout& l) { return l.component == layout.component; });
    };
    // Fitters size themselves bottom up from what their content needs, then everything is placed top
    // down (a group may have changed a fitted child's anchors).
    for (std::size_t i = layoutPass_.size(); i-- > 0;) {
        if (layoutPass_[i].controller->SizesItself() && alive(layoutPass_[i])) {
            layoutPass_[i].controller->SetLayout();
        }
    }
    for (const auto& layout : layoutPass_) {
        if (alive(layout)) {
            layout.controller->SetLayout();
        }
    }
}

void UiSystem::UpdateCanvases() {
    roots_.clear();
    for (Canvas* canvas : canvases_) {
        if (canvas->IsRootCanvas()) {
            roots_.push_back(canvas);
        }
    }
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        Canvas* canvas = roots_[i];
        if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
            continue;  // went away while another canvas was laid out
        }
        try {
            canvas->PlaceRoot();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    try {
        RunLayouts();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace Kestrel::Engine
