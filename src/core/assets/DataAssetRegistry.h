#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/assets/DataAsset.h"
#include "core/storage/SimpleTypeName.h"

namespace Kestrel::Content {
class AssetProviders;
}

namespace Kestrel {

// The classes of data assets by the "type" their files name, standing in for the reflection that
// finds an asset's class. Each subsystem registers its classes at start-up, before content loads.
class DataAssetRegistry {
public:
    // The catalog type of data files: the content system builds them through a registry.
    static constexpr std::string_view CatalogType = "Data";

    // Registers T under its class name, or under `typeName`. Registering a name again for another
    // class throws ArgumentException; for the same class it does nothing.
    template <class T>
    void Register() {
        Register<T>(std::string(SimpleTypeName<T>()));
    }
    template <class T>
    void Register(std::string typeName) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        Add(std::move(typeName), typeid(T), [] { return std::make_shared<T>(); });
    }

    bool Contains(std::string_view typeName) const { return classes_.find(typeName) != classes_.end(); }
    std::size_t Count() const { return classes_.size(); }
    // A new asset of the class registered under `typeName`; null when there is none.
    std::shared_ptr<DataAsset> Create(std::string_view typeName) const;

    // The asset a data file holds, named `name`. Throws FormatException naming `sourceName` when the
    // text is not an object with a string "type", or when no class is registered under that type;
    // read failures of the fields (JsonException) name the file and the value's path.
    std::shared_ptr<DataAsset> Read(std::string_view text, std::string name,
                                    std::string_view sourceName) const;

    // Lets the content system build data files (catalog type "Data") through `registry`; each asset
    // is named after its file.
    static void RegisterProvider(Content::AssetProviders& providers,
                                 std::shared_ptr<const DataAssetRegistry> registry);

private:
    struct Class {
        const std::type_info* type;
        std::function<std::shared_ptr<DataAsset>()> create;
    };

    void Add(std::string typeName, const std::type_info& type,
             std::function<std::shared_ptr<DataAsset>()> create);

    std::map<std::string, Class, std::less<>> classes_;
};

}  // namespace Kestrel
