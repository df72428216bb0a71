#pragma once

#include "platform/engine/math/Color.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Helpers {

// Two colours set in the editor: one for the enabled look, one for the disabled.
struct ColorToggler {
    Kestrel::Engine::Color enabledColor;
    Kestrel::Engine::Color disabledColor;

    Kestrel::Engine::Color GetColor(bool isEnabled) const { return isEnabled ? enabledColor : disabledColor; }

    // "enabledColor", "disabledColor".
    static void DeclareFields(Kestrel::Engine::FieldList<ColorToggler>& fields) {
        fields.Add("enabledColor", &ColorToggler::enabledColor).Add("disabledColor", &ColorToggler::disabledColor);
    }
};

}  // namespace Cobbleton::Helpers
