#pragma once

#include <string_view>

#include "platform/engine/localization/LocalizeStringEvent.h"

namespace Kestrel {

class LocalizeStringEventExtensions {
public:
    // Shows the entry `entryName` of the component's table; with no entry name, drops the string and
    // empties the text it drives (which would otherwise keep the previous string).
    static void SetEntryOrEmpty(Engine::LocalizeStringEvent& localizeStringEvent, std::string_view entryName);
};

}  // namespace Kestrel
