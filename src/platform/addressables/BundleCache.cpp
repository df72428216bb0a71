/*
 * Stores downloaded bundles and the latest catalog on disk so that readers meet finished data
 * under the final names. A download goes into a folder from BeginPartial, then either Commit
 * renames it to its hash or Discard deletes it. The catalog takes the same route through a
 * temporary file. CleanExcept later removes the versions that are no longer wanted, along with
 * abandoned partial folders.
 */
#include "platform/addressables/BundleCache.h"

#include <fstream>
#include <sstream>

#include "platform/base/Exceptions.h"
#include "platform/bytes/Guid.h"

namespace Kestrel::Content {
namespace {
// A bundle hash is 32 hex digits, so a folder with this prefix cannot be mistaken for a stored
// version.
constexpr std::string_view PartialPrefix = ".partial-";
}

BundleCache::BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path BundleCache::BundlePath(const std::string& name, const std::string& hash) const {
    return folder_ / "bundles" / name / hash;
}

bool BundleCache::IsCached(const std::string& name, const std::string& hash) const {
    std::error_code error;
    return std::filesystem::is_directory(BundlePath(name, hash), error);
}

std::filesystem::path BundleCache::BeginPartial(const std::string& name) {
    // The partial folder sits beside its final place, so Commit renames within one parent folder.
    // The new GUID keeps parallel downloads of one bundle apart.
    const std::filesystem::path partial =
        folder_ / "bundles" / name / (std::string(PartialPrefix) + Guid::NewGuid().ToStringN());
    std::error_code error;
    std::filesystem::create_directories(partial, error);
    if (error) {
        throw IOException("Cannot create " + partial.string() + ": " + error.message());
    }
    return partial;
}

void BundleCache::Commit(const std::filesystem::path& partial, const std::string& name,
                         const std::string& hash) {
    const std::filesystem::path target = BundlePath(name, hash);
    std::error_code error;
    // The name contains the hash of the content, so a folder already there serves equally well and
    // the new copy can go.
    if (std::filesystem::is_directory(target, error)) {
        // Another download of the same bundle finished first.
        Discard(partial);
        return;
    }
    std::filesystem::rename(partial, target, error);
    if (error) {
        Discard(partial);
        throw IOException("Cannot store bundle " + name + " in the cache: " + error.message());
    }
}

void BundleCache::Discard(const std::filesystem::path& partial) noexcept {
    std::error_code error;
    std::filesystem::remove_all(partial, error);
}

void BundleCache::CleanExcept(const std::set<std::pair<std::string, std::string>>& keep) {
    const std::filesystem::path root = folder_ / "bundles";
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        return;
    }
    for (const auto& bundleFolder : std::filesystem::directory_iterator(root, error)) {
        const std::string name = bundleFolder.path().filename().string();
        // Counts the versions that stay. With two hashes on disk and one in the keep set, the
        // count is 1 and the bundle's folder remains; at 0 the folder goes too.
        std::size_t kept = 0;
        for (const auto& version : std::filesystem::directory_iterator(bundleFolder.path(), error)) {
            const std::string hash = version.path().filename().string();
            if (keep.contains({name, hash})) {
                ++kept;
            } else {
                std::filesystem::remove_all(version.path(), error);
            }
        }
        if (kept == 0) {
            std::filesystem::remove_all(bundleFolder.path(), error);
        }
    }
}

std::optional<std::string> BundleCache::ReadCatalog() const {
    // A catalog that cannot be opened, as before the first write, gives an empty optional rather
    // than an exception.
    std::ifstream file(folder_ / "catalog.json", std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void BundleCache::WriteCatalog(const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path target = folder_ / "catalog.json";
    const std::filesystem::path temporary = folder_ / "catalog.json.tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing before the check brings out write errors still hidden in the buffer. The
        // enclosing scope then closes the file before it is renamed.
        file.flush();
        if (!file) {
            throw IOException("Cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        throw IOException("Cannot replace " + target.string() + ": " + error.message());
    }
}

}  // namespace Kestrel::Content
