/*
 * Reads the two kinds of window path cache from JSON and looks up a window's template key by class
 * name. Both lookups scan their list in order and throw when nothing usable is found, so callers
 * never receive a blank key.
 */
#include "ui/WindowPathCache.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Exceptions.h"
#include "platform/json/Reader.h"

namespace Kestrel::Ui {
namespace {

// True for an empty string too. The unsigned char parameter matters, as std::isspace is undefined
// for negative values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

[[noreturn]] void ThrowMissing(const std::string& key) {
    throw ArgumentOutOfRangeException("No window template for \"" + key + "\" in the window path cache");
}

}  // namespace

void PathCacheEntry::ReadJson(const Json::Reader& reader) {
    reader("type", type);
    reader("path", path);
}

void WindowTemplateReference::ReadJson(const Json::Reader& reader) {
    reader("assetKey", assetKey);
    reader("subObjectName", subObjectName);
}

void WindowPathResourceCache::ReadJson(const Json::Reader& reader) {
    reader("cache", cache);
}

void WindowPathAddressableCache::ReadJson(const Json::Reader& reader) {
    reader("cache", cache);
}

std::string WindowPathResourceCache::GetPath(const std::string& key) const {
    for (const auto& entry : cache) {
        if (entry.type == key) {
            // The first entry of the class decides: if its path is blank, later entries are not
            // tried and the lookup throws.
            if (IsBlank(entry.path)) {
                break;
            }
            return entry.path;
        }
    }
    ThrowMissing(key);
}

std::string WindowPathAddressableCache::GetPath(const std::string& key) const {
    for (const auto& reference : cache) {
        // Here a blank asset key is skipped and the search goes on.
        if (reference.subObjectName == key && !IsBlank(reference.assetKey)) {
            return reference.assetKey;
        }
    }
    ThrowMissing(key);
}

}  // namespace Kestrel::Ui
