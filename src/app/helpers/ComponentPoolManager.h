#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/base/IDisposable.h"
#include "platform/di/Instantiator.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Helpers {

// Makes copies of a template's object under a parent through the container (so their
// dependencies are injected) and hands out their T.
template <class T>
class ComponentFactory {
public:
    ComponentFactory(T* prefab, std::shared_ptr<Kestrel::Di::Instantiator> container,
                     Kestrel::Engine::Transform* parent)
        : prefab_(prefab), container_(std::move(container)), parent_(parent) {}

    std::shared_ptr<T> Create() const {
        using Kestrel::Engine::EngineObjectModel;
        const Kestrel::Di::ObjectPtr parent =
            parent_ != nullptr ? EngineObjectModel::ObjectPtrOf(parent_->GetGameObject()) : nullptr;
        return container_->template InstantiatePrefabForComponent<T>(
            EngineObjectModel::ObjectPtrOf(prefab_->GetGameObject()), parent);
    }
    Kestrel::Engine::Transform* Parent() const { return parent_; }

private:
    T* prefab_;
    std::shared_ptr<Kestrel::Di::Instantiator> container_;
    Kestrel::Engine::Transform* parent_;
};

// A pool of scene components: idle items are inactive objects; a spawned item is first told it
// was spawned (when it is poolable, with the pool), then activated; a despawned item is first
// told, then deactivated and put back under the pool's parent when it was moved elsewhere (so it
// does not go with the object it was attached to). Items the pool lets go are destroyed with their
// objects.
template <class T>
class ComponentMemoryPool final : public Kestrel::Di::MemoryPool<T> {
public:
    using Poolable = Kestrel::Di::IPoolable<Kestrel::Di::IMemoryPool*>;

    ComponentMemoryPool(Kestrel::Di::MemoryPoolSettings settings,
                        std::shared_ptr<ComponentFactory<T>> factory)
        : Kestrel::Di::MemoryPool<T>(settings, [factory] { return factory->Create(); }),
          parent_(factory->Parent()) {}

protected:
    using Item = std::shared_ptr<T>;
    void OnCreated(const Item& item) override { item->GetGameObject().SetActive(false); }
    // An item whose object went with its scene first (the pool's root was a scene object) is only
    // let go: its object is no longer there to destroy.
    void OnDestroyed(const Item& item) override {
        if (!item->IsDestroyed()) {
            Kestrel::Engine::Object::Destroy(&item->GetGameObject());
        }
    }
    void OnSpawned(const Item& item) override {
        if constexpr (std::is_base_of_v<Poolable, T>) {
            static_cast<Poolable&>(*item).OnSpawned(this);
        }
        item->GetGameObject().SetActive(true);
    }
    void OnDespawned(const Item& item) override {
        if constexpr (std::is_base_of_v<Poolable, T>) {
            static_cast<Poolable&>(*item).OnDespawned();
        }
        Kestrel::Engine::GameObject& object = item->GetGameObject();
        if (Gone(object)) {
            return;
        }
        object.SetActive(false);
        Kestrel::Engine::Transform& transform = object.GetTransform();
        if (transform.Parent() != parent_) {
            transform.SetParent(parent_, false);
        }
    }

public:
    // Its object is destroyed, or going with its parent right now.
    static bool Gone(const Kestrel::Engine::GameObject& object) {
        return object.IsDestroyed() || object.IsBeingDestroyed();
    }

private:
    Kestrel::Engine::Transform* parent_;
};

// One pool per template, made on first use under `root` with the given settings (or the
// defaults). A template's pool, once made, keeps its settings.
template <class T>
class ComponentPoolManager : public Kestrel::IDisposable {
public:
    using Pool = ComponentMemoryPool<T>;

    ComponentPoolManager(std::shared_ptr<Kestrel::Di::Instantiator> instantiator,
                         Kestrel::Di::MemoryPoolSettings settings, Kestrel::Engine::Transform* root)
        : instantiator(std::move(instantiator)), settings(settings), root(root) {}
    ~ComponentPoolManager() override { Dispose(); }
    ComponentPoolManager(const ComponentPoolManager&) = delete;
    ComponentPoolManager& operator=(const ComponentPoolManager&) = delete;

    std::shared_ptr<T> GetElement(T* prefab) { return GetPool(prefab).Spawn(); }

    Pool& GetPool(T* prefab) {
        PrewarmPool(prefab, std::nullopt);
        return *pools_.at(prefab);
    }

    // Nothing when the template never had a pool.
    void ReturnElement(const std::shared_ptr<T>& instance, T* prefab) {
        const auto found = pools_.find(prefab);
        if (found == pools_.end()) {
            return;
        }
        Pool& pool = *found->second;
        const int idle = pool.NumInactive();
        pool.Despawn(instance);
        // An item whose object goes with its scene (an effect under a stage object) is not kept
        // for a later spawn: it is the last one made idle.
        if (Pool::Gone(instance->GetGameObject()) && pool.NumInactive() > idle) {
            pool.Resize(pool.NumInactive() - 1);
        }
    }

    void PrewarmPool(T* prefab, std::optional<Kestrel::Di::MemoryPoolSettings> overrideSettings) {
        if (pools_.contains(prefab)) {
            return;
        }
        auto factory = std::make_shared<ComponentFactory<T>>(prefab, instantiator, root);
        auto pool = std::make_unique<Pool>(overrideSettings.value_or(settings), std::move(factory));
        pool->Prewarm();
        pools_.emplace(prefab, std::move(pool));
    }

    void Dispose() override {
        for (auto& [prefab, pool] : pools_) {
            pool->Dispose();
        }
        pools_.clear();
    }

private:
    std::shared_ptr<Kestrel::Di::Instantiator> instantiator;
    Kestrel::Di::MemoryPoolSettings settings;
    Kestrel::Engine::Transform* root;
    std::unordered_map<T*, std::unique_ptr<Pool>> pools_;
};

}  // namespace Cobbleton::Helpers
