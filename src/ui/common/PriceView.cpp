/*
 * Fills one price entry from its Data and answers its taps. The pool hands each spawn to
 * OnSpawned, which stores the data before drawing it; ShowMe and ShowHint later read that stored
 * copy, so they act on the latest spawn. Both quest services may be null, and then the step that
 * needs them is skipped.
 */
#include "ui/common/PriceView.h"

#include <optional>
#include <vector>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/hints/IHintService.h"
#include "quests/hints/IPopupMessage.h"
#include "ui/common/NumberFormatters.h"

namespace Cobbleton::Ui {

void PriceView::Pool::Reinitialize(const std::shared_ptr<PriceView>& item, Kestrel::Engine::Transform* parent,
                                   Data data) {
    item->OnSpawned(parent, std::move(data));
}

void PriceView::DeclareFields(Kestrel::Engine::FieldList<PriceView>& fields) {
    fields.Add("icon", &PriceView::icon)
        .Add("counter", &PriceView::counter)
        .Add("available", &PriceView::available)
        .Add("unavailable", &PriceView::unavailable)
        .Add("showMe", &PriceView::showMe);
}

void PriceView::Construct(std::shared_ptr<Quest::IHintService> hints, std::shared_ptr<Quest::IPopupMessage> popup) {
    hintService = std::move(hints);
    popupMessage = std::move(popup);
}

void PriceView::OnSpawned(Kestrel::Engine::Transform* parent, Data value) {
    data = std::move(value);
    GetTransform().SetParent(parent, false);
    if (Kestrel::Engine::Image* image = icon.Get()) {
        image->SetSprite(data.Sprite);
    }
    if (Kestrel::Engine::Text* text = counter.Get()) {
        text->SetText(NumberNotation::ToNotation(data.Count));
        text->SetColor(data.HasEnoughResources ? available : unavailable);
    }
    // A null action hides the button, so a view reused from the pool does not keep the button of
    // its previous item. A non-null pointer to an empty function still shows it.
    if (Kestrel::Engine::GameObject* button = showMe.Get()) {
        button->SetActive(data.OnShowMeTapAction != nullptr);
    }
}

void PriceView::ShowMe() {
    if (hintService) {
        auto condition = std::make_shared<Quest::Conditions::GetResourceConditionData>();
        condition->itemId = data.ItemId;
        hintService->TryShow(std::move(condition), std::nullopt, true, false, {}).Forget();
    }
    // Both the pointer and the function inside it are tested, because calling an empty
    // std::function throws. The action runs even when there is no hint service.
    if (data.OnShowMeTapAction && *data.OnShowMeTapAction) {
        (*data.OnShowMeTapAction)();
    }
}

void PriceView::ShowHint() {
    if (!data.Hint.IsEmpty() && popupMessage) {
        popupMessage->ShowText(data.Hint);
    }
}

}  // namespace Cobbleton::Ui
