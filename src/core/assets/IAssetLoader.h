#pragma once

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "core/assets/DataAsset.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {

// How an asset type is asked of the content system and what comes back: plain assets are built as
// themselves; data assets are all built as DataAsset (their class comes from their file), so a load
// of one data class checks the class of what was built.
template <class T>
struct AssetTraits {
    using ContentType = T;
    static std::shared_ptr<T> FromContent(std::shared_ptr<ContentType> asset, const std::string& /*guid*/) {
        return asset;
    }
};

template <class T>
requires(std::is_base_of_v<DataAsset, T> && !std::is_same_v<DataAsset, T>) struct AssetTraits<T> {
    using ContentType = DataAsset;
    static std::shared_ptr<T> FromContent(std::shared_ptr<DataAsset> asset, const std::string& guid) {
        if (!asset) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            throw InvalidCastException("The asset " + guid + " is a " + ShortTypeName(typeid(*asset)) +
                                       ", not a " + ShortTypeName(typeid(T)));
        }
        return typed;
    }
};

// Loads one asset by its key. A key without content fails; none is substituted.
class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;

    // None for an empty key.
    template <class T>
    Task<std::shared_ptr<T>> LoadAsync(std::string guid, CancellationToken token = {});

protected:
    // The asset under `guid` built as `contentType`: a std::any holding std::shared_ptr of that type,
    // or an empty std::any for none.
    virtual Task<std::any> LoadContentAsync(std::string guid, std::type_index contentType,
                                            CancellationToken token) = 0;
};

template <class T>
Task<std::shared_ptr<T>> IAssetLoader::LoadAsync(std::string guid, CancellationToken token) {
    using Content = typename AssetTraits<T>::ContentType;
    auto load = LoadContentAsync(guid, std::type_index(typeid(Content)), std::move(token));
    const std::any loaded = co_await load;
    if (!loaded.has_value()) {
        co_return nullptr;
    }
    co_return AssetTraits<T>::FromContent(std::any_cast<std::shared_ptr<Content>>(loaded), guid);
}

}  // namespace Kestrel
