#pragma once

#include <filesystem>
#include <memory>

#include "app/converters/SaveStateConverters.h"
#include "core/storage/DataStorage.h"
#include "core/storage/FileStoragePersistence.h"
#include "core/storage/StorageTestSupport.h"
#include "platform/json/JsonSettings.h"

namespace Cobbleton::Testing {

// A real local save in a temporary folder, with the save's record converters attached.
class SaveFolder {
public:
    SaveFolder() { App::AttachSaveStateConverters(); }
    ~SaveFolder() { App::DetachSaveStateConverters(); }

    // A fresh storage over the folder: a new start of the game, with nothing cached.
    std::shared_ptr<Kestrel::DataStorage> OpenStorage() const {
        return std::make_shared<Kestrel::DataStorage>(
            std::make_shared<Kestrel::FileStoragePersistence>(Folder(), "json"),
            std::make_shared<Kestrel::Json::JsonSettings>(Kestrel::Json::StorageSettings));
    }
    std::filesystem::path Folder() const { return temp.Path() / "Storage"; }

private:
    Kestrel::Testing::TempFolder temp;
};

}  // namespace Cobbleton::Testing
