/*
 * Keeps the current session record in memory and in its file, and guards the section in which an
 * authorization token is obtained. Loading and storing both restrict access rights before they
 * touch the record. The section is opened with a tag, others can await its end through a task, and
 * whoever opened it must release it, or those waiting never resume.
 */
#include "app/backend/SessionDataProvider.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "core/storage/PersistentStorage.h"
#include "platform/base/Exceptions.h"

namespace Kestrel::Backend {
namespace {

// Narrows the permissions of `path` to `mode` when it grants more (or other) rights.
void RestrictTo(const std::filesystem::path& path, mode_t mode) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw IOException("Cannot read the permissions of " + path.string() + ": " + std::strerror(errno));
    }
    // The mask leaves only the nine permission bits of st_mode, without the file type. For mode
    // 0600, a file at 0644 is changed, and one already at 0600 needs no chmod.
    if ((info.st_mode & 0777) != mode && ::chmod(path.c_str(), mode) != 0) {
        throw IOException("Cannot make " + path.string() + " owner-only: " + std::strerror(errno));
    }
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which names no folder; "." stands for the working
    // directory.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

SessionDataProvider::SessionDataProvider(std::shared_ptr<Storage> storage) : storage_(std::move(storage)) {
    if (!storage_) {
        throw ArgumentNullException("SessionDataProvider: a storage is needed");
    }
}

bool SessionDataProvider::LoadCachedData() {
    std::error_code error;
    // With the error_code overload a failed check counts as "no file" instead of throwing. The
    // rights are narrowed before the content is read.
    if (std::filesystem::exists(storage_->File(), error)) {
        RestrictTo(storage_->File(), 0600);
    }
    // Replaces the held record even when nothing was loaded: the session is then null and the
    // result false.
    sessionData_ = storage_->LoadData();
    return sessionData_ != nullptr;
}

void SessionDataProvider::SetCachedData(std::shared_ptr<Backend::SessionData> data) {
    if (!data) {
        throw ArgumentNullException("SessionDataProvider: no session record to store");
    }
    const auto folder = FolderOf(storage_->File());
    std::filesystem::create_directories(folder);
    // Comes before SaveData, so the secrets are not written into a folder that others can enter.
    RestrictTo(folder, 0700);
    storage_->SaveData(*data);
    sessionData_ = std::move(data);
}

Task<> SessionDataProvider::PendingAuthorizationRequest() const {
    // With no section open the task is already complete, so a caller can await it without checking
    // first.
    return authorizationRequest_ ? authorizationRequest_->Task() : Task<>::CompletedTask();
}

void SessionDataProvider::AcquireAuthorizationRequest(std::string tag) {
    if (authorizationRequest_) {
        // The message says that the token section was entered a second time, and names the tag of
        // this attempt and that of the holder. The holder's section stays open.
        throw InvalidOperationException(
            "Попытка повторно зайти в секцию получения авторизационного токена.\nПопытка:" + tag +
            "\nОжидающий:" + authorizationRequestTag_);
    }
    authorizationRequest_.emplace();
    authorizationRequestTag_ = std::move(tag);
}

void SessionDataProvider::ReleaseAuthorizationRequest() {
    std::optional<CompletionSource<>> released = std::move(authorizationRequest_);
    // Moving from an optional leaves it engaged, so without the reset the section would still look
    // taken. A release with no open section does nothing.
    authorizationRequest_.reset();
    authorizationRequestTag_.clear();
    if (released) {
        released->TrySetResult();
    }
}

bool SessionDataProvider::IsInitialSession() const {
    // No record counts as an initial session too; one read from the file does not.
    return !sessionData_ || sessionData_->IsInitialSession();
}

}  // namespace Kestrel::Backend
