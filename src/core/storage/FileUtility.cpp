/*
 * Writes files by replacement, reads them whole and clears the temporary files that interrupted
 * writes leave. A write goes through a folder held open as a descriptor: the bytes go to a hidden
 * temporary file in that folder, are synced, and the file is then renamed over its target. The
 * steps are split so that a caller can begin many replacements, sync them, and finish them later;
 * the one-call writes chain them. A replacement borrows the folder's descriptor number without
 * owning it, so the folder has to outlive it. Renames become durable once the caller syncs the
 * folder. Cleanup recognises leftovers purely by the shape of their names, so the code that makes
 * names and the code that checks them must change together.
 */
#include "core/storage/FileUtility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>

#include "core/storage/StorageExceptions.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::FileUtility {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
    throw IOException(what + " " + file.string() + ": " + std::strerror(error));
}

// Closes its descriptor on scope exit, so ReadAll can throw at any step without leaking it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

Folder Folder::Open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail("Cannot open folder", path, errno);
    }
    return Folder(fd, path);
}

// Works relative to the open descriptor, so renaming or relinking the parent's path meanwhile
// doesn't redirect it. path_ serves for messages and for the child's own Path().
Folder Folder::OpenChild(std::string_view name, bool create, bool* created) const {
    const std::string child(name);
    const std::filesystem::path path = path_ / child;
    if (created != nullptr) {
        *created = false;
    }
    if (create) {
        // EEXIST is accepted because the folder may be there already or be made by someone else in
        // between; the open below then decides whether the entry is really a folder. `created`
        // becomes true only when this call made it.
        if (::mkdirat(fd_, child.c_str(), 0755) == 0) {
            if (created != nullptr) {
                *created = true;
            }
        } else if (errno != EEXIST) {
            Fail("Cannot create folder", path, errno);
        }
    }
    const int fd = ::openat(fd_, child.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, since the fstatat below may overwrite errno. That call is needed because
        // the open's error alone doesn't tell a link from some other entry that is not a folder.
        const int error = errno;
        struct stat info {};
        if (::fstatat(fd_, child.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
            throw ArgumentException("Chunk folder " + path.string() + " is a link that may lead outside " +
                                    path_.string());
        }
        if (error == ENOENT) {
            throw FileNotFoundException("No folder " + path.string());
        }
        Fail("Cannot open folder", path, error);
    }
    return Folder(fd, path);
}

// The source is left with -1, so its destructor doesn't close the descriptor that now belongs to
// this object.
Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Folder::Sync() const {
    if (::fsync(fd_) != 0) {
        Fail("Cannot sync folder", path_, errno);
    }
}

namespace {

constexpr std::string_view TemporarySuffix = ".tmp";
constexpr std::size_t RandomDigits = 8;

// Must stay in step with IsTemporaryName. The 6 extra characters reserved are the two dots and the
// four of ".tmp".
std::string TemporaryName(std::string_view name) {
    static std::mt19937 random(std::random_device{}());
    static constexpr char digits[] = "0123456789abcdef";
    std::string temporary;
    temporary.reserve(name.size() + RandomDigits + 6);
    temporary += '.';
    temporary += name;
    temporary += '.';
    std::uint32_t bits = random();
    // Takes four bits per digit, lowest first, so eight digits use up all 32 bits: 0x1234abcd
    // gives "dcba4321".
    for (std::size_t i = 0; i < RandomDigits; ++i, bits >>= 4) {
        temporary += digits[bits & 0xF];
    }
    temporary += TemporarySuffix;
    return temporary;
}

}  // namespace

Replacement Replacement::Begin(const Folder& folder, std::string_view name, std::string_view bytes,
                               bool ownerOnly) {
    std::filesystem::path file = folder.Path() / std::string(name);
    // A fresh name, created exclusively: a link or a file planted at it is never written through.
    std::string temporary;
    int descriptor = -1;
    // Only a name already taken leads to another try with new digits; any other error, such as a
    // full disk or missing permission, is reported at once.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = TemporaryName(name);
        // The rename carries this file's mode to the target, so the finished file has 0600 or
        // 0644, less the umask, whatever mode the old one had.
        descriptor = ::openat(folder.Descriptor(), temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0644);
        if (descriptor < 0 && errno != EEXIST) {
            Fail("Cannot create", folder.Path() / temporary, errno);
        }
    }
    if (descriptor < 0) {
        Fail("Cannot create a temporary file for", file, EEXIST);
    }
    // From here the object owns both descriptor and temporary file, so every later failure closes
    // the one and removes the other.
    Replacement replacement(folder.Descriptor(), std::move(file), std::string(name), std::move(temporary),
                            descriptor);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // A write may take fewer bytes than asked: with 10 bytes left and 6 written, the next round
    // starts at the seventh with 4 left. An interrupted call is simply repeated.
    while (left > 0) {
        ssize_t written = ::write(replacement.fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            replacement.FailAndRemove("Cannot write", errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Only a hint: the writeback starts now, so that the files of a pass are synced by few journal
    // commits. Finish's fsync is what makes the data durable.
    (void)::sync_file_range(replacement.fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    return replacement;
}

// Can be called repeatedly while pending: synced_ makes later calls, including the one in Finish,
// skip the fsync. Once finished or failed, fd_ is -1 and the call throws.
void Replacement::Sync() {
    if (fd_ < 0) {
        throw InvalidOperationException("The replacement of " + file_.string() + " is not pending");
    }
    if (!synced_ && ::fsync(fd_) != 0) {
        FailAndRemove("Cannot sync", errno);
    }
    synced_ = true;
}

// The sync must precede the rename; otherwise a crash could leave the target's name on a file
// whose bytes never reached the disk.
void Replacement::Finish() {
    Sync();
    // fd_ is cleared before the result is known, because Linux releases the descriptor even when
    // close reports an error; closing it again in Abandon could hit an unrelated file.
    if (::close(std::exchange(fd_, -1)) != 0) {
        FailAndRemove("Cannot close", errno);
    }
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
        FailAndRemove("Cannot replace", errno);
    }
    // The temporary name no longer exists after the rename; clearing it leaves the destructor
    // nothing to unlink.
    temporary_.clear();
}

Replacement::Replacement(Replacement&& other) noexcept
    : folder_(other.folder_),
      file_(std::move(other.file_)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      synced_(other.synced_) {
    // A moved-from string need not be empty, and a name left here would make the source's
    // destructor delete the file the new object still needs.
    other.temporary_.clear();
}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
    if (this != &other) {
        // Drops this object's own unfinished write first, while folder_ and temporary_ still
        // describe it.
        Abandon();
        folder_ = other.folder_;
        file_ = std::move(other.file_);
        name_ = std::move(other.name_);
        temporary_ = std::move(other.temporary_);
        other.temporary_.clear();
        fd_ = std::exchange(other.fd_, -1);
        synced_ = other.synced_;
    }
    return *this;
}

// Does nothing after a successful Finish or a move, and may run twice, as it does when
// FailAndRemove throws and the destructor follows.
void Replacement::Abandon() noexcept {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (!temporary_.empty()) {
        ::unlinkat(folder_, temporary_.c_str(), 0);
        temporary_.clear();
    }
}

// The error number comes in by value, so the close and unlink in Abandon can't change what is
// reported. Abandon leaves file_ intact for the message.
void Replacement::FailAndRemove(const char* what, int error) {
    Abandon();
    Fail(what, file_, error);
}

void WriteAtomically(const Folder& folder, std::string_view name, std::string_view bytes, bool ownerOnly) {
    Replacement::Begin(folder, name, bytes, ownerOnly).Finish();
}

void WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool ownerOnly) {
    // A bare name such as "a.json" has no parent path, and an empty path can't be opened, so the
    // current folder is used.
    const Folder folder = Folder::Open(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
    WriteAtomically(folder, file.filename().string(), bytes, ownerOnly);
}

void SyncDirectory(const std::filesystem::path& folder) {
    Folder::Open(folder).Sync();
}

bool IsTemporaryName(std::string_view name) {
    // "." + file name + "." + digits + ".tmp", with a file name of at least one character.
    constexpr std::size_t tail = 1 + RandomDigits + TemporarySuffix.size();
    // The tail is 1 + 8 + 4 = 13 characters, so the shortest match has 15, as in
    // ".a.0123abcd.tmp". The check also keeps the substr below from starting before the name's
    // beginning.
    if (name.size() < 2 + tail || name.front() != '.' || !name.ends_with(TemporarySuffix)) {
        return false;
    }
    const std::string_view random = name.substr(name.size() - tail, 1 + RandomDigits);
    if (random.front() != '.') {
        return false;
    }
    return std::all_of(random.begin() + 1, random.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void RemoveTemporaryFiles(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // symlink_status looks at the entry itself, so links and folders with a matching name
        // stay.
        if (IsTemporaryName(name) && it->symlink_status(error).type() == std::filesystem::file_type::regular) {
            // A separate error code, so that one failed removal doesn't end the loop, which stops
            // on `error`.
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

void RemoveTemporaryFilesOf(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::string prefix = "." + name + ".";
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // The exact length keeps other files' leftovers out: for "a", the entry
        // ".a.b.0123abcd.tmp" also starts with ".a." but has 17 characters instead of 15, since it
        // belongs to "a.b".
        const bool ours = (IsTemporaryName(entry) && entry.starts_with(prefix) &&
                           entry.size() == prefix.size() + RandomDigits + TemporarySuffix.size()) ||
                          entry == name + std::string(TemporarySuffix);
        if (ours && it->symlink_status(error).type() == std::filesystem::file_type::regular) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

std::string ReadAll(const std::filesystem::path& file) {
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            throw FileNotFoundException("No file " + file.string());
        }
        Fail("Cannot open", file, errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        Fail("Cannot read", file, errno);
    }
    std::string text;
    // The reported size is just a first guess; the loop reads until read returns 0, and the final
    // resize trims the unused rest.
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
        // Room is needed even when the size was right, since a read of zero bytes would look like
        // the end. A 10-byte file fills its buffer, grows it to 4106, reads 0 and is cut back to
        // 10.
        if (done == text.size()) {
            text.resize(text.size() + 4096);  // the file may have grown
        }
        ssize_t count = ::read(fd.Get(), text.data() + done, text.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot read", file, errno);
        }
        if (count == 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    text.resize(done);
    return text;
}

}  // namespace Kestrel::FileUtility
