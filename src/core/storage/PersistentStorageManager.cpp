/*
 * Clears the `.dat` files of one folder in two passes, first collecting their paths, then removing
 * them.
 */
#include "core/storage/PersistentStorageManager.h"

#include <string>
#include <system_error>
#include <vector>

namespace Kestrel {

PersistentStorageManager::PersistentStorageManager(std::filesystem::path persistentDirectory)
    : persistentDirectory_(std::move(persistentDirectory)) {}

void PersistentStorageManager::PurgeData() {
    std::error_code error;
    // A missing folder means nothing to purge, not an error.
    if (!std::filesystem::is_directory(persistentDirectory_, error)) {
        return;
    }
    // Removing files during the iteration would leave unspecified what the iterator still visits.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(persistentDirectory_)) {
        const std::string name = entry.path().filename().string();
        // The link itself is judged, not its target, so a link to a folder counts as well and only
        // the link is removed.
        const auto type = entry.symlink_status().type();
        if ((type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink) &&
            name.ends_with(fileExtension)) {
            files.push_back(entry.path());
        }
    }
    for (const auto& file : files) {
        std::filesystem::remove(file);
    }
}

}  // namespace Kestrel
