#pragma once

#include <string_view>

namespace Kestrel {

// A chunk key becomes a file path, and keys also arrive inside snapshots from the backend, so
// only plain names pass: one or two segments joined by "/" ("game-state", "stages/LOC_HOME"),
// each made of letters, digits, "_", "-" and ".", and neither "." nor "..".
bool IsValidChunkKey(std::string_view key);
bool IsValidChunkName(std::string_view segment);

// Throws ArgumentException naming the key when it is not valid.
void ValidateChunkKey(std::string_view key);

}  // namespace Kestrel
