#pragma once

#include <filesystem>

namespace Kestrel {

class PersistentStorageManager {
public:
    static constexpr const char* fileExtension = ".dat";

    explicit PersistentStorageManager(std::filesystem::path persistentDirectory);

    // Deletes every single-record file directly in the folder (not in subfolders, so the chunk
    // storage stays). The records' OnDataCleared events are not raised.
    void PurgeData();

private:
    std::filesystem::path persistentDirectory_;
};

}  // namespace Kestrel
