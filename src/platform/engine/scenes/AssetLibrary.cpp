/*
 * Loads content assets from JSON and caches them by type and key. A load looks in the cache, then
 * reads the file and passes its text to the type's reader, which can use ReadAssetJson to walk the
 * fields.
 */
#include "platform/engine/scenes/AssetLibrary.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/scenes/ContentFiles.h"
#include "platform/json/ContentJson.h"

namespace Kestrel::Engine {

namespace {

// Stands in for a scene when an asset's fields are read: local ids resolve to null and template
// references throw.
class AssetContext final : public FieldReadContext {
public:
    explicit AssetContext(std::string_view source) : source_(source) {}
    Object* ResolveLocal(std::int64_t) const override { return nullptr; }
    GameObject& ResolveTemplate(std::string_view) const override {
        throw FormatException(source_ + ": an asset holds no template references");
    }
    std::string Where() const override { return source_; }

private:
    std::string source_;
};

}  // namespace

void ReadAssetJson(std::string_view text, std::string_view source,
                   const std::function<void(const FieldValue& root)>& read) {
    // The parsed document and the context live only for this call, so `read` must not keep the
    // FieldValue it is given.
    const nlohmann::json json = Json::ParseContent(text, source);
    const AssetContext context(source);
    try {
        read(FieldValue(&json, context, ""));
    } catch (const nlohmann::json::exception& error) {
        throw FormatException(fmt::format("{}: {}", source, error.what()));
    }
}

std::string_view AssetNameOf(std::string_view key) {
    const auto slash = key.rfind('/');
    return slash == std::string_view::npos ? key : key.substr(slash + 1);
}

// The type is part of the cache key, so one key can name assets of two types. An asset is stored
// only after its reader succeeds; a failed load is tried again next time.
std::shared_ptr<void> AssetLibrary::LoadUntyped(std::type_index type, std::string_view folder,
                                                std::string_view key, const Reader& read) {
    const auto at = assets_.find({type, std::string(key)});
    if (at != assets_.end()) {
        return at->second;
    }
    auto file = ReadContentFile(contentDir_, folder, key);
    if (!file) {
        throw KeyNotFoundException(
            fmt::format("No {} \"{}\" in the content pack ({}/{}.json)", folder, key, folder, key));
    }
    auto asset = read(file->text, file->displayName, AssetNameOf(key));
    assets_.emplace(std::make_pair(type, std::string(key)), asset);
    return asset;
}

// A count of 1 means the map's own pointer is the last one.
std::size_t AssetLibrary::UnloadUnused() {
    return std::erase_if(assets_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

AssetLibrary& CurrentAssets() {
    return Runtime::Current().GetAssets();
}

}  // namespace Kestrel::Engine
