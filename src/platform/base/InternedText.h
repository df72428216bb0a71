#pragma once

#include <string_view>

namespace Kestrel {

// The one lasting copy of a text: equal texts give views of the same characters, which stay valid
// until the process ends. For the few ids that per-frame records carry (who struck a hit), so
// that a record made every frame copies a view instead of the text. Every text interned is kept:
// intern ids, not arbitrary input.
std::string_view Intern(std::string_view text);

}  // namespace Kestrel
