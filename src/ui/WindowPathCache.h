#pragma once

#include <string>
#include <vector>

#include "core/assets/DataAsset.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/IWindowPathResolver.h"

namespace Kestrel::Ui {

// A settings asset that maps window classes to their templates.
class WindowPathCacheBase : public DataAsset, public IWindowPathResolver {};

// One window class and the key of its template.
struct PathCacheEntry {
    std::string type;
    std::string path;

    static void DeclareFields(Engine::FieldList<PathCacheEntry>& fields) {
        fields.Add("type", &PathCacheEntry::type).Add("path", &PathCacheEntry::path);
    }
    void ReadJson(const Json::Reader& reader);
};

// Window templates by class name ("type") and template key ("path"). In the pack:
// {"type": "WindowPathResourceCache", "cache": [{"type": "TermsWindow", "path": "Windows/TermsWindow"}]}.
class WindowPathResourceCache final : public WindowPathCacheBase {
public:
    void ReadJson(const Json::Reader& reader) override;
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

    void ReadJson(const Json::Reader& reader);
};

// In the pack: {"type": "WindowPathAddressableCache", "cache": [{"assetKey": "Windows/TermsWindow",
// "subObjectName": "TermsWindow"}]}.
class WindowPathAddressableCache final : public WindowPathCacheBase {
public:
    void ReadJson(const Json::Reader& reader) override;
    WindowPathAddressableCache() = default;
    explicit WindowPathAddressableCache(std::vector<WindowTemplateReference> references)
        : cache(std::move(references)) {}

    std::string GetPath(const std::string& key) const override;

    std::vector<WindowTemplateReference> cache;
};

}  // namespace Kestrel::Ui
