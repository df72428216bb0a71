#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "core/assets/IAssetLoader.h"
#include "platform/di/IObjectModel.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel {

// Makes a new object from the template under a key: loads it, copies it under a parent (none: the
// root of the active scene) and has the container inject every component of the copy before any
// of them wakes. The result is the copy's component of type T.
class IPrefabFactory {
public:
    virtual ~IPrefabFactory() = default;

    template <class T>
    requires std::is_base_of_v<Engine::Component, T> Task<std::shared_ptr<T>> CreateAsync(
        std::string path, Di::ObjectPtr parent = nullptr, CancellationToken cancellationToken = {});

    // The component type of one call, for an implementation that does not know it.
    class IComponentKind {
    public:
        virtual ~IComponentKind() = default;
        // The component on the root of the template under `path`; null when the root has none.
        virtual Task<Di::ObjectPtr> LoadAsync(IAssetLoader& loader, std::string path,
                                              CancellationToken token) const = 0;
        // The component on a copy's root.
        virtual Di::ObjectPtr FindOn(const Di::ObjectPtr& copy) const = 0;
        virtual std::string Name() const = 0;
    };

protected:
    // The copy's component of `kind`.
    virtual Task<Di::ObjectPtr> CreateObjectAsync(std::string path, Di::ObjectPtr parent,
                                                  const IComponentKind& kind, CancellationToken token) = 0;

private:
    template <class T>
    class ComponentKind final : public IComponentKind {
    public:
        Task<Di::ObjectPtr> LoadAsync(IAssetLoader& loader, std::string path,
                                      CancellationToken token) const override {
            return Load(&loader, std::move(path), std::move(token));
        }
        Di::ObjectPtr FindOn(const Di::ObjectPtr& copy) const override {
            Engine::GameObject* object = Engine::EngineObjectModel::GameObjectOf(copy);
            T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
            return component != nullptr ? Engine::EngineObjectModel::ObjectPtrOf(*component) : nullptr;
        }
        std::string Name() const override { return ShortTypeName(typeid(T)); }

    private:
        static Task<Di::ObjectPtr> Load(IAssetLoader* loader, std::string path, CancellationToken token) {
            auto load = loader->LoadAsync<T>(std::move(path), std::move(token));
            std::shared_ptr<T> component = co_await load;
            co_return component;
        }
    };
};

template <class T>
requires std::is_base_of_v<Engine::Component, T> Task<std::shared_ptr<T>> IPrefabFactory::CreateAsync(
    std::string path, Di::ObjectPtr parent, CancellationToken cancellationToken) {
    const ComponentKind<T> kind;
    auto create = CreateObjectAsync(std::move(path), std::move(parent), kind, std::move(cancellationToken));
    const Di::ObjectPtr made = co_await create;
    co_return std::dynamic_pointer_cast<T>(made);
}

}  // namespace Kestrel
