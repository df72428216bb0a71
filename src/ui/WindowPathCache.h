#pragma once

#include <string>
#include <vector>

#include "ui/IWindowPathResolver.h"

namespace Kestrel::Ui {

// A settings asset that maps window classes to their templates.
class WindowPathCacheBase : public IWindowPathResolver {};

// One window class and the key of its template.
struct PathCacheEntry {
    std::string type;
    std::string path;
};

// Window templates by class name ("type") and template key ("path").
class WindowPathResourceCache final : public WindowPathCacheBase {
public:
    WindowPathResourceCache() = default;
    explicit WindowPathResourceCache(std::vector<PathCacheEntry> entries) : cache(std::move(entries)) {}

    // The first entry of `key` with a path that is not blank; otherwise an out-of-range error naming
    // the class.
    std::string GetPath(const std::string& key) const override;

    std::vector<PathCacheEntry> cache;
};

// Addressable references to window templates: the asset key and the sub-object name (the class).
struct WindowTemplateReference {
    std::string assetKey;
    std::string subObjectName;
};

class WindowPathAddressableCache final : public WindowPathCacheBase {
public:
    WindowPathAddressableCache() = default;
    explicit WindowPathAddressableCache(std::vector<WindowTemplateReference> references)
        : cache(std::move(references)) {}

    std::string GetPath(const std::string& key) const override;

    std::vector<WindowTemplateReference> cache;
};

}  // namespace Kestrel::Ui
