#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Kestrel::FileUtility {

// A folder held open, so that files are created and renamed inside it by name: whatever a
// symbolic link elsewhere is changed to meanwhile, they land in this folder.
class Folder {
public:
    Folder() = default;
    // The folder at `path` (a link at the path itself is followed: it is the configured place).
    // Fails with an IOException.
    static Folder Open(const std::filesystem::path& path);
    // The folder `name` inside this one, created when `create` and it is missing (`created` tells
    // which). A symbolic link at that name is refused with an ArgumentException: it would lead out.
    Folder OpenChild(std::string_view name, bool create, bool* created = nullptr) const;

    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    const std::filesystem::path& Path() const { return path_; }
    // Makes the renames and removals done in the folder durable.
    void Sync() const;

private:
    Folder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
};

// Replaces the file `name` of `folder` with `bytes` so that a crash or a failed write at any point
// leaves either the old file or the new one, never a mix: the bytes go to a fresh temporary file
// beside it (created exclusively under a new name, never through a link), which is synced and then
// renamed over the file. The folder itself is not synced: call Sync once the renames of a batch
// are done. Fails with an IOException naming the file; the old file is then left as it was.
void WriteAtomically(const Folder& folder, std::string_view name, std::string_view bytes,
                     bool ownerOnly = false);

// WriteAtomically in two steps, so that the files of a pass reach the disk together: Begin writes
// the bytes to the fresh temporary file and starts writing them out; Finish waits for them to be
// synced and only then renames the file over its target. Between the two the target is untouched;
// a replacement dropped unfinished (or whose Finish failed) removes its temporary file. The folder
// must stay open until then. Both steps fail with an IOException naming the file.
class Replacement {
public:
    static Replacement Begin(const Folder& folder, std::string_view name, std::string_view bytes,
                             bool ownerOnly = false);
    // Makes the bytes durable; Finish does so first when it has not been done.
    void Sync();
    void Finish();

    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&& other) noexcept;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement() { Abandon(); }

    // Not yet finished, failed or dropped.
    bool IsPending() const { return fd_ >= 0; }
    // The target's path, for messages.
    const std::filesystem::path& File() const { return file_; }

private:
    Replacement(int folder, std::filesystem::path file, std::string name, std::string temporary, int fd)
        : folder_(folder), file_(std::move(file)), name_(std::move(name)), temporary_(std::move(temporary)),
          fd_(fd) {}
    void Abandon() noexcept;
    [[noreturn]] void FailAndRemove(const char* what, int error);

    int folder_ = -1;
    std::filesystem::path file_;
    std::string name_;
    std::string temporary_;
    int fd_ = -1;
    bool synced_ = false;
};
// The same for a path: its folder is opened for the one write.
void WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool ownerOnly = false);

// Makes the renames and removals done in a folder durable.
void SyncDirectory(const std::filesystem::path& folder);

// Whether `name` is that of a temporary file WriteAtomically makes (".<file>.<8 hex digits>.tmp").
bool IsTemporaryName(std::string_view name);
// Removes the temporary files a killed write left in `folder` (not below it); a missing folder is
// nothing to do.
void RemoveTemporaryFiles(const std::filesystem::path& folder);

// Removes the temporary files a killed write of `file` left beside it (also the "<file>.tmp" of
// earlier versions). Failures are ignored: a leftover is only clutter.
void RemoveTemporaryFilesOf(const std::filesystem::path& file);

// The whole file; a FileNotFoundException when it does not exist.
std::string ReadAll(const std::filesystem::path& file);

}  // namespace Kestrel::FileUtility
