#pragma once

#include <vector>

#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel {

// Drives one localize-string component: its string, its arguments, whether its object shows.
// A missing component throws NullReferenceException.
class LocalizedTextArgumentDisplay {
public:
    // {"localizeEvent": <reference to the component>}
    static void DeclareFields(Engine::FieldList<LocalizedTextArgumentDisplay>& fields) {
        fields.Add("localizeEvent", &LocalizedTextArgumentDisplay::localizeEvent);
    }

    const Engine::LocalizedString& StringReference() const { return localizeEvent->StringReference(); }
    void SetStringReference(Engine::LocalizedString value) {
        localizeEvent->SetStringReference(std::move(value));
    }

    // Replaces the string's arguments and refreshes the text.
    void SetArguments(std::vector<Engine::LocalizedArgument> arguments);
    void SetActive(bool isActive);

    Engine::Ref<Engine::LocalizeStringEvent> localizeEvent;
};

}  // namespace Kestrel
