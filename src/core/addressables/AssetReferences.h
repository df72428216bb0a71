#pragma once

#include <string>
#include <string_view>

#include "core/assets/DataAsset.h"
#include "platform/addressables/IContentSystem.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Kestrel::AddressableAssets {

// Editor data's reference to an object template whose root carries the component type T (window
// templates, unit views, effects): the template's key, and the type's name as sub-object name.
template <class T>
struct AssetReferencePrefab : Engine::AssetReference {
    AssetReferencePrefab() : subObjectName(ShortName()) {}
    explicit AssetReferencePrefab(std::string guid)
        : Engine::AssetReference{std::move(guid)}, subObjectName(ShortName()) {}

    std::string subObjectName;

private:
    static std::string ShortName() {
        std::string name = TypeName<T>();
        if (const auto colons = name.rfind("::"); colons != std::string::npos) {
            name.erase(0, colons + 2);
        }
        return name;
    }
};

// Editor data's reference to a scene: only scene files (or nothing) are accepted.
struct AssetReferenceScene : Engine::AssetReference {
    // The engine's scene files are JSON.
    static constexpr std::string_view SceneExtension = ".json";

    static bool ValidateAsset(std::string_view path) {
        return path.empty() || (path.size() >= SceneExtension.size() &&
                                path.substr(path.size() - SceneExtension.size()) == SceneExtension);
    }
    Content::AsyncOperationHandle<Content::SceneInstance> LoadSceneAsync(Content::IContentSystem& content,
                                                                         Content::LoadSceneMode loadMode,
                                                                         bool activateOnLoad,
                                                                         int priority) const {
        return content.LoadSceneAsync(key, loadMode, activateOnLoad, priority);
    }
};

}  // namespace Kestrel::AddressableAssets

namespace Kestrel::Engine {

template <class T>
struct FieldCodec<AddressableAssets::AssetReferencePrefab<T>> {
    static void Read(const FieldValue& value, AddressableAssets::AssetReferencePrefab<T>& out) {
        FieldCodec<AssetReference>::Read(value, out);
    }
};

template <>
struct FieldCodec<AddressableAssets::AssetReferenceScene> {
    static void Read(const FieldValue& value, AddressableAssets::AssetReferenceScene& out) {
        FieldCodec<AssetReference>::Read(value, out);
    }
};

}  // namespace Kestrel::Engine
