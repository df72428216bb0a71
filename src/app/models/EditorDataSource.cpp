/*
 * Reads data assets straight from the content folder, using the catalog parsed in the constructor
 * to find their files. LoadSettings answers from its cache or reads, links and caches the asset;
 * FindModel asks the models repository instead and reads no file.
 */
#include "app/models/EditorDataSource.h"

#include <fstream>
#include <sstream>

#include "platform/base/Exceptions.h"

namespace Cobbleton::App {

using namespace Kestrel;

namespace {

// Binary mode keeps the bytes as they are on disk, without newline translation. An empty file
// gives an empty string; one that cannot be opened throws.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw FormatException("Cannot read " + path.string());
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

EditorDataSource::EditorDataSource(std::filesystem::path contentDir,
                                   std::shared_ptr<const DataAssetRegistry> registry,
                                   std::shared_ptr<const IModelsRepository> models)
    : contentDir_(std::move(contentDir)), registry_(std::move(registry)), models_(std::move(models)) {
    const auto catalogPath = contentDir_ / std::string(Content::ContentCatalog::FileName);
    catalog_ = Content::ContentCatalog::Parse(ReadFile(catalogPath), catalogPath.string());
}

// Throws when the key cannot be resolved, and caches nothing in that case, so a later call tries
// again.
std::shared_ptr<DataAsset> EditorDataSource::LoadSettings(std::string_view key) {
    if (const auto found = settings_.find(key); found != settings_.end()) {
        return found->second;
    }
    const Content::CatalogEntry* entry = nullptr;
    for (const auto& candidate : catalog_.entries) {
        // The type is compared too, because an entry of another type with the same key must not be
        // taken.
        if (candidate.key == key && candidate.type == DataAssetRegistry::CatalogType) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        throw KeyNotFoundException("the catalog has no data entry with this key");
    }
    const Content::CatalogBundle* bundle = catalog_.FindBundle(entry->bundle);
    // A bundle that the catalog does not list is turned down with the same error as a remote one.
    if (bundle == nullptr || bundle->remote) {
        throw InvalidOperationException("it lies in the remote bundle \"" + entry->bundle +
                                        "\", which a scene cannot wait for");
    }
    // The catalog checked both as safe relative paths.
    const std::filesystem::path file = std::filesystem::path(bundle->folder) / entry->file;
    auto asset = registry_->Read(ReadFile(contentDir_ / file), file.stem().string(), file.generic_string());
    // Its model links need the repository; kept only once they are bound.
    if (!asset->Links().empty()) {
        if (!models_) {
            throw InvalidOperationException("its model links need the models repository, which is not there");
        }
        // Binds the links in the shared object itself, so the cached and the returned asset both
        // have them.
        models_->ResolveLinks({asset});
    }
    settings_.emplace(std::string(key), asset);
    return asset;
}

// Gives null both without a repository and for an unknown id; HasModel is asked first so that
// GetModel is called only for a known one.
std::shared_ptr<DataAsset> EditorDataSource::FindModel(std::string_view id) {
    if (!models_ || !models_->HasModel(id)) {
        return nullptr;
    }
    return models_->GetModel<BaseDataModel>(id);
}

}  // namespace Cobbleton::App
