#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/addressables/ResourceLocation.h"
#include "platform/bytes/Bytes.h"

namespace Kestrel::Content {

// What a provider builds an asset from: the location and the bytes of its file.
struct AssetSource {
    const ResourceLocationPtr& location;
    const std::filesystem::path& file;
    ByteSpan bytes;
};

// An asset as the content system hands it out untyped: the object its provider built, the C++ type it
// built, and where it came from.
struct LoadedAsset {
    std::shared_ptr<void> object;
    std::type_index type = typeid(void);
    ResourceLocationPtr location;

    // The object as T when it was built as T; empty otherwise.
    template <class T>
    std::shared_ptr<T> As() const {
        return type == std::type_index(typeid(T)) ? std::static_pointer_cast<T>(object) : nullptr;
    }
};

// The plain file types every content pack has.
struct TextAsset {
    std::string text;  // UTF-8; a byte-order mark is dropped
};
struct BytesAsset {
    ByteBuffer bytes;
};

// Builds assets from files by the catalog type of their entry. "Text" and "Bytes" are built in;
// the engine and the game register theirs ("Template", data models) at start-up.
class AssetProviders {
public:
    struct Provider {
        std::type_index type = typeid(void);
        std::string typeName;
        std::function<std::shared_ptr<void>(const AssetSource&)> build;
        // The built object as std::any of std::shared_ptr<T>, the form typed handles read.
        std::function<std::any(const std::shared_ptr<void>&)> wrap;
    };

    AssetProviders();

    // A provider's failure (an exception) fails the load as a provider failure of its location.
    template <class T>
    void Register(std::string catalogType, std::function<std::shared_ptr<T>(const AssetSource&)> build) {
        Provider provider;
        provider.type = typeid(T);
        provider.typeName = catalogType;
        provider.build = [build = std::move(build)](const AssetSource& source) -> std::shared_ptr<void> {
            return build(source);
        };
        provider.wrap = [](const std::shared_ptr<void>& object) {
            return std::any(std::static_pointer_cast<T>(object));
        };
        providers_.insert_or_assign(std::move(catalogType), std::move(provider));
    }

    const Provider* Find(std::string_view catalogType) const;

private:
    std::map<std::string, Provider, std::less<>> providers_;
};

}  // namespace Kestrel::Content
