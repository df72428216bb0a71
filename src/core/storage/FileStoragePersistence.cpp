#include "core/storage/FileStoragePersistence.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <span>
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
    RemoveLeftovers(saveLocation_);
    for (fs::directory_iterator it(saveLocation_, error), end; !error && it != end; it.increment(error)) {
        if (it->symlink_status(error).type() == fs::file_type::directory &&
            IsValidChunkName(it->path().filename().string())) {
            RemoveLeftovers(it->path());
        }
    }
}

void FileStoragePersistence::RemoveLeftovers(const fs::path& folder) const {
    FileUtility::RemoveTemporaryFiles(folder);
    // The temporary name of earlier versions: "<chunk file>.tmp".
    const std::string oldSuffix = fileExtension_ + ".tmp";
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > oldSuffix.size() && name.ends_with(oldSuffix) &&
            IsValidChunkName(name.substr(0, name.size() - oldSuffix.size())) &&
            it->symlink_status(error).type() == fs::file_type::regular) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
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

// The folders of one pass of writes: each opened once, each synced once at the end. The chunk files
// are written out together: their temporary files are written and their writeback started as they
// come; once two groups are waiting, the older one is synced and renamed into place (the rest at
// the end), so that one journal commit serves many files and the disk writes one group while the
// next is being made. Each file is synced before it is renamed.
class FileStoragePersistence::Batch final : public IChunkBatch {
public:
    // Twice this bounds the descriptors held open by a pass.
    static constexpr std::size_t GroupSize = 32;

    Batch(const FileStoragePersistence& owner, const fs::path& root) : owner_(owner) {
        fs::create_directories(root);
        root_ = FileUtility::Folder::Open(root);
        pending_.reserve(2 * GroupSize);
    }

    void Save(const std::string& key, std::string_view text) override {
        Guarded([&] { Write(key, text); });
    }

    void Write(const std::string& key, std::string_view text) {
        // A valid key is one or two plain names: only a link at the folder's name could lead out,
        // and the folder is opened refusing links.
        ValidateChunkKey(key);
        if (pending_.size() == 2 * GroupSize) {
            FinishPending(GroupSize);
        }
        const auto slash = key.find('/');
        if (slash == std::string::npos) {
            pending_.push_back(
                Pending{key, FileUtility::Replacement::Begin(root_, key + owner_.fileExtension_, text)});
            rootTouched_ = true;
            return;
        }
        const std::string_view folderName = std::string_view(key).substr(0, slash);
        auto found = std::find_if(folders_.begin(), folders_.end(),
                                  [&](const Touched& touched) { return touched.name == folderName; });
        if (found == folders_.end()) {
            bool created = false;
            FileUtility::Folder folder = root_.OpenChild(folderName, true, &created);
            rootTouched_ = rootTouched_ || created;
            folders_.push_back(Touched{std::string(folderName), std::move(folder)});
            found = std::prev(folders_.end());
        }
        pending_.push_back(Pending{
            key, FileUtility::Replacement::Begin(found->folder, key.substr(slash + 1) + owner_.fileExtension_, text)});
    }

    void Commit(const FailureHandler& failed) override {
        FinishPending(pending_.size());
        std::exception_ptr first;
        for (auto& [key, error] : failures_) {
            if (!failed) {
                if (!first) {
                    first = error;
                }
                continue;
            }
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                failed(key, exception);
            }
        }
        failures_.clear();
        Guarded([&] {
            for (const auto& touched : folders_) {
                touched.folder.Sync();
            }
            if (rootTouched_) {
                root_.Sync();
            }
        });
        if (first) {
            std::rethrow_exception(first);
        }
    }

    const FileUtility::Folder& Root() const { return root_; }

private:
    struct Touched {
        std::string name;
        FileUtility::Folder folder;
    };
    struct Pending {
        std::string key;
        FileUtility::Replacement replacement;
    };

    // Syncs and renames the first `count` pending files in the order they were saved; one that
    // fails is kept for Commit to report, and the others still go on.
    void FinishPending(std::size_t count) {
        // All synced before any is renamed: a rename between two syncs would cost the second one a
        // journal commit of its own.
        const auto group = std::span(pending_).first(count);
        for (Pending& pending : group) {
            try {
                Guarded([&] { pending.replacement.Sync(); });
            } catch (...) {
                failures_.emplace_back(pending.key, std::current_exception());
            }
        }
        for (Pending& pending : group) {
            if (!pending.replacement.IsPending()) {
                continue;  // its sync failed
            }
            try {
                Guarded([&] { pending.replacement.Finish(); });
            } catch (...) {
                failures_.emplace_back(pending.key, std::current_exception());
            }
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    }

    const FileStoragePersistence& owner_;
    FileUtility::Folder root_;
    // Declared before the pending files, which use their descriptors until they are gone.
    std::vector<Touched> folders_;
    std::vector<Pending> pending_;
    std::vector<std::pair<std::string, std::exception_ptr>> failures_;
    bool rootTouched_ = false;
};

std::unique_ptr<IChunkBatch> FileStoragePersistence::BeginSave() {
    return Guarded([&] { return std::make_unique<Batch>(*this, saveLocation_); });
}

bool FileStoragePersistence::ChunkExists(const std::string& key) {
    return Guarded([&] {
        std::error_code error;
        return fs::exists(ChunkPath(saveLocation_, key), error);
    });
}

void FileStoragePersistence::CreateChunk(const std::string& key, std::string_view text) {
    SaveChunk(key, text);
}

void FileStoragePersistence::SaveChunk(const std::string& key, std::string_view text) {
    Guarded([&] {
        ValidateChunkKey(key);
        Batch batch(*this, saveLocation_);
        batch.Write(key, text);
        batch.Commit({});
    });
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
        if (IsChunkFile(entry)) {
            names.insert(entry.path().stem().string());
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
    const auto batch = BeginSave();
    for (const auto& [key, text] : chunks) {
        batch->Save(key, text);
    }
    batch->Commit({});
}

bool FileStoragePersistence::IsChunkFile(const fs::directory_entry& entry) const {
    std::error_code error;
    const fs::path& path = entry.path();
    return entry.symlink_status(error).type() == fs::file_type::regular && path.extension() == fileExtension_ &&
           IsValidChunkName(path.stem().string());
}

std::vector<fs::path> FileStoragePersistence::ForeignEntries() const {
    // Relative paths of what lies in the folder but is no chunk file, chunk folder or leftover of ours.
    std::vector<fs::path> foreign;
    std::error_code error;
    if (!fs::exists(saveLocation_, error)) {
        return foreign;
    }
    for (const auto& entry : fs::directory_iterator(saveLocation_)) {
        const std::string name = entry.path().filename().string();
        if (FileUtility::IsTemporaryName(name) || IsChunkFile(entry)) {
            continue;
        }
        if (entry.symlink_status().type() == fs::file_type::directory && IsValidChunkName(name)) {
            for (const auto& inner : fs::directory_iterator(entry.path())) {
                const std::string innerName = inner.path().filename().string();
                if (!FileUtility::IsTemporaryName(innerName) && !IsChunkFile(inner)) {
                    foreign.push_back(fs::path(name) / innerName);
                }
            }
            continue;
        }
        foreign.push_back(name);
    }
    return foreign;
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
        // What is not ours to replace moves into the new folder with it.
        const std::vector<fs::path> foreign = ForeignEntries();
        if (chunks.empty() && foreign.empty()) {
            ClearChunks();  // no folder until the next write
            return;
        }
        const fs::path incoming = Sibling(".incoming");
        const fs::path parent = ParentOf(saveLocation_);
        RemoveAll(incoming);
        try {
            {
                Batch batch(*this, incoming);
                for (const auto& [key, text] : chunks) {
                    batch.Write(key, text);
                }
                // The chunks are in place before the foreign entries are linked beside them.
                batch.Commit({});
                // Hard links: the old folder keeps its copy until the swap, so a cut apply loses nothing.
                for (const auto& entry : foreign) {
                    const fs::path target = incoming / entry;
                    std::error_code exists;
                    if (fs::exists(fs::symlink_status(target, exists))) {
                        continue;  // the snapshot's own chunk takes that name
                    }
                    fs::create_directories(target.parent_path());
                    fs::copy(saveLocation_ / entry, target,
                             fs::copy_options::recursive | fs::copy_options::create_hard_links |
                                 fs::copy_options::copy_symlinks);
                    if (entry.has_parent_path()) {
                        FileUtility::SyncDirectory(target.parent_path());
                    }
                }
                batch.Root().Sync();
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
