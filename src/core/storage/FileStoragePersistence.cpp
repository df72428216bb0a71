#include "core/storage/FileStoragePersistence.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>
#include <utility>

#include "core/storage/ChunkKey.h"
#include "core/storage/FileUtility.h"
#include "platform/base/Exceptions.h"

namespace fs = std::filesystem;

namespace Kestrel {

namespace {

fs::path Normalized(fs::path location) {
    location = location.lexically_normal();
    if (!location.has_filename() && location.has_parent_path()) {
        location = location.parent_path();
    }
    return location;
}

fs::path ParentOf(const fs::path& location) {
    return location.has_parent_path() ? location.parent_path() : fs::path(".");
}

void RemoveAll(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// File system failures reach callers as IOException, whatever call met them.
template <class Action>
auto Guarded(Action&& action) -> decltype(action()) {
    try {
        return action();
    } catch (const fs::filesystem_error& error) {
        throw IOException(error.what());
    }
}

[[noreturn]] void FailRename(const fs::path& from, const fs::path& to, int error) {
    throw IOException("Cannot move " + from.string() + " to " + to.string() + ": " + std::strerror(error));
}

void Rename(const fs::path& from, const fs::path& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        FailRename(from, to, errno);
    }
}

}  // namespace

FileStoragePersistence::FileStoragePersistence(fs::path saveLocation, std::string fileExtension)
    : saveLocation_(Normalized(std::move(saveLocation))), fileExtension_(std::move(fileExtension)) {
    if (!fileExtension_.starts_with('.')) {
        fileExtension_.insert(fileExtension_.begin(), '.');
    }
    Guarded([&] {
        Recover();
        fs::create_directories(saveLocation_);
    });
}

fs::path FileStoragePersistence::Sibling(const char* suffix) const {
    std::string name = saveLocation_.filename().string();
    name.insert(name.begin(), '.');
    name += suffix;
    return ParentOf(saveLocation_) / name;
}

void FileStoragePersistence::Recover() {
    const fs::path previous = Sibling(".previous");
    std::error_code error;
    if (!fs::exists(saveLocation_, error) && fs::exists(previous, error)) {
        // A swap stopped between its two renames: the old folder is whole, the new one may not be.
        fs::rename(previous, saveLocation_, error);
    }
    RemoveAll(Sibling(".incoming"));
    RemoveAll(previous);
    RemoveAll(Sibling(".removed"));
}

fs::path FileStoragePersistence::ChunkPath(const fs::path& root, const std::string& key) const {
    ValidateChunkKey(key);
    return root / (key + fileExtension_);
}

void FileStoragePersistence::CheckInside(const fs::path& root, const fs::path& path) const {
    // A symbolic link inside the folder must not lead a chunk outside it.
    const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(root));
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".") {
        throw ArgumentException("Chunk path " + path.string() + " leads outside " + root.string());
    }
}

void FileStoragePersistence::WriteChunk(const fs::path& root, const std::string& key, std::string_view text,
                                        bool sync) {
    const fs::path file = ChunkPath(root, key);
    const fs::path folder = file.parent_path();
    fs::create_directories(root);
    const bool newFolder = folder != root && fs::create_directories(folder);
    CheckInside(root, file);
    FileUtility::WriteAtomically(file, text);
    if (sync) {
        FileUtility::SyncDirectory(folder);
        if (newFolder) {
            FileUtility::SyncDirectory(root);
        }
    }
}

bool FileStoragePersistence::ChunkExists(const std::string& key) {
    return Guarded([&] {
        std::error_code error;
        return fs::exists(ChunkPath(saveLocation_, key), error);
    });
}

void FileStoragePersistence::CreateChunk(const std::string& key, std::string_view text) {
    return Guarded([&] { WriteChunk(saveLocation_, key, text, true); });
}

void FileStoragePersistence::SaveChunk(const std::string& key, std::string_view text) {
    return Guarded([&] { WriteChunk(saveLocation_, key, text, true); });
}

std::string FileStoragePersistence::LoadChunk(const std::string& key) {
    return Guarded([&] {
        const fs::path file = ChunkPath(saveLocation_, key);
        CheckInside(saveLocation_, file);
        return FileUtility::ReadAll(file);
    });
}

ChunkTexts FileStoragePersistence::ListChunks(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& path = entry.path();
        if (entry.symlink_status().type() == fs::file_type::regular && path.extension() == fileExtension_ &&
            IsValidChunkName(path.stem().string())) {
            names.insert(path.stem().string());
        }
    }
    ChunkTexts chunks;
    chunks.reserve(names.size());
    for (const auto& name : names) {
        chunks.emplace_back(name, FileUtility::ReadAll(folder / (name + fileExtension_)));
    }
    return chunks;
}

std::vector<std::pair<std::string, ChunkTexts>> FileStoragePersistence::GetChunks() {
    return Guarded([&] {
        fs::create_directories(saveLocation_);
        std::vector<std::pair<std::string, ChunkTexts>> folders;
        folders.emplace_back(std::string(), ListChunks(saveLocation_));
        std::set<std::string> subfolders;
        for (const auto& entry : fs::directory_iterator(saveLocation_)) {
            const std::string name = entry.path().filename().string();
            if (entry.symlink_status().type() == fs::file_type::directory && IsValidChunkName(name)) {
                subfolders.insert(name);
            }
        }
        for (const auto& name : subfolders) {
            folders.emplace_back(name, ListChunks(saveLocation_ / name));
        }
        return folders;
    });
}

void FileStoragePersistence::SetChunks(const ChunkTexts& chunks) {
    for (const auto& [key, text] : chunks) {
        CreateChunk(key, text);
    }
}

void FileStoragePersistence::ClearChunks() {
    return Guarded([&] {
        std::error_code error;
        if (!fs::exists(saveLocation_, error)) {
            return;
        }
        // Moved aside first, so that a crash never leaves half a save behind.
        const fs::path removed = Sibling(".removed");
        RemoveAll(removed);
        Rename(saveLocation_, removed);
        FileUtility::SyncDirectory(ParentOf(saveLocation_));
        RemoveAll(removed);
    });
}

void FileStoragePersistence::ReplaceChunks(const ChunkTexts& chunks) {
    return Guarded([&] {
        for (const auto& chunk : chunks) {
            ValidateChunkKey(chunk.first);
        }
        if (chunks.empty()) {
            ClearChunks();  // no folder until the next write
            return;
        }
        const fs::path incoming = Sibling(".incoming");
        const fs::path parent = ParentOf(saveLocation_);
        RemoveAll(incoming);
        try {
            fs::create_directories(incoming);
            std::set<fs::path> folders{incoming};
            for (const auto& [key, text] : chunks) {
                WriteChunk(incoming, key, text, false);
                folders.insert(ChunkPath(incoming, key).parent_path());
            }
            for (const auto& folder : folders) {
                FileUtility::SyncDirectory(folder);
            }
            std::error_code error;
            if (!fs::exists(saveLocation_, error)) {
                Rename(incoming, saveLocation_);
                FileUtility::SyncDirectory(parent);
                return;
            }
            if (::renameat2(AT_FDCWD, incoming.c_str(), AT_FDCWD, saveLocation_.c_str(), RENAME_EXCHANGE) ==
                0) {
                FileUtility::SyncDirectory(parent);
            } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
                // No atomic exchange on this file system: two renames, undone on start-up if cut.
                const fs::path previous = Sibling(".previous");
                RemoveAll(previous);
                Rename(saveLocation_, previous);
                Rename(incoming, saveLocation_);
                FileUtility::SyncDirectory(parent);
                RemoveAll(previous);
                return;
            } else {
                FailRename(incoming, saveLocation_, errno);
            }
        } catch (...) {
            RemoveAll(incoming);
            throw;
        }
        RemoveAll(incoming);  // now the old folder
    });
}

}  // namespace Kestrel
