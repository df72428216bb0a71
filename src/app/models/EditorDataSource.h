#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/models/IModelsRepository.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/addressables/ContentCatalog.h"

namespace Cobbleton::App {

// The editor data the scenes of a content pack name: settings by their content key, read from the
// pack's catalog entry (type "Data", in a local bundle) the first time they are named and kept, and
// data models by id from the models repository. Set on the runtime's asset library by the boot.
class EditorDataSource final : public Kestrel::IDataAssetSource {
public:
    // Reads `<contentDir>/catalog.json`; FormatException when it is missing or bad.
    EditorDataSource(std::filesystem::path contentDir,
                     std::shared_ptr<const Kestrel::DataAssetRegistry> registry,
                     std::shared_ptr<const IModelsRepository> models);

    // KeyNotFoundException for a key the catalog has no data entry for; a remote bundle's settings
    // are refused (InvalidOperationException), since a scene cannot wait for a download. Model links
    // the settings hold are bound through the repository (a missing id throws).
    std::shared_ptr<Kestrel::DataAsset> LoadSettings(std::string_view key) override;
    std::shared_ptr<Kestrel::DataAsset> FindModel(std::string_view id) override;

private:
    std::filesystem::path contentDir_;
    std::shared_ptr<const Kestrel::DataAssetRegistry> registry_;
    std::shared_ptr<const IModelsRepository> models_;
    Kestrel::Content::ContentCatalog catalog_;
    std::map<std::string, std::shared_ptr<Kestrel::DataAsset>, std::less<>> settings_;
};

}  // namespace Cobbleton::App
