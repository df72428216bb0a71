/*
 * Maps catalog type names to functions that build a shared asset from raw bytes, with Text and
 * Bytes registered at construction.
 */
#include "platform/addressables/AssetProviders.h"

#include "platform/bytes/Utf8.h"

namespace Kestrel::Content {

AssetProviders::AssetProviders() {
    Register<TextAsset>("Text", [](const AssetSource& source) {
        return std::make_shared<TextAsset>(TextAsset{Utf8::Decode(source.bytes)});
    });
    Register<BytesAsset>("Bytes", [](const AssetSource& source) {
        return std::make_shared<BytesAsset>(BytesAsset{ByteBuffer(source.bytes.begin(), source.bytes.end())});
    });
}

// Null for an unregistered type; otherwise the pointer leads into the map and lasts only as long
// as its entry.
const AssetProviders::Provider* AssetProviders::Find(std::string_view catalogType) const {
    const auto it = providers_.find(catalogType);
    return it == providers_.end() ? nullptr : &it->second;
}

}  // namespace Kestrel::Content
