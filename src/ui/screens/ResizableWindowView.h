#pragma once

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Ui {

// The frame of a list window: shows the list while it has entries and its empty-state object
// while it has none. (Sizing the frame to the entries is left to the layout.)
class ResizableWindowView final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ResizableWindowView>& fields);

    // 0 or less shows the empty state.
    void SetSlotCount(int count);
    int SlotCount() const { return slotCount; }

    // Both optional.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> list;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> emptyState;

private:
    int slotCount = 0;
};

}  // namespace Cobbleton::Ui
