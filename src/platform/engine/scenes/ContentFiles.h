#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrel::Engine {

// A key of the content pack ("Boot", "Units/Enemy"): '/'-separated names made of letters, digits,
// ' ', '_', '-' and '.', none of them "." or "..", nothing absolute. Keys name files only after this
// check, so that no key reaches outside the pack.
bool IsValidContentKey(std::string_view key);

struct ContentFile {
    std::string text;
    // The file relative to the pack ("scenes/Boot.json"), for messages.
    std::string displayName;
};

// <root>/<folder>/<key>.json, or nothing when it does not exist. An invalid key throws
// ArgumentException; an unreadable file throws IOException.
std::optional<ContentFile> ReadContentFile(const std::filesystem::path& root, std::string_view folder,
                                           std::string_view key);

}  // namespace Kestrel::Engine
