/*
 * Loads resource files by path and keeps them in the current asset library, so a second request
 * finds the asset there without reading the disk. The library also supplies the content folder,
 * and unloading goes through it.
 */
#include "platform/engine/scenes/Resources.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "platform/engine/scenes/ContentFiles.h"

namespace Kestrel::Engine {

std::shared_ptr<TextAsset> Resources::Load(std::string_view path) {
    if (!IsValidContentKey(path)) {
        throw ArgumentException(fmt::format("\"{}\" is not a valid resource path", path));
    }
    AssetLibrary& assets = CurrentAssets();
    if (auto loaded = assets.Find<TextAsset>(path)) {
        return loaded;
    }
    const std::filesystem::path& root = assets.ContentDir();
    if (root.empty()) {
        return nullptr;
    }
    // The first extension whose file exists wins: with both Config/Version.txt and
    // Config/Version.json, the .txt is read.
    for (const char* extension : {".txt", ".json", ".bytes", ".csv", ".xml"}) {
        const std::filesystem::path file =
            root / FolderName / std::filesystem::path(std::string(path) + extension);
        std::error_code error;
        // The overload with an error code does not throw; a failed lookup counts as no file.
        if (!std::filesystem::is_regular_file(file, error)) {
            continue;
        }
        // Binary mode keeps line endings and zero bytes unchanged.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw IOException(fmt::format("{}/{}{}: cannot be read", FolderName, path, extension));
        }
        auto asset = std::make_shared<TextAsset>();
        asset->name = std::string(AssetNameOf(path));
        asset->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Only hits are stored, so a missing file is looked for again next time.
        assets.Add(std::string(path), asset);
        return asset;
    }
    return nullptr;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    CurrentAssets().UnloadUnused();
    auto operation = std::make_shared<AsyncOperation>();
    operation->Finish();
    return operation;
}

}  // namespace Kestrel::Engine
