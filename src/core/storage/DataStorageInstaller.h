#pragma once

#include <filesystem>
#include <memory>

#include "core/storage/DataVersionSettings.h"
#include "platform/di/Installer.h"

namespace Kestrel {

// Binds the local save: IDataStorage (built in a private sub-container over the persistent data
// folder's "Storage" subfolder), the shared storage JSON settings, the data-version controller and
// patcher, and the build's DataVersionString, made anew for every request.
class DataStorageInstaller final : public Di::Installer {
public:
    static constexpr const char* StorageFolderName = "Storage";
    static constexpr const char* ChunkFileExtension = "json";

    // `persistentDataPath` empty: the application's persistent data folder.
    explicit DataStorageInstaller(std::shared_ptr<const DataVersionSettings> versionSettings,
                                  std::filesystem::path persistentDataPath = {});

    void InstallBindings(Di::Container& container) override;

private:
    std::shared_ptr<const DataVersionSettings> versionSettings_;
    std::filesystem::path persistentDataPath_;
};

}  // namespace Kestrel
