#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/IDisposable.h"
#include "platform/di/IObjectModel.h"
#include "platform/di/Inject.h"

namespace Kestrel::Di {

enum class PoolExpandMethod {
    OneAtATime,
    Doubling,
    Disabled,  // spawning from an empty pool fails
};

struct MemoryPoolSettings {
    int InitialSize = 0;
    // Idle items beyond this many are destroyed when despawned.
    int MaxSize = std::numeric_limits<int>::max();
    PoolExpandMethod ExpandMethod = PoolExpandMethod::OneAtATime;
};

class IMemoryPool : public IDisposable {
public:
    virtual int NumTotal() const = 0;
    virtual int NumActive() const = 0;
    virtual int NumInactive() const = 0;
    // Creates or destroys idle items until the pool holds `size` idle items.
    virtual void Resize(int size) = 0;
    // Destroys the idle items; spawned items stay with their users.
    virtual void Clear() = 0;
    void Dispose() override { Clear(); }
};

template <class TValue>
class IDespawnableMemoryPool : public IMemoryPool {
public:
    virtual void Despawn(const std::shared_ptr<TValue>& item) = 0;
};

// An item told when a pool hands it out (with the spawn arguments) and takes it back.
template <class... TParams>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned(TParams... params) = 0;
    virtual void OnDespawned() = 0;
};

// A pool of reusable items. Spawn takes an idle item (creating one when none is idle), runs the
// OnSpawned hook, then Reinitialize with the spawn arguments (by default the item's
// IPoolable::OnSpawned); Despawn tells a poolable item OnDespawned, runs the OnDespawned hook and
// keeps the item idle (or destroys it when MaxSize items are idle already). Spawn and Despawn
// allocate nothing once the pool has grown to its working size.
//
// Bound with c.BindMemoryPool<TPool>() the container builds it and fills it to its initial size at
// once. Made by hand, give it settings and an item factory, then call Prewarm.
template <class TValue, class... TParams>
class MemoryPool : public IDespawnableMemoryPool<TValue> {
public:
    using ValueType = TValue;
    using Params = Types<TParams...>;
    using ItemFactory = std::function<std::shared_ptr<TValue>()>;

    MemoryPool() = default;
    MemoryPool(MemoryPoolSettings settings, ItemFactory factory) { Setup(settings, std::move(factory)); }
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    void Setup(MemoryPoolSettings settings, ItemFactory factory) {
        settings_ = settings;
        settings_.InitialSize = std::max(0, settings_.InitialSize);
        factory_ = std::move(factory);
    }
    const MemoryPoolSettings& Settings() const { return settings_; }

    // Fills the pool to its initial size.
    void Prewarm() { Resize(std::max(settings_.InitialSize, NumInactive())); }

    std::shared_ptr<TValue> Spawn(TParams... params) {
        if (inactive_.empty()) {
            Expand();
        }
        std::shared_ptr<TValue> item = std::move(inactive_.back());
        inactive_.pop_back();
        active_.push_back(item.get());
        OnSpawned(item);
        Reinitialize(item, std::forward<TParams>(params)...);
        return item;
    }

    void Despawn(const std::shared_ptr<TValue>& item) override {
        auto found = std::find(active_.begin(), active_.end(), item.get());
        if (!item || found == active_.end()) {
            throw InvalidOperationException("Di: despawned an item that is not spawned from this pool");
        }
        *found = active_.back();
        active_.pop_back();
        if constexpr (std::is_base_of_v<IPoolable<TParams...>, TValue>) {
            static_cast<IPoolable<TParams...>&>(*item).OnDespawned();
        }
        OnDespawned(item);
        if (NumInactive() >= settings_.MaxSize) {
            OnDestroyed(item);
        } else {
            inactive_.push_back(item);
        }
    }

    int NumTotal() const override { return NumActive() + NumInactive(); }
    int NumActive() const override { return static_cast<int>(active_.size()); }
    int NumInactive() const override { return static_cast<int>(inactive_.size()); }

    void Resize(int size) override {
        size = std::max(0, size);
        while (NumInactive() > size) {
            std::shared_ptr<TValue> item = std::move(inactive_.back());
            inactive_.pop_back();
            OnDestroyed(item);
        }
        inactive_.reserve(static_cast<std::size_t>(size));
        while (NumInactive() < size) {
            inactive_.push_back(CreateItem());
        }
    }

    void Clear() override { Resize(0); }

protected:
    using Item = std::shared_ptr<TValue>;
    virtual void OnCreated(const Item&) {}
    virtual void OnDestroyed(const Item&) {}
    virtual void OnSpawned(const Item&) {}
    virtual void OnDespawned(const Item&) {}
    virtual void Reinitialize(const Item& item, TParams... params) {
        if constexpr (std::is_base_of_v<IPoolable<TParams...>, TValue>) {
            static_cast<IPoolable<TParams...>&>(*item).OnSpawned(std::forward<TParams>(params)...);
        }
    }

private:
    std::shared_ptr<TValue> CreateItem() {
        if (!factory_) {
            throw InvalidOperationException("Di: this memory pool has no item factory");
        }
        std::shared_ptr<TValue> item = factory_();
        if (!item) {
            throw InvalidOperationException("Di: the item factory of a memory pool returned nothing");
        }
        OnCreated(item);
        return item;
    }

    void Expand() {
        switch (settings_.ExpandMethod) {
            case PoolExpandMethod::Disabled:
                throw InvalidOperationException("Di: the memory pool is empty and may not grow");
            case PoolExpandMethod::Doubling:
                Resize(std::max(1, NumTotal()));
                break;
            case PoolExpandMethod::OneAtATime:
                Resize(1);
                break;
        }
        active_.reserve(static_cast<std::size_t>(NumTotal()));
    }

    MemoryPoolSettings settings_;
    ItemFactory factory_;
    std::vector<std::shared_ptr<TValue>> inactive_;
    std::vector<TValue*> active_;
};

class ObjectMemoryPoolBase {
public:
    virtual ~ObjectMemoryPoolBase() = default;
    // Set by the container (or by hand) before the pool is filled.
    void SetObjects(std::shared_ptr<IObjectModel> model, ObjectPtr group) {
        model_ = std::move(model);
        group_ = std::move(group);
    }
    const ObjectPtr& Group() const { return group_; }

protected:
    IObjectModel& Model() const {
        if (!model_) {
            throw InvalidOperationException("Di: an object memory pool needs the object model");
        }
        return *model_;
    }

private:
    std::shared_ptr<IObjectModel> model_;
    ObjectPtr group_;
};

// A pool of scene components: items are parked inactive under the pool's group object; a spawned
// item is activated before it is told OnSpawned, a despawned item is told OnDespawned, then
// deactivated and put back under the group; an item beyond MaxSize is destroyed.
template <class TValue, class... TParams>
class ObjectMemoryPool : public MemoryPool<TValue, TParams...>, public ObjectMemoryPoolBase {
protected:
    using typename MemoryPool<TValue, TParams...>::Item;
    void OnCreated(const Item& item) override {
        // Here, not at class scope: pools are often declared inside their (incomplete) item class.
        static_assert(std::is_base_of_v<IObject, TValue>, "Di: an object memory pool holds components");
        Model().SetActive(item, false);
    }
    void OnDestroyed(const Item& item) override { Model().Destroy(item); }
    void OnSpawned(const Item& item) override { Model().SetActive(item, true); }
    void OnDespawned(const Item& item) override {
        Model().SetActive(item, false);
        if (Group()) {
            Model().SetParent(item, Group());
        }
    }
};

}  // namespace Kestrel::Di
