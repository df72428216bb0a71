/*
 * Builds data assets from JSON text by looking up the class registered under the file's "type".
 * Reading checks the document's shape, creates an empty asset, gives it its name and source, and
 * then populates its fields while its links are collected; the links are not bound here. The
 * content system reaches this through a provider that shares ownership of the registry.
 */
#include "core/assets/DataAssetRegistry.h"

#include "platform/addressables/AssetProviders.h"
#include "platform/base/Exceptions.h"
#include "platform/bytes/Bytes.h"
#include "platform/json/ContentJson.h"
#include "platform/json/JsonException.h"
#include "platform/json/Reader.h"

namespace Kestrel {

void DataAssetRegistry::Add(std::string typeName, const std::type_info& type,
                            std::function<std::shared_ptr<DataAsset>()> create) {
    const auto found = classes_.find(typeName);
    if (found != classes_.end()) {
        if (*found->second.type != type) {
            throw ArgumentException("The data asset type \"" + typeName + "\" is registered for " +
                                    ShortTypeName(*found->second.type) + " already");
        }
        // The same name and class again keeps the first creator and drops the new one.
        return;
    }
    classes_.emplace(std::move(typeName), Class{&type, std::move(create)});
}

std::shared_ptr<DataAsset> DataAssetRegistry::Create(std::string_view typeName) const {
    const auto found = classes_.find(typeName);
    return found == classes_.end() ? nullptr : found->second.create();
}

std::shared_ptr<DataAsset> DataAssetRegistry::Read(std::string_view text, std::string name,
                                                   std::string_view sourceName) const {
    const std::string source(sourceName);
    const Json::OrderedJson document = Json::ParseOrderedContent(text, source);
    if (!document.is_object()) {
        throw FormatException("The data asset file " + source + " does not hold an object");
    }
    const auto type = document.find("type");
    if (type == document.end() || !type->is_string()) {
        throw FormatException("The data asset file " + source + " has no \"type\" text");
    }
    // Refers into the document, which outlives its use in the error message below.
    const std::string& typeName = type->get_ref<const std::string&>();
    std::shared_ptr<DataAsset> asset = Create(typeName);
    if (!asset) {
        throw FormatException("Unknown data asset type \"" + typeName + "\" in " + source);
    }
    asset->SetName(std::move(name));
    asset->SetSource(source);
    try {
        // Links read while this lives go to the asset's own list, so it has to exist before the
        // fields are populated.
        const DataAssetLink::Collector links(asset->Links());
        Json::Reader(document, Json::DefaultSettings).Populate(*asset);
    } catch (const Json::JsonException& error) {
        // Rebuilt with the same path, so callers can still locate the value while the reason gains
        // the file and type.
        throw Json::JsonException(error.Reason() + " (in " + source + ", type " + typeName + ")",
                                  error.Path());
    }
    return asset;
}

void DataAssetRegistry::RegisterProvider(Content::AssetProviders& providers,
                                         std::shared_ptr<const DataAssetRegistry> registry) {
    providers.Register<DataAsset>(
        std::string(CatalogType), [registry = std::move(registry)](const Content::AssetSource& source) {
            // The name is the file name without its last extension: "data/Shop.json" gives "Shop".
            return registry->Read(AsText(source.bytes), source.file.stem().string(), source.file.string());
        });
}

}  // namespace Kestrel
