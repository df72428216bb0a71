/*
 * Drives the hint balloon's view: it picks which elements are visible for a layout, fills them
 * from the hint's content and fires the show and hide animations. Show and UpdateContent both
 * switch the layout first and render second, because rendering goes by the stored layout. Show
 * adds the animator trigger, so UpdateContent suits a balloon that is already up. Hide empties the
 * content and fires the other trigger. An element the scene leaves unset is skipped.
 */
#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "stages/components/ContextBalloonComponent.h"

namespace Cobbleton::Stages {

using namespace Kestrel::Engine;

namespace {

// Hashed once at start-up, so firing a trigger does no string lookup by name.
const int ShowTrigger = Animator::StringToHash("showTrigger");
const int HideTrigger = Animator::StringToHash("hideTrigger");

[[noreturn]] void Unsupported(HintType type) {
    throw Kestrel::NotImplementedException(fmt::format("Тип {0} не поддерживается", static_cast<int>(type)));
}

// Switches the element's whole game object, so its children go with it; an unset or destroyed
// reference is ignored.
template <class T>
void SetShown(const Ref<T>& element, bool shown) {
    if (T* found = element.Get()) {
        found->GetGameObject().SetActive(shown);
    }
}

// The arguments count too: the same string entry with 3 and then with 5 as its argument has to be
// rendered again.
bool SameString(const LocalizedString& a, const LocalizedString& b) {
    return a == b && a.Arguments() == b.Arguments();
}

// An unchanged string is not rendered again: a balloon kept up frame after frame costs nothing.
void SetMessage(const Ref<LocalizeStringEvent>& binding, const std::shared_ptr<const LocalizedString>& message) {
    LocalizeStringEvent* found = binding.Get();
    if (found == nullptr) {
        return;
    }
    // Stands in for a missing message, so null clears the text through the same comparison as a
    // real string.
    static const LocalizedString none;
    const LocalizedString& wanted = message ? *message : none;
    if (SameString(found->StringReference(), wanted)) {
        return;
    }
    found->SetStringReference(wanted);
    found->RefreshString();
}

void SetCaption(const Ref<LocalizeStringEvent>& binding, const std::shared_ptr<const LocalizedString>& caption) {
    LocalizeStringEvent* found = binding.Get();
    if (found == nullptr) {
        return;
    }
    static const LocalizedString none;
    const LocalizedString& wanted = caption ? *caption : none;
    if (!SameString(found->StringReference(), wanted)) {
        found->SetStringReference(wanted);
    }
}

// Compares sprites by pointer, and a null sprite clears the image.
void SetIcon(const Ref<Image>& image, const std::shared_ptr<Sprite>& sprite) {
    if (Image* found = image.Get(); found != nullptr && found->GetSprite() != sprite) {
        found->SetSprite(sprite);
    }
}

}  // namespace

void ContextBalloon::DeclareFields(FieldList<ContextBalloon>& fields) {
    fields.Add("animator", &ContextBalloon::animator)
        .Add("text", &ContextBalloon::text)
        .Add("localizedMessage", &ContextBalloon::localizedMessage)
        .Add("icon", &ContextBalloon::icon)
        .Add("caption", &ContextBalloon::caption);
}

void ContextBalloon::InvalidateLayout(HintType type, bool force) {
    // The stored type starts as Default, so the first call has to be forced or the scene's own
    // visibility would stay as authored.
    if (!force && type == hintType) {
        return;
    }
    // The starting values are those of SimpleTextAndIcon, so each other case states its
    // differences: Detailed adds the caption, JustIcon drops the text.
    bool showText = true;
    bool showIcon = true;
    bool showCaption = false;
    TextAlignment alignment = TextAlignment::Left;
    switch (type) {
        case HintType::Default:
            showIcon = false;
            alignment = TextAlignment::Center;
            break;
        case HintType::JustIcon:
            showText = false;
            break;
        case HintType::SimpleTextAndIcon:
            break;
        case HintType::Detailed:
            showCaption = true;
            break;
        default:
            Unsupported(type);
    }
    SetShown(text, showText);
    if (showText && text.Get() != nullptr) {
        text->SetAlignment(alignment);
    }
    SetShown(icon, showIcon);
    SetShown(caption, showCaption);
    // Stored last: an unsupported type throws in the switch above, before any element or the
    // stored type has changed.
    hintType = type;
}

void ContextBalloon::RenderContent(const ShowContextHintFrame& content) {
    // Goes by the stored layout and not by content.type, so a direct call must follow
    // InvalidateLayout for the same type.
    switch (hintType) {
        case HintType::Default:
            SetMessage(localizedMessage, content.message);
            break;
        case HintType::JustIcon:
            SetIcon(icon, content.icon);
            break;
        case HintType::SimpleTextAndIcon:
            SetMessage(localizedMessage, content.message);
            SetIcon(icon, content.icon);
            break;
        case HintType::Detailed:
            SetMessage(localizedMessage, content.message);
            SetIcon(icon, content.icon);
            SetCaption(caption, content.caption);
            break;
        default:
            Unsupported(hintType);
    }
}

void ContextBalloon::Show(const ShowContextHintFrame& content) {
    // Content goes in before the trigger, so the balloon does not appear with the previous hint.
    UpdateContent(content);
    if (animator.Get() != nullptr) {
        animator->SetTrigger(ShowTrigger);
    }
}

void ContextBalloon::UpdateContent(const ShowContextHintFrame& content) {
    InvalidateLayout(content.type, false);
    RenderContent(content);
}

// Emptying the string also resets the comparison in SetMessage: the same hint shown again counts
// as changed and is rendered. The layout is kept, so a next hint of the same type skips the
// visibility work.
void ContextBalloon::Hide() {
    if (icon.Get() != nullptr) {
        icon->SetSprite(nullptr);
    }
    if (localizedMessage.Get() != nullptr) {
        localizedMessage->SetStringReference(LocalizedString());
    }
    if (caption.Get() != nullptr) {
        caption->SetStringReference(LocalizedString());
    }
    if (animator.Get() != nullptr) {
        animator->SetTrigger(HideTrigger);
    }
}

}  // namespace Cobbleton::Stages
