#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"
#include "platform/ecs/Entity.h"

namespace Kestrel::Ecs {
class World;
}

namespace Cobbleton::Ecs::Database {

// Entities kept by key for the application's run (template entities of the loaders), with
// single-flight creation: the first loader of a key creates its entity under a creation lock and
// fills it asynchronously; every other loader of the key awaits the lock and gets the same entity.
//     if (db.Has(id)) entity = co_await db.GetAsync(id, token);
//     else { auto lock = db.CreateWithLock(world, id, entity); ...fill...; lock->Dispose(); }
class IRuntimeDatabase {
public:
    // The creation lock of one key. Dispose hands the entity to every waiter; Fail ends them all
    // with the creator's failure and forgets the key (and disposes its entity), so nobody is
    // handed a half-built entity. Both do nothing once the lock has ended or its key was removed
    // or cleared.
    class ICreationLock : public Kestrel::IDisposable {
    public:
        virtual void Fail(std::exception_ptr failure) = 0;
    };

    virtual ~IRuntimeDatabase() = default;

    // A new entity of the world stored under `key`; a key already stored throws ArgumentException.
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, const std::string& key) = 0;
    // Create, with `key` pending until the returned lock ends.
    virtual std::shared_ptr<ICreationLock> CreateWithLock(Kestrel::Ecs::World& world, const std::string& key,
                                                          Kestrel::Ecs::Entity& entity) = 0;
    // Forgets the key, ends its waiters cancelled and disposes its entity if still live; false
    // when the key is not stored.
    virtual bool Remove(Kestrel::Ecs::World& world, const std::string& key) = 0;
    // Whether an entity is stored under `key` (also while it is being created).
    virtual bool Has(const std::string& key) const = 0;
    // The entity of `key`, once its creation lock ends. A cancelled token ends only this wait
    // (cancelled); the creation goes on for every other waiter. A key neither stored nor pending
    // fails with KeyNotFoundException.
    virtual Kestrel::Task<Kestrel::Ecs::Entity> GetAsync(std::string key,
                                                         Kestrel::CancellationToken token) = 0;
    // Disposes every stored entity still live, ends every waiter cancelled and forgets every key.
    virtual void Clear(Kestrel::Ecs::World& world) = 0;
};

// Awaits the fill of an entity created under `lock`: a failure fails the lock (every waiter gets it
// and the key is forgotten) and is rethrown; success disposes the lock, handing the entity over.
template <class T>
Kestrel::Task<T> FillUnderLock(std::shared_ptr<IRuntimeDatabase::ICreationLock> lock, Kestrel::Task<T> fill) {
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await fill;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            lock->Fail(failure);
            std::rethrow_exception(failure);
        }
        lock->Dispose();
    } else {
        std::optional<T> result;
        try {
            result.emplace(co_await fill);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            lock->Fail(failure);
            std::rethrow_exception(failure);
        }
        lock->Dispose();
        co_return std::move(*result);
    }
}

}  // namespace Cobbleton::Ecs::Database
