#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Event.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/engine/ui/Text.h"

namespace Kestrel::Engine {

// Shows one localized string: whenever it is enabled, its string or arguments are refreshed, or the
// selected locale changes, it resolves the text (once its table has loaded) and publishes it through
// OnUpdateString. The text component it drives (`text`, the editor's wiring of that event) takes every
// string published, also one code raises (OnUpdateString("") clears it). An empty string publishes
// nothing by itself.
class LocalizeStringEvent final : public Component {
public:
    // {"stringReference": {"table": "UI", "entry": "play"}, "text": {"ref": 12}}
    static void DeclareFields(FieldList<LocalizeStringEvent>& fields) {
        fields.Add("stringReference", &LocalizeStringEvent::string_).Add("text", &LocalizeStringEvent::text_);
    }

    LocalizeStringEvent();

    const LocalizedString& StringReference() const { return string_; }
    LocalizedString& StringReference() { return string_; }
    // Replaces the string and refreshes.
    void SetStringReference(LocalizedString string);
    void SetTable(TableReference table);
    void SetEntry(TableEntryReference entry);

    // Resolves and publishes the text again (with the string's current arguments), when enabled and
    // active; a refresh still waiting for its table is replaced by the new one.
    void RefreshString();
    Event<const std::string&>& OnUpdateString() { return onUpdateString_; }
    // The text last published by a refresh.
    const std::string& LastText() const { return lastText_; }
    Text* Target() const { return text_.Get(); }
    void SetTarget(Text* text) { text_ = text; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Publish(std::uint64_t request);

    void Awake() override;

    LocalizedString string_;
    Ref<Text> text_;
    Event<const std::string&> onUpdateString_;
    std::string lastText_;
    std::uint64_t request_ = 0;
    EventSubscription localeSubscription_;
};

}  // namespace Kestrel::Engine
