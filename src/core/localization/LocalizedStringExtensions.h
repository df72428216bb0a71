#pragma once

#include <optional>
#include <string>

#include "platform/engine/localization/LocalizedString.h"

namespace Kestrel {

class LocalizedStringExtensions {
public:
    // Null, or refers to no entry.
    static bool IsEmpty(const Engine::LocalizedString* s);
    // The key name of the entry `ls` refers to, from its table of the selected locale; none for an
    // empty reference, an entry the table does not know, or a table that is not loaded (logged).
    static std::optional<std::string> TryResolveKeyName(const Engine::LocalizedString* ls);
};

}  // namespace Kestrel
