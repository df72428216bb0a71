#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

// The frame of a list window: grows its content with the entries up to `maxViews` of them (then the
// list scrolls elastically), and shows its empty-state object while there are none.
class ResizableWindowView final : public Kestrel::Engine::Component {
public:
    // "mask", "emptySlot", "content", "layoutGroup", "scrollRect", "maxViews", "viewSize",
    // "topPadding", "bottomPadding".
    static void DeclareFields(Kestrel::Engine::FieldList<ResizableWindowView>& fields);

    // 0 or less shows the empty state.
    void SetSlotCount(int count);
    // The content height for `entries` entries, clamped to what the mask leaves inside the paddings
    // (never below 0, even for a mask smaller than its paddings). Without a mask the content keeps
    // its height.
    float CalculateSize(int entries) const;
    // The last count given.
    int SlotCount() const { return slotCount; }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> mask;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> emptySlot;  // optional
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> content;
    Kestrel::Engine::Ref<Kestrel::Engine::VerticalLayoutGroup> layoutGroup;
    Kestrel::Engine::Ref<Kestrel::Engine::ScrollRect> scrollRect;
    int maxViews = 0;
    float viewSize = 0;
    float topPadding = 0;
    float bottomPadding = 0;

private:
    int slotCount = 0;
};

}  // namespace Cobbleton::Ui
