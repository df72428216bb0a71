#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/addressables/ResourceLocation.h"

namespace Kestrel::Content {

// One file of a bundle: its path inside the bundle folder, its size and the MD5 of its bytes.
struct CatalogFile {
    std::string path;
    std::int64_t size = 0;
    std::string hash;
};

// A bundle is a folder of content files below the content root, listed file by file. Its size is the
// sum of its files; its hash is the MD5 of the lines "<path>\n<file hash>\n" of its files in listed
// (sorted) order. A remote bundle is fetched from the content server into the bundle cache before use;
// a local one is read where it lies.
struct CatalogBundle {
    std::string name;
    std::string folder;
    bool remote = false;
    std::vector<std::string> dependencies;  // names of bundles this one needs
    std::int64_t size = 0;
    std::string hash;
    std::vector<CatalogFile> files;  // sorted by path
};

// An addressable asset: a key, a type that names its provider, the bundle and file it is read from,
// and labels that select groups of assets.
struct CatalogEntry {
    std::string key;
    std::string type;
    std::string bundle;
    std::string file;
    std::vector<std::string> labels;
};

// The catalog file ("catalog.json") of a content pack; the format is described in assets/README-content.md.
// Everything in it may come from a server, so parsing checks it whole: names, safe relative paths,
// hashes, and that every entry's bundle and file exist.
class ContentCatalog {
public:
    static constexpr std::string_view FileName = "catalog.json";
    static constexpr std::string_view HashFileName = "catalog.hash";

    enum class ParseMode : std::uint8_t {
        Checked,
        // For the catalog tool: bundles need no files, sizes or hashes yet; those are refreshed from disk.
        Authoring,
    };

    // Throws Kestrel::FormatException naming `sourceName` and what is wrong.
    static ContentCatalog Parse(std::string_view json, std::string_view sourceName,
                                ParseMode mode = ParseMode::Checked);
    // Indented two spaces, members in a fixed order; ends with a line break.
    std::string ToJson() const;

    std::string catalogId;
    std::vector<CatalogBundle> bundles;
    std::vector<CatalogEntry> entries;

    const CatalogBundle* FindBundle(std::string_view name) const;
    const CatalogFile* FindFile(const CatalogBundle& bundle, std::string_view path) const;

    static std::string ComputeBundleHash(const CatalogBundle& bundle);
    // Lists the files found in each bundle's folder below `contentRoot` (sorted, hidden files left out)
    // with their sizes and hashes, and sets each bundle's size and hash from them. Throws
    // Kestrel::IOException when a bundle folder is missing.
    void RefreshBundles(const std::filesystem::path& contentRoot);
    // What is wrong between the catalog and the files below `contentRoot`: files missing, unlisted or
    // changed, entries without their file. Empty when they agree.
    std::vector<std::string> FindMismatches(const std::filesystem::path& contentRoot) const;
    // A relative path of non-empty segments of [A-Za-z0-9_.-], none of them "." or "..".
    static bool IsSafeRelativePath(std::string_view path);
    // A non-empty name of [A-Za-z0-9_.-], not "." or "..".
    static bool IsValidName(std::string_view name);
};

// The locations of a catalog, looked up by key or label. Bundle locations are shared by the assets
// that need them.
class LocationMap {
public:
    // `bundleAddress` gives the internal id of a bundle location (its folder or its address).
    LocationMap(const ContentCatalog& catalog,
                const std::function<std::string(const CatalogBundle&)>& bundleAddress);

    // Assets whose key is `key` or that carry `key` as a label, in catalog order; empty when none.
    const std::vector<ResourceLocationPtr>& Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return !Find(key).empty(); }
    const std::vector<ResourceLocationPtr>& AllAssets() const { return assets_; }
    const std::vector<ResourceLocationPtr>& AllBundles() const { return bundles_; }

private:
    std::vector<ResourceLocationPtr> assets_;
    std::vector<ResourceLocationPtr> bundles_;
    std::map<std::string, std::vector<ResourceLocationPtr>, std::less<>> byKey_;
};

}  // namespace Kestrel::Content
