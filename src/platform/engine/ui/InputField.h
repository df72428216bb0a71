#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace Kestrel::Engine {

// A line of editable text shown in its text component. A click focuses it; while focused, what the
// keyboard types (TypeText) is added at the end, one character at a time, each through the
// validation filter, which may replace it or drop it by returning 0, and within the character limit
// (0 for none). OnValueChanged hears of every change of the text but SetTextWithoutNotify's;
// OnEndEdit of the end of editing, with the text; OnSubmit of a submit.
class InputField final : public Selectable, public IPointerClickHandler {
public:
    // (the text so far, where the character goes, the character) -> the character kept, or 0.
    using ValidateInput = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    static void DeclareFields(FieldList<InputField>& fields);

    const std::string& GetText() const { return text_; }
    // The whole text, cut to the character limit; no filter applies.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);

    const ValidateInput& OnValidateInput() const { return onValidateInput_; }
    // An empty function removes the filter.
    void SetOnValidateInput(ValidateInput validate) { onValidateInput_ = std::move(validate); }

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    // Ends editing: OnEndEdit hears the text.
    void DeactivateInputField();
    // Typed characters (UTF-8), added while focused and interactable; ignored otherwise.
    void TypeText(std::string_view typed);
    // The last character typed goes (while focused).
    void Backspace();
    // The keyboard's submit: OnSubmit, then the end of editing.
    void Submit();

    EngineEvent<const std::string&>& OnValueChanged() { return onValueChanged_; }
    EngineEvent<const std::string&>& OnEndEdit() { return onEndEdit_; }
    EngineEvent<const std::string&>& OnSubmit() { return onSubmit_; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void OnDisable() override;
    void Set(std::string text, bool notify);
    int Length() const;

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    ValidateInput onValidateInput_;
    bool focused_ = false;
    EngineEvent<const std::string&> onValueChanged_;
    EngineEvent<const std::string&> onEndEdit_;
    EngineEvent<const std::string&> onSubmit_;
};

}  // namespace Kestrel::Engine
