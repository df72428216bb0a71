#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace Kestrel::Content {

// Downloaded bundles under the persistent data folder: "<folder>/bundles/<bundle>/<hash>/<files>".
// A bundle folder appears only whole (written aside, then renamed into place), so one that exists is
// complete. The folder also keeps the newest catalog fetched from the content server.
class BundleCache {
public:
    explicit BundleCache(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    // Names and hashes come from a checked catalog: plain names, never paths.
    std::filesystem::path BundlePath(const std::string& name, const std::string& hash) const;
    bool IsCached(const std::string& name, const std::string& hash) const;

    // A fresh folder to download a bundle into.
    std::filesystem::path BeginPartial(const std::string& name);
    // Moves a finished download into place; throws Kestrel::IOException when it cannot.
    void Commit(const std::filesystem::path& partial, const std::string& name, const std::string& hash);
    void Discard(const std::filesystem::path& partial) noexcept;
    // Deletes every cached bundle not in `keep` (pairs of name and hash) and every unfinished download.
    void CleanExcept(const std::set<std::pair<std::string, std::string>>& keep);

    std::optional<std::string> ReadCatalog() const;
    // Written aside and renamed over the old one, so a cut write leaves the old catalog.
    void WriteCatalog(const std::string& text);

private:
    std::filesystem::path folder_;
};

}  // namespace Kestrel::Content
