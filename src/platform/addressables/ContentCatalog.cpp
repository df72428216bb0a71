/*
 * Reads, checks, writes and refreshes the content catalog, and turns it into the locations that
 * keys and labels resolve to. Parse refuses a bad catalog with a FormatException, so later code
 * can rely on unique bundle names, known dependencies and plain relative paths. RefreshBundles
 * fills the file lists from the folders on disk, and FindMismatches compares the two without
 * changing either. File lists must stay sorted by path, because both the lookup and the bundle
 * hash depend on that order. LocationMap is built last, from a catalog that keeps these rules.
 */
#include "platform/addressables/ContentCatalog.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Md5.h"
#include "platform/bytes/Utf8.h"

namespace Kestrel::Content {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view source, const std::string& what) {
    throw FormatException("Content catalog " + std::string(source) + ": " + what);
}

// The cast matters because isalnum is undefined for negative values, which a plain char holds for
// non-ASCII bytes on many platforms.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
}

// Capital digits are refused because hashes are compared as plain text with the lower-case output
// of ComputeBundleHash.
bool IsHash(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The reference points into the given object, so it must not outlive that object.
const json& Member(const json& object, const char* name, std::string_view source, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) {
        Fail(source, where + " has no \"" + name + "\"");
    }
    return *it;
}

std::string Text(const json& object, const char* name, std::string_view source, const std::string& where) {
    const json& value = Member(object, name, source, where);
    if (!value.is_string()) {
        Fail(source, where + ": \"" + name + "\" must be a string");
    }
    return value.get<std::string>();
}

// Every other format refuses what it does not know, so a misspelt member fails here too.
void ExpectOnly(const json& object, std::initializer_list<std::string_view> names, std::string_view source,
                const std::string& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(names.begin(), names.end(), it.key()) == names.end()) {
            Fail(source, where + " has unknown member \"" + it.key() + "\"");
        }
    }
}

// Negative numbers, fractions and quoted numbers all fail the unsigned test. Even 12.0 is refused,
// since the parser stores it as a floating-point value.
std::int64_t Size(const json& object, std::string_view source, const std::string& where) {
    const json& value = Member(object, "size", source, where);
    // The parser keeps non-negative whole numbers unsigned; anything above int64 would wrap.
    if (!value.is_number_unsigned() ||
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        Fail(source, where + ": \"size\" must be a whole number of bytes");
    }
    return static_cast<std::int64_t>(value.get<std::uint64_t>());
}

// A missing list counts as empty, while a present one must be well formed. Repeated strings pass
// here: Parse refuses them for dependencies, and LocationMap tolerates them for labels.
std::vector<std::string> Names(const json& object, const char* name, std::string_view source,
                               const std::string& where) {
    std::vector<std::string> names;
    const auto it = object.find(name);
    if (it == object.end()) {
        return names;
    }
    if (!it->is_array()) {
        Fail(source, where + ": \"" + name + "\" must be a list");
    }
    for (const json& item : *it) {
        if (!item.is_string() || item.get<std::string>().empty()) {
            Fail(source, where + ": \"" + name + "\" must hold non-empty strings");
        }
        names.push_back(item.get<std::string>());
    }
    return names;
}

}  // namespace

// Slashes, backslashes and colons are not name characters, so a valid name is a single path
// segment and cannot name a drive or the parent folder.
bool ContentCatalog::IsValidName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && std::all_of(name.begin(), name.end(), IsNameChar);
}

bool ContentCatalog::IsSafeRelativePath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes the end of the path so that a trailing slash is caught: for "a/" the
    // second round starts at 2, finds an empty segment and refuses it. A leading or doubled slash
    // fails the same way.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsValidName(segment)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

// Feeds each path and file hash, in list order, into one MD5. The same files in another order give
// another hash, so the list must be sorted first. The line breaks keep neighbouring values apart,
// as neither a valid path nor a hash contains one.
std::string ContentCatalog::ComputeBundleHash(const CatalogBundle& bundle) {
    Md5 hasher;
    for (const CatalogFile& file : bundle.files) {
        hasher.Update(AsBytes(file.path));
        hasher.Update(AsBytes("\n"));
        hasher.Update(AsBytes(file.hash));
        hasher.Update(AsBytes("\n"));
    }
    return ToHexLower(hasher.Finish());
}

// Builds the catalog in a local object and returns it only after the last check, so a failure
// leaves nothing half read. Bundles come before entries because entries are resolved against them.
// Authoring mode skips the checks on sizes, hashes and file lists; Checked mode needs them all.
ContentCatalog ContentCatalog::Parse(std::string_view text, std::string_view source, ParseMode mode) {
    json root;
    try {
        root = json::parse(Utf8::SkipBom(text));
    } catch (const json::exception& error) {
        Fail(source, std::string("not valid JSON: ") + error.what());
    }
    if (!root.is_object()) {
        Fail(source, "the catalog must be a JSON object");
    }
    ExpectOnly(root, {"catalogId", "bundles", "entries"}, source, "the catalog");
    ContentCatalog catalog;
    catalog.catalogId = Text(root, "catalogId", source, "the catalog");
    if (!IsValidName(catalog.catalogId)) {
        Fail(source, "invalid catalogId \"" + catalog.catalogId + "\"");
    }

    const json& bundles = Member(root, "bundles", source, "the catalog");
    if (!bundles.is_array()) {
        Fail(source, "\"bundles\" must be a list");
    }
    std::unordered_map<std::string, std::size_t> bundleIndex;
    for (const json& item : bundles) {
        if (!item.is_object()) {
            Fail(source, "every bundle must be an object");
        }
        CatalogBundle bundle;
        bundle.name = Text(item, "name", source, "a bundle");
        const std::string where = "bundle \"" + bundle.name + "\"";
        if (!IsValidName(bundle.name)) {
            Fail(source, "invalid " + where + " name");
        }
        // The computed members are allowed in both modes, so a catalog that was already filled in
        // can be parsed again for authoring, where their values are ignored.
        ExpectOnly(item, {"name", "folder", "remote", "dependencies", "size", "hash", "files"}, source, where);
        // The index stored is the place this bundle takes when it is appended below. Nothing else
        // may be appended in between, or the entries would resolve to the wrong bundle.
        if (!bundleIndex.emplace(bundle.name, catalog.bundles.size()).second) {
            Fail(source, where + " is listed twice");
        }
        bundle.folder = Text(item, "folder", source, where);
        if (!IsSafeRelativePath(bundle.folder)) {
            Fail(source, where + ": unsafe folder \"" + bundle.folder + "\"");
        }
        if (const auto remote = item.find("remote"); remote != item.end()) {
            if (!remote->is_boolean()) {
                Fail(source, where + ": \"remote\" must be true or false");
            }
            bundle.remote = remote->get<bool>();
        }
        bundle.dependencies = Names(item, "dependencies", source, where);
        // Holds views of the strings in the dependency list, which must not change while the set
        // is in use.
        std::set<std::string_view> needed;
        for (const std::string& dependency : bundle.dependencies) {
            // Only a direct dependency on itself is refused. A longer loop, such as a needing b
            // and b needing a, passes and is handled by the walk in LocationMap.
            if (dependency == bundle.name) {
                Fail(source, where + " needs itself");
            }
            if (!needed.insert(dependency).second) {
                Fail(source, where + " needs \"" + dependency + "\" twice");
            }
        }
        if (mode == ParseMode::Authoring) {
            // The tool fills in files, sizes and hashes from the folders.
            catalog.bundles.push_back(std::move(bundle));
            continue;
        }
        bundle.size = Size(item, source, where);
        bundle.hash = Text(item, "hash", source, where);
        if (!IsHash(bundle.hash)) {
            Fail(source, where + ": \"hash\" must be 32 lower-case hex digits");
        }
        const json& files = Member(item, "files", source, where);
        if (!files.is_array()) {
            Fail(source, where + ": \"files\" must be a list");
        }
        std::int64_t total = 0;
        for (const json& fileItem : files) {
            if (!fileItem.is_object()) {
                Fail(source, where + ": every file must be an object");
            }
            CatalogFile file;
            file.path = Text(fileItem, "path", source, where + " file");
            const std::string fileWhere = where + " file \"" + file.path + "\"";
            ExpectOnly(fileItem, {"path", "size", "hash"}, source, fileWhere);
            if (!IsSafeRelativePath(file.path)) {
                Fail(source, "unsafe path in " + fileWhere);
            }
            // One strict comparison enforces both order and uniqueness: after "b", neither "a" nor
            // a second "b" is accepted. FindFile's binary search relies on it.
            if (!bundle.files.empty() && !(bundle.files.back().path < file.path)) {
                Fail(source, fileWhere + " is out of order or listed twice");
            }
            file.size = Size(fileItem, source, fileWhere);
            file.hash = Text(fileItem, "hash", source, fileWhere);
            if (!IsHash(file.hash)) {
                Fail(source, fileWhere + ": \"hash\" must be 32 lower-case hex digits");
            }
            // Compares before adding, because signed overflow is undefined. With a total 5 below
            // the maximum, a file of 5 bytes still fits and one of 6 is refused.
            if (file.size > std::numeric_limits<std::int64_t>::max() - total) {
                Fail(source, where + ": the sizes of its files add up to more than 2^63 - 1 bytes");
            }
            total += file.size;
            bundle.files.push_back(std::move(file));
        }
        if (total != bundle.size) {
            Fail(source, where + ": \"size\" is not the sum of its files");
        }
        // Ties the declared hash to the file list, so editing a path or a file hash without
        // updating the bundle's own hash is noticed.
        if (ComputeBundleHash(bundle) != bundle.hash) {
            Fail(source, where + ": \"hash\" does not match its files");
        }
        catalog.bundles.push_back(std::move(bundle));
    }
    // Needs its own pass because a bundle may depend on one that is listed after it.
    for (const CatalogBundle& bundle : catalog.bundles) {
        for (const std::string& dependency : bundle.dependencies) {
            if (!bundleIndex.contains(dependency)) {
                Fail(source, "bundle \"" + bundle.name + "\" needs unknown bundle \"" + dependency + "\"");
            }
        }
    }

    const json& entries = Member(root, "entries", source, "the catalog");
    if (!entries.is_array()) {
        Fail(source, "\"entries\" must be a list");
    }
    // A key may appear several times with different types, so uniqueness is checked on the pair.
    // "intro" as Text and "intro" as Bytes can both exist.
    std::set<std::pair<std::string, std::string>> keysAndTypes;
    for (const json& item : entries) {
        if (!item.is_object()) {
            Fail(source, "every entry must be an object");
        }
        CatalogEntry entry;
        entry.key = Text(item, "key", source, "an entry");
        const std::string where = "entry \"" + entry.key + "\"";
        if (entry.key.empty()) {
            Fail(source, "an entry has an empty key");
        }
        ExpectOnly(item, {"key", "type", "bundle", "file", "labels"}, source, where);
        entry.type = Text(item, "type", source, where);
        if (!IsValidName(entry.type)) {
            Fail(source, where + ": invalid type \"" + entry.type + "\"");
        }
        if (!keysAndTypes.emplace(entry.key, entry.type).second) {
            Fail(source, where + " of type " + entry.type + " is listed twice");
        }
        entry.bundle = Text(item, "bundle", source, where);
        entry.file = Text(item, "file", source, where);
        const auto found = bundleIndex.find(entry.bundle);
        if (found == bundleIndex.end()) {
            Fail(source, where + " is in unknown bundle \"" + entry.bundle + "\"");
        }
        // The pointer stays valid because the bundle list no longer grows at this stage.
        const CatalogBundle* bundle = &catalog.bundles[found->second];
        if (!IsSafeRelativePath(entry.file)) {
            Fail(source, where + ": unsafe file \"" + entry.file + "\"");
        }
        // In authoring mode the file lists are still empty, so a lookup would refuse every entry.
        if (mode == ParseMode::Checked && catalog.FindFile(*bundle, entry.file) == nullptr) {
            Fail(source, where + ": file \"" + entry.file + "\" is not in bundle \"" + entry.bundle + "\"");
        }
        entry.labels = Names(item, "labels", source, where);
        catalog.entries.push_back(std::move(entry));
    }
    return catalog;
}

std::string ContentCatalog::ToJson() const {
    // The ordered variant writes members in the order they are set here, where the default type
    // would sort them by name. The same catalog therefore gives the same text, and the layout
    // stays readable in comparisons.
    nlohmann::ordered_json root;
    root["catalogId"] = catalogId;
    root["bundles"] = nlohmann::ordered_json::array();
    for (const CatalogBundle& bundle : bundles) {
        nlohmann::ordered_json item;
        item["name"] = bundle.name;
        item["folder"] = bundle.folder;
        item["remote"] = bundle.remote;
        item["dependencies"] = bundle.dependencies;
        item["size"] = bundle.size;
        item["hash"] = bundle.hash;
        item["files"] = nlohmann::ordered_json::array();
        for (const CatalogFile& file : bundle.files) {
            nlohmann::ordered_json fileItem;
            fileItem["path"] = file.path;
            fileItem["size"] = file.size;
            fileItem["hash"] = file.hash;
            item["files"].push_back(std::move(fileItem));
        }
        root["bundles"].push_back(std::move(item));
    }
    root["entries"] = nlohmann::ordered_json::array();
    for (const CatalogEntry& entry : entries) {
        nlohmann::ordered_json item;
        item["key"] = entry.key;
        item["type"] = entry.type;
        item["bundle"] = entry.bundle;
        item["file"] = entry.file;
        item["labels"] = entry.labels;
        root["entries"].push_back(std::move(item));
    }
    return root.dump(2) + "\n";
}

// Returns a pointer into the bundle list, or null when the name is unknown. Changing the list can
// invalidate the pointer.
const CatalogBundle* ContentCatalog::FindBundle(std::string_view name) const {
    const auto it =
        std::find_if(bundles.begin(), bundles.end(), [&](const auto& bundle) { return bundle.name == name; });
    return it == bundles.end() ? nullptr : &*it;
}

const CatalogFile* ContentCatalog::FindFile(const CatalogBundle& bundle, std::string_view path) const {
    // Files are kept sorted by path (the parse refuses any other order, the tool sorts them), so a
    // catalog with thousands of files per bundle still parses in n log n.
    const auto it = std::lower_bound(bundle.files.begin(), bundle.files.end(), path,
                                     [](const CatalogFile& file, std::string_view p) { return file.path < p; });
    // The search stops at the first path not below the wanted one. Looking for "b" among "a" and
    // "c" it stops at "c", so equality must still be tested.
    return it == bundle.files.end() || it->path != path ? nullptr : &*it;
}

namespace {

// Lists the regular files below a folder in the form the catalog keeps them. Names starting with a
// dot are left out, so hidden files neither count towards the size nor change the hash.
std::vector<CatalogFile> ScanFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw IOException("Bundle folder " + folder.string() + " does not exist");
    }
    std::vector<CatalogFile> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) {
            if (it->is_directory()) {
                // Skipping the entry alone would still visit its contents: without this call
                // ".cache/a.txt" would be listed, as the file's own name has no leading dot.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!it->is_regular_file()) {
            continue;
        }
        // Binary mode keeps line endings untouched, so size and hash describe the stored bytes on
        // every platform.
        std::ifstream file(it->path(), std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        const std::string bytes = content.str();
        // The generic form uses forward slashes on every platform, as the catalog's path check
        // requires.
        files.push_back(CatalogFile{std::filesystem::relative(it->path(), folder).generic_string(),
                                    static_cast<std::int64_t>(bytes.size()), Md5::HexOf(AsBytes(bytes))});
    }
    // Directory iteration has no fixed order. Sorting compares whole paths, the same way as Parse
    // and FindFile, so "a-b/x" comes before "a/x" because '-' sorts below '/'.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

}  // namespace

// Replaces whatever file data the bundles held. The hash is computed last because it reads the new
// file list. A missing folder throws IOException, and bundles handled before it keep their
// refreshed data.
void ContentCatalog::RefreshBundles(const std::filesystem::path& contentRoot) {
    for (CatalogBundle& bundle : bundles) {
        bundle.files = ScanFolder(contentRoot / bundle.folder);
        bundle.size = 0;
        for (const CatalogFile& file : bundle.files) {
            bundle.size += file.size;
        }
        bundle.hash = ComputeBundleHash(bundle);
    }
}

// Collects problems instead of stopping at the first, and an empty result means no difference was
// found. Each bundle is compared both ways: files on disk against the list show additions and
// changes, and the list against the disk shows what is missing.
std::vector<std::string> ContentCatalog::FindMismatches(const std::filesystem::path& contentRoot) const {
    std::vector<std::string> problems;
    std::unordered_map<std::string_view, const CatalogBundle*> byName;
    for (const CatalogBundle& bundle : bundles) {
        byName.emplace(bundle.name, &bundle);
    }
    for (const CatalogBundle& bundle : bundles) {
        std::vector<CatalogFile> found;
        try {
            found = ScanFolder(contentRoot / bundle.folder);
        } catch (const IOException& error) {
            problems.emplace_back(error.what());
            // One message covers a missing folder; going on would also report each listed file as
            // missing.
            continue;
        }
        for (const CatalogFile& file : found) {
            const CatalogFile* listed = FindFile(bundle, file.path);
            if (listed == nullptr) {
                problems.push_back("bundle " + bundle.name + ": " + file.path + " is not listed");
            } else if (listed->size != file.size || listed->hash != file.hash) {
                problems.push_back("bundle " + bundle.name + ": " + file.path + " changed");
            }
        }
        for (const CatalogFile& file : bundle.files) {
            // Both lists are sorted by path.
            const auto at = std::lower_bound(found.begin(), found.end(), file.path,
                                             [](const CatalogFile& f, const std::string& p) { return f.path < p; });
            if (at == found.end() || at->path != file.path) {
                problems.push_back("bundle " + bundle.name + ": " + file.path + " is missing");
            }
        }
    }
    for (const CatalogEntry& entry : entries) {
        const auto bundle = byName.find(entry.bundle);
        // Entries are checked against the catalog's own lists, not the disk, so a file that exists
        // but was never listed is still reported here.
        if (bundle == byName.end() || FindFile(*bundle->second, entry.file) == nullptr) {
            problems.push_back("entry " + entry.key + ": " + entry.bundle + "/" + entry.file +
                               " is not listed");
        }
    }
    return problems;
}

// Expects a catalog that passed Parse: an unknown bundle name makes the index lookups below throw
// std::out_of_range. Bundle locations are made first because the asset locations refer to them.
LocationMap::LocationMap(const ContentCatalog& catalog,
                         const std::function<std::string(const CatalogBundle&)>& bundleAddress) {
    const std::size_t count = catalog.bundles.size();
    // The keys are views of names inside the catalog, which is enough because this index lives
    // only as long as the constructor runs.
    std::unordered_map<std::string_view, std::size_t> indexOf;
    for (std::size_t i = 0; i < count; ++i) {
        const CatalogBundle& bundle = catalog.bundles[i];
        bundles_.push_back(std::make_shared<const ResourceLocation>(
            bundleAddress(bundle), bundle.name, std::string(ResourceLocation::BundleType),
            std::vector<ResourceLocationPtr>{},
            BundleSizeData{bundle.name, bundle.size, bundle.hash, bundle.remote}));
        indexOf.emplace(bundle.name, i);
    }
    // Turns dependency names into indices once, so the walks below compare numbers rather than
    // strings. It needs all bundles indexed, as a dependency may be listed later.
    std::vector<std::vector<std::size_t>> needs(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::string& dependency : catalog.bundles[i].dependencies) {
            needs[i].push_back(indexOf.at(dependency));
        }
    }
    // Per bundle, once: the bundle itself, then every bundle it needs, each once, breadth first.
    // Entries of one bundle share the walk, and the walk marks a bundle before queueing it, so it
    // stays linear in what it reaches however the dependencies repeat or loop.
    std::vector<std::optional<std::vector<ResourceLocationPtr>>> closures(count);
    std::vector<char> seen(count, 0);
    std::vector<std::size_t> order;
    // Computes a bundle's list on first use and returns the stored one afterwards. The reference
    // stays valid because the outer vector never changes size.
    const auto closureOf = [&](std::size_t root) -> const std::vector<ResourceLocationPtr>& {
        if (!closures[root]) {
            order.assign(1, root);
            seen[root] = 1;
            // The list doubles as the queue and grows during the loop, hence the index and the
            // repeated size check. If 0 needs 1 and 2, 1 needs 2, and 2 needs 0, starting from 0
            // gives 0, 1, 2 and stops, as the later references meet marked bundles.
            for (std::size_t next = 0; next < order.size(); ++next) {
                for (const std::size_t index : needs[order[next]]) {
                    if (!seen[index]) {
                        seen[index] = 1;
                        order.push_back(index);
                    }
                }
            }
            auto& needed = closures[root].emplace();
            needed.reserve(order.size());
            for (const std::size_t index : order) {
                needed.push_back(bundles_[index]);
                // Clears only the marks this walk set, so the next walk starts clean without
                // resetting the whole vector.
                seen[index] = 0;
            }
        }
        return *closures[root];
    };
    for (const CatalogEntry& entry : catalog.entries) {
        auto location = std::make_shared<const ResourceLocation>(entry.bundle + "/" + entry.file, entry.key,
                                                                 entry.type, closureOf(indexOf.at(entry.bundle)),
                                                                 std::nullopt, entry.file);
        assets_.push_back(location);
        // Keys and labels share one map, so looking up a string finds the entries with that key as
        // well as those carrying it as a label.
        byKey_[entry.key].push_back(location);
        for (const std::string& label : entry.labels) {
            // Entries are added in order, so this entry can only be the last of a list.
            auto& list = byKey_[label];
            // Covers a repeated label and a label equal to the entry's own key: key "a" with
            // labels "a", "ui", "ui" is added once under "a" and once under "ui".
            if (list.empty() || list.back() != location) {
                list.push_back(location);
            }
        }
    }
}

const std::vector<ResourceLocationPtr>& LocationMap::Find(std::string_view key) const {
    // An unknown key must still give a reference that outlives the call, so all misses share this
    // empty list. Hits keep the order of the catalog's entries.
    static const std::vector<ResourceLocationPtr> none;
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? none : it->second;
}

}  // namespace Kestrel::Content
