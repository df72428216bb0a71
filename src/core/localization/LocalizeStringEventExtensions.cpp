/*
 * Points a component at an entry by name or, for an empty name, clears its reference and then
 * raises the update event by hand, so that listeners receive an empty string.
 */
#include "core/localization/LocalizeStringEventExtensions.h"

#include <string>

namespace Kestrel {

void LocalizeStringEventExtensions::SetEntryOrEmpty(Engine::LocalizeStringEvent& localizeStringEvent,
                                                    std::string_view entryName) {
    if (!entryName.empty()) {
        localizeStringEvent.SetEntry(Engine::TableEntryReference(std::string(entryName)));
        return;
    }
    localizeStringEvent.SetStringReference(Engine::LocalizedString());
    localizeStringEvent.OnUpdateString().Raise(std::string());
}

}  // namespace Kestrel
