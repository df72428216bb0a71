#include "core/storage/FileUtility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/storage/StorageExceptions.h"

namespace Kestrel::FileUtility {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
    throw IOException(what + " " + file.string() + ": " + std::strerror(error));
}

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

void WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool ownerOnly) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    Descriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0644));
    if (fd.Get() < 0) {
        Fail("Cannot create", temporary, errno);
    }
    auto failAndRemove = [&](const char* what, int error) {
        ::close(fd.Release());
        ::unlink(temporary.c_str());
        Fail(what, file, error);
    };
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd.Get(), data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            failAndRemove("Cannot write", errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd.Get()) != 0) {
        failAndRemove("Cannot sync", errno);
    }
    if (::close(fd.Release()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot close", file, error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot replace", file, error);
    }
}

void SyncDirectory(const std::filesystem::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        Fail("Cannot open folder", folder, errno);
    }
    if (::fsync(fd.Get()) != 0) {
        Fail("Cannot sync folder", folder, errno);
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
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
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
