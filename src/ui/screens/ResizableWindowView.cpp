#include "ui/screens/ResizableWindowView.h"

#include <algorithm>

namespace Cobbleton::Ui {

void ResizableWindowView::DeclareFields(Kestrel::Engine::FieldList<ResizableWindowView>& fields) {
    fields.Add("list", &ResizableWindowView::list).Add("emptyState", &ResizableWindowView::emptyState);
}

void ResizableWindowView::SetSlotCount(int count) {
    slotCount = std::max(count, 0);
    if (auto* object = list.Get()) {
        object->SetActive(slotCount > 0);
    }
    if (auto* object = emptyState.Get()) {
        object->SetActive(slotCount == 0);
    }
}

}  // namespace Cobbleton::Ui
