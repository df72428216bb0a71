#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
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
            auto& rect = canvas->GetRectTransform();
            rect.Apply();
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

}  // namespace Kestrel::Engine
