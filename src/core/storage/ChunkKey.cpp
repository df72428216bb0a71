/*
 * Accepts keys by a list of allowed characters rather than forbidden ones, so separators, blanks
 * and non-ASCII bytes are refused.
 */
#include "core/storage/ChunkKey.h"

#include <string>

#include "platform/base/Exceptions.h"

namespace Kestrel {

bool IsValidChunkName(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") {
        return false;
    }
    for (char c : segment) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool IsValidChunkKey(std::string_view key) {
    const auto slash = key.find('/');
    if (slash == std::string_view::npos) {
        return IsValidChunkName(key);
    }
    // Splitting at the first slash is enough: in "a/b/c" the second one stays in "b/c", where the
    // character check refuses it. "/a" and "a/" fail on their empty segment.
    return IsValidChunkName(key.substr(0, slash)) && IsValidChunkName(key.substr(slash + 1));
}

void ValidateChunkKey(std::string_view key) {
    if (IsValidChunkKey(key)) {
        return;
    }
    std::string shown;
    // The message shows at most 200 bytes, with control characters as "?", so a long or multi-line
    // key cannot break it up.
    for (char c : key.substr(0, 200)) {
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
    throw ArgumentException("Invalid chunk key \"" + shown +
                            "\": a key is one or two names joined by \"/\", each of letters, digits, \"_\", "
                            "\"-\" and \".\"");
}

}  // namespace Kestrel
