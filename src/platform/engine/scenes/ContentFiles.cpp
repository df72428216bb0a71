/*
 * Checks a content key name by name and, only once it passes, joins it to the root and folder and
 * reads that JSON file whole, giving an empty result for a missing file and an exception for a bad
 * key.
 */
#include "platform/engine/scenes/ContentFiles.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"

namespace Kestrel::Engine {

bool IsValidContentKey(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.back() == '/') {
        return false;
    }
    std::size_t start = 0;
    // For "a/b" the parts are [0,1) and [2,3), then start becomes 4 and the loop ends; "a//b"
    // yields an empty part and fails.
    while (start <= key.size()) {
        const std::size_t slash = std::min(key.find('/', start), key.size());
        const std::string_view part = key.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (const char c : part) {
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == ' ' || c == '_' || c == '-' || c == '.';
            if (!allowed) {
                return false;
            }
        }
        start = slash + 1;
    }
    return true;
}

std::optional<ContentFile> ReadContentFile(const std::filesystem::path& root, std::string_view folder,
                                           std::string_view key) {
    if (!IsValidContentKey(key)) {
        throw ArgumentException(fmt::format("\"{}\" is not a valid content key", key));
    }
    const std::string relative = fmt::format("{}/{}.json", folder, key);
    const std::filesystem::path path = root / std::filesystem::path(relative);
    std::error_code error;
    // An empty root would make the path relative to the working directory. The error_code overload
    // reports a failed lookup as false instead of throwing.
    if (root.empty() || !std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw IOException(fmt::format("{}: cannot be read", relative));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ContentFile{text.str(), relative};
}

}  // namespace Kestrel::Engine
