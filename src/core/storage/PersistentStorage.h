#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/storage/FileUtility.h"
#include "core/storage/RecordFile.h"
#include "core/storage/SimpleTypeName.h"
#include "platform/base/Event.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace Kestrel {

// One record of type T in its own file, "data_<T>.dat" in the given folder, outside the chunk
// storage and the snapshot: compact JSON with null members written, behind a length prefix.
template <class T>
class PersistentStorage {
public:
    // What a killed write of the file left beside it is removed.
    explicit PersistentStorage(const std::filesystem::path& folder)
        : file_(folder / ("data_" + std::string(SimpleTypeName<T>()) + ".dat")) {
        FileUtility::RemoveTemporaryFilesOf(file_);
    }

    const std::filesystem::path& File() const { return file_; }

    // Replaces the file atomically, then raises OnDataSaved. A failed write leaves the old file.
    void SaveData(const T& record) {
        if (file_.has_parent_path()) {
            std::filesystem::create_directories(file_.parent_path());
        }
        RecordFile::Write(file_, Json::Serialize(record, Json::DefaultSettings));
        OnDataSaved().Raise(record);
    }

    // The stored record; none (after logging "No file <path>") when there is no file. Unreadable
    // content fails with an IOException or a Json::JsonException.
    std::shared_ptr<T> LoadData() {
        std::error_code error;
        if (!std::filesystem::exists(file_, error)) {
            Engine::Debug::Log("No file " + std::filesystem::absolute(file_, error).string());
            return nullptr;
        }
        const Json::OrderedJson document = Json::Parse(RecordFile::Read(file_));
        if (document.is_null()) {
            return nullptr;
        }
        auto record = std::make_shared<T>();
        Json::Reader(document, Json::DefaultSettings).Populate(*record);
        return record;
    }

    // Deletes the file when there is one; raises OnDataCleared in every case.
    void ClearData() {
        std::error_code error;
        std::filesystem::remove(file_, error);
        OnDataCleared().Raise();
    }

    // Shared by every storage of T in the process.
    static Event<const T&>& OnDataSaved() { return onDataSaved_; }
    static Event<>& OnDataCleared() { return onDataCleared_; }

private:
    std::filesystem::path file_;
    inline static Event<const T&> onDataSaved_;
    inline static Event<> onDataCleared_;
};

}  // namespace Kestrel
