/*
 * Edits a UTF-8 text one character at a time while the field has focus. Typing, deleting and
 * direct assignment all end in Set, which applies the character limit, updates the text component
 * and then tells the listeners. Limits and positions count code points, not bytes.
 */
#include "platform/engine/ui/InputField.h"

#include <algorithm>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Utf8.h"

namespace Kestrel::Engine {

namespace {

// The first `count` characters of a text.
std::string_view Leading(std::string_view text, int count) {
    // A byte offset that moves by whole code points, so the cut never splits one: two characters
    // of "aéb" are three bytes.
    std::size_t at = 0;
    for (int i = 0; i < count && at < text.size(); ++i) {
        TextUtilities::NextCodePoint(text, at);
    }
    return text.substr(0, at);
}

}  // namespace

void InputField::DeclareFields(FieldList<InputField>& fields) {
    fields.Include<Selectable>()
        .Add("text", &InputField::text_)
        .Add("characterLimit", &InputField::characterLimit_)
        .Add("textComponent", &InputField::textComponent_)
        .Add("onValueChanged", &InputField::onValueChanged_)
        .Add("onEndEdit", &InputField::onEndEdit_)
        .Add("onSubmit", &InputField::onSubmit_)
        .Method("SetText", &InputField::SetText);
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) {
        throw ArgumentOutOfRangeException("The character limit cannot be negative");
    }
    characterLimit_ = limit;
    if (limit > 0 && Length() > limit) {
        // The view points into text_, which Set replaces, so it is copied first.
        Set(std::string(Leading(text_, limit)), true);
    }
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text != nullptr) {
        // Set updates the component only on a change, so a new one is given the current text here.
        text->SetText(text_);
    }
}

void InputField::ActivateInputField() {
    if (IsInteractable()) {
        focused_ = true;
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Focus is cleared before the event, so a listener that deactivates the field again does not
    // raise OnEndEdit twice.
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::TypeText(std::string_view typed) {
    if (!focused_ || !IsInteractable()) {
        return;
    }
    // The characters gather in a copy, so one call raises OnValueChanged at most once, and the
    // filter sees those already accepted.
    std::string text = text_;
    int length = Length();
    for (std::size_t at = 0; at < typed.size();) {
        // Dropped characters do not count: with a limit of 3 and "ab" present, typing "xyz" gives
        // "abx".
        if (characterLimit_ > 0 && length >= characterLimit_) {
            break;
        }
        auto added = static_cast<char32_t>(TextUtilities::NextCodePoint(typed, at));
        if (onValidateInput_) {
            added = onValidateInput_(text, length, added);
        }
        if (added == 0) {
            continue;
        }
        Utf8::AppendCodePoint(text, added);
        ++length;
    }
    if (text != text_) {
        Set(std::move(text), true);
    }
}

void InputField::Backspace() {
    if (!focused_ || !IsInteractable() || text_.empty()) {
        return;
    }
    Set(std::string(Leading(text_, Length() - 1)), true);
}

void InputField::Submit() {
    if (!focused_) {
        return;
    }
    onSubmit_.Invoke(text_);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Set(std::string text, bool notify) {
    // A text has at least as many bytes as characters, so one within the limit in bytes needs no
    // decoding.
    if (characterLimit_ > 0 && text.size() > static_cast<std::size_t>(characterLimit_)) {
        text.resize(Leading(text, characterLimit_).size());
    }
    if (text == text_) {
        return;
    }
    // The new text is stored and shown before listeners run, so they read the new value from the
    // field.
    text_ = std::move(text);
    if (Text* shown = textComponent_.Get()) {
        shown->SetText(text_);
    }
    if (notify) {
        onValueChanged_.Invoke(text_);
    }
}

int InputField::Length() const {
    int count = 0;
    for (std::size_t at = 0; at < text_.size(); ++count) {
        TextUtilities::NextCodePoint(text_, at);
    }
    return count;
}

}  // namespace Kestrel::Engine
