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
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel {

// How an asset type is asked of the content system and what comes back: plain assets are built as
// themselves; data assets are all built as DataAsset (their class comes from their file), so a load
// of one data class checks the class of what was built; components come from templates (below).
template <class T>
struct AssetTraits {
    using ContentType = T;
    static constexpr bool IsComponent = false;
    static std::shared_ptr<T> FromContent(std::shared_ptr<ContentType> asset, const std::string& /*guid*/) {
        return asset;
    }
};

template <class T>
requires(std::is_base_of_v<DataAsset, T> && !std::is_same_v<DataAsset, T>) struct AssetTraits<T> {
    using ContentType = DataAsset;
    static constexpr bool IsComponent = false;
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

// Components load as the object template that carries them (its root game object); the result is
// the template root's component of that type, none when it has none.
template <class T>
requires std::is_base_of_v<Engine::Component, T>
struct AssetTraits<T> {
    using ContentType = Engine::GameObject;
    static constexpr bool IsComponent = true;
    static std::shared_ptr<T> FromContent(std::shared_ptr<Engine::GameObject> root,
                                          const std::string& /*guid*/) {
        T* component = root ? root->GetComponent<T>() : nullptr;
        if (component == nullptr) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<T>(component->shared_from_this());
    }
};

// What a load asks for: the type the asset is built as, and whether a component of it is wanted.
struct AssetType {
    std::type_index contentType;
    bool component = false;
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
    virtual Task<std::any> LoadContentAsync(std::string guid, AssetType type, CancellationToken token) = 0;
};

template <class T>
Task<std::shared_ptr<T>> IAssetLoader::LoadAsync(std::string guid, CancellationToken token) {
    using Content = typename AssetTraits<T>::ContentType;
    auto load =
        LoadContentAsync(guid, AssetType{typeid(Content), AssetTraits<T>::IsComponent}, std::move(token));
    const std::any loaded = co_await load;
    if (!loaded.has_value()) {
        co_return nullptr;
    }
    co_return AssetTraits<T>::FromContent(std::any_cast<std::shared_ptr<Content>>(loaded), guid);
}

}  // namespace Kestrel
