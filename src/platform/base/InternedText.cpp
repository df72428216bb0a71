#include "platform/base/InternedText.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>

namespace Kestrel {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace

std::string_view Intern(std::string_view text) {
    // Nodes never move, so the views stay valid as the set grows.
    static std::mutex guard;
    static std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
    std::lock_guard lock(guard);
    auto found = texts.find(text);
    if (found == texts.end()) {
        found = texts.emplace(text).first;
    }
    return *found;
}

}  // namespace Kestrel
