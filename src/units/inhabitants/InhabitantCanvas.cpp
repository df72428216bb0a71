/*
 * Puts text into an inhabitant's speech bubble, shows and hides that bubble and its progress bar,
 * and answers taps with a hint. InhabitantCanvas is a thin front: it passes each call to its popup
 * or bar and does nothing, or reports false or empty, when that part is absent. InhabitantHint
 * stands apart from the canvas and sends its text to the popup message service instead.
 */
#include "units/inhabitants/InhabitantCanvas.h"

#include <string>

#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "quests/hints/IPopupMessage.h"
#include "ui/common/CommonControls.h"
#include "world/conditions/HintData.h"

namespace Cobbleton::Units {

namespace Engine = Kestrel::Engine;

void InhabitantMessagePopup::DeclareFields(Engine::FieldList<InhabitantMessagePopup>& fields) {
    fields.Add("message", &InhabitantMessagePopup::message);
}

void InhabitantMessagePopup::SetMessage(const Engine::LocalizedString& text) {
    // Stored before the label is looked up, so Message() gives the right text even for a popup
    // that has no label.
    text_ = text.IsEmpty() ? Engine::LocalizedString() : text;
    Engine::LocalizeStringEvent* label = message.Get();
    if (label == nullptr) {
        return;
    }
    label->SetStringReference(text_);
    // An empty reference is backed up by raising an empty string by hand, so that listeners on the
    // label are handed a blank text in place of the last message.
    if (text_.IsEmpty()) {
        label->OnUpdateString().Raise(std::string());
    }
}

void InhabitantMessagePopup::Show() {
    GetGameObject().SetActive(true);
}
void InhabitantMessagePopup::Hide() {
    GetGameObject().SetActive(false);
}
bool InhabitantMessagePopup::IsActive() const {
    // Its own switch: a bubble shown while its canvas is hidden stays shown, it is not shown again.
    return GetGameObject().ActiveSelf();
}

// The label's own reference decides when there is a label, so a text that was authored on it
// counts even if SetMessage was not called; text_ is the fallback.
bool InhabitantMessagePopup::IsEmpty() const {
    const Engine::LocalizeStringEvent* label = message.Get();
    return label != nullptr ? label->StringReference().IsEmpty() : text_.IsEmpty();
}

void InhabitantCanvas::DeclareFields(Engine::FieldList<InhabitantCanvas>& fields) {
    fields.Add("messagePopup", &InhabitantCanvas::messagePopup)
        .Add("progressBar", &InhabitantCanvas::progressBar);
}

void InhabitantCanvas::SetMessage(const Engine::LocalizedString& text) {
    if (InhabitantMessagePopup* popup = messagePopup.Get()) {
        popup->SetMessage(text);
    }
}

const Engine::LocalizedString& InhabitantCanvas::Message() const {
    // Static because the method returns a reference, which must stay valid after the call when
    // there is no popup to take it from.
    static const Engine::LocalizedString none;
    const InhabitantMessagePopup* popup = messagePopup.Get();
    return popup != nullptr ? popup->Message() : none;
}

void InhabitantCanvas::ShowMessagePopup() {
    if (InhabitantMessagePopup* popup = messagePopup.Get()) {
        popup->Show();
    }
}

void InhabitantCanvas::HideMessagePopup() {
    if (InhabitantMessagePopup* popup = messagePopup.Get()) {
        popup->Hide();
    }
}

bool InhabitantCanvas::IsMessagePopupActive() const {
    const InhabitantMessagePopup* popup = messagePopup.Get();
    return popup != nullptr && popup->IsActive();
}

// False without a popup as well as for a blank one, which keeps the message system's cycle from
// showing or announcing an empty bubble.
bool InhabitantCanvas::HasMessage() const {
    const InhabitantMessagePopup* popup = messagePopup.Get();
    return popup != nullptr && !popup->IsEmpty();
}

void InhabitantCanvas::StartProgressBarFilling(float duration) {
    if (Ui::TimedProgressBar* bar = progressBar.Get()) {
        bar->StartFilling(duration, true, true);
    }
}

void InhabitantCanvas::SetProgressBarActive(bool active) {
    if (Ui::TimedProgressBar* bar = progressBar.Get()) {
        bar->SetActive(active);
    }
}

Engine::RectTransform* InhabitantCanvas::Rectangle() const {
    return GetGameObject().GetComponent<Engine::RectTransform>();
}

void InhabitantHint::Construct(std::shared_ptr<Quest::IPopupMessage> popupMessage) {
    popupMessage_ = std::move(popupMessage);
}

void InhabitantHint::OnTap(Engine::Vector3) {
    // The null test on hint_ has to come first, as the next one reads through it. The popup
    // service is an optional dependency, so a tap without it does nothing.
    if (!hint_ || hint_->Hint().IsEmpty() || !popupMessage_) {
        return;
    }
    // The tapped point is ignored: the text is placed at this object's own position, wherever on
    // it the tap landed.
    popupMessage_->ShowText(hint_->Hint(), GetGameObject().GetTransform().Position());
}

}  // namespace Cobbleton::Units
