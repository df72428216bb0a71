/*
 * Stores entities by key and lets several loaders of one key share a single creation. A key made
 * through CreateWithLock has both a stored entity and a completion source until its lock ends, so
 * GetAsync waits on the source while there is one and reads the stored entity afterwards. Locks
 * reach the maps through a weak pointer and act only while their own source is still the
 * registered one. Except in the destructor, entries leave the maps before waiters are completed,
 * so a resumed waiter finds the maps already up to date.
 */
#include "world/database/MemoryRuntimeDatabase.h"

#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"

namespace Cobbleton::Ecs::Database {

using Kestrel::Ecs::Entity;

class MemoryRuntimeDatabase::Promise final : public ICreationLock {
public:
    Promise(std::string key, std::weak_ptr<State> database, std::shared_ptr<Source> source)
        : key_(std::move(key)), database_(std::move(database)), source_(std::move(source)) {}

    // Only the promise is forgotten; the entity stays stored, so later GetAsync calls for the key
    // complete at once.
    void Dispose() override {
        std::shared_ptr<Source> source = TakeIfCurrent();
        if (!source) {
            return;
        }
        const std::shared_ptr<State> state = database_.lock();
        const auto item = state->items.find(key_);
        const Entity entity = item != state->items.end() ? item->second : Entity{};
        source->TrySetResult(entity);
    }

    void Fail(std::exception_ptr failure) override {
        std::shared_ptr<Source> source = TakeIfCurrent();
        if (!source) {
            return;
        }
        const std::shared_ptr<State> state = database_.lock();
        // The key is erased and its entity disposed before the waiters hear of the failure, so a
        // waiter that retries can create the key again at once.
        if (const auto item = state->items.find(key_); item != state->items.end()) {
            const Entity entity = item->second;
            state->items.erase(item);
            if (Kestrel::Ecs::World* world = entity.World()) {
                world->DisposeEntity(entity);
            }
        }
        source->TrySetException(std::move(failure));
        // Its waiters see the failure; with none, it is the creator's to report, not an
        // unobserved one.
        (void)source->Task().Exception();
    }

private:
    // This lock's promise, forgotten by the database; null when the lock has ended or its key was
    // removed, cleared or created again meanwhile.
    std::shared_ptr<Source> TakeIfCurrent() {
        // Emptying the source makes the lock single-use: whichever of Dispose and Fail comes first
        // takes effect, and a later call gets null.
        std::shared_ptr<Source> source = std::exchange(source_, nullptr);
        const std::shared_ptr<State> state = database_.lock();
        if (!source || !state) {
            return nullptr;
        }
        const auto pending = state->promisedItems.find(key_);
        // The comparison matters when a key is reused: lock A is taken on "k", "k" is removed and
        // then created again under lock B. Disposing A now finds B's source here and leaves it
        // pending.
        if (pending == state->promisedItems.end() || pending->second != source) {
            return nullptr;
        }
        state->promisedItems.erase(pending);
        return source;
    }

    std::string key_;
    std::weak_ptr<State> database_;
    std::shared_ptr<Source> source_;
};

MemoryRuntimeDatabase::MemoryRuntimeDatabase() : state_(std::make_shared<State>()) {}

// Stored entities are not disposed here; Clear does that and needs their world.
MemoryRuntimeDatabase::~MemoryRuntimeDatabase() {
    // Waiters end cancelled rather than waiting for ever.
    for (auto& [key, source] : state_->promisedItems) {
        source->TrySetCanceled();
    }
}

Entity MemoryRuntimeDatabase::Create(Kestrel::Ecs::World& world, const std::string& key) {
    if (state_->items.contains(key)) {
        throw Kestrel::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    const Entity entity = world.CreateEntity();
    state_->items.emplace(key, entity);
    return entity;
}

std::shared_ptr<IRuntimeDatabase::ICreationLock> MemoryRuntimeDatabase::CreateWithLock(
    Kestrel::Ecs::World& world, const std::string& key, Entity& entity) {
    if (state_->promisedItems.contains(key)) {
        throw Kestrel::ArgumentException("An item with the same key has already been added. Key: " + key);
    }
    // Create throws on a stored key before a promise is registered, so a refused call leaves the
    // maps and `entity` unchanged.
    entity = Create(world, key);
    auto source = std::make_shared<Source>();
    state_->promisedItems.emplace(key, source);
    return std::make_shared<Promise>(key, state_, std::move(source));
}

bool MemoryRuntimeDatabase::Remove(Kestrel::Ecs::World& world, const std::string& key) {
    const auto item = state_->items.find(key);
    if (item == state_->items.end()) {
        return false;
    }
    const Entity entity = item->second;
    state_->items.erase(item);
    if (const auto pending = state_->promisedItems.find(key); pending != state_->promisedItems.end()) {
        // Copied before the erase, which destroys the map's own reference. The creator's lock then
        // finds no pending entry, so its Dispose or Fail does nothing.
        const std::shared_ptr<Source> source = pending->second;
        state_->promisedItems.erase(pending);
        source->TrySetCanceled();
    }
    world.DisposeEntity(entity);
    return true;
}

bool MemoryRuntimeDatabase::Has(const std::string& key) const {
    return state_->items.contains(key);
}

Kestrel::Task<Entity> MemoryRuntimeDatabase::GetAsync(std::string key, Kestrel::CancellationToken token) {
    // Pending keys are looked up first because a key under creation is already in `items`; the
    // other order would hand out an entity still being filled.
    if (const auto pending = state_->promisedItems.find(key); pending != state_->promisedItems.end()) {
        // Only the shared task is held, never the source: a waiter must not keep a promise alive.
        return Await(pending->second->Task(), std::move(token));
    }
    const auto item = state_->items.find(key);
    if (item == state_->items.end()) {
        return Kestrel::Task<Entity>::FromException(std::make_exception_ptr(
            Kestrel::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.")));
    }
    return Kestrel::Task<Entity>::FromResult(item->second);
}

Kestrel::Task<Entity> MemoryRuntimeDatabase::Await(Kestrel::Task<Entity> promise,
                                                   Kestrel::CancellationToken token) {
    // The token ends this wait only; the promise stays for every other waiter.
    Entity entity = co_await promise.WithCancellation(std::move(token));
    co_return entity;
}

void MemoryRuntimeDatabase::Clear(Kestrel::Ecs::World& world) {
    // Sources and entities are copied out because a waiter resumed below may create or remove
    // keys, which could invalidate iterators over the live maps.
    std::vector<std::shared_ptr<Source>> pending;
    pending.reserve(state_->promisedItems.size());
    for (auto& [key, source] : state_->promisedItems) {
        pending.push_back(source);
    }
    std::vector<Entity> entities;
    entities.reserve(state_->items.size());
    for (auto& [key, entity] : state_->items) {
        entities.push_back(entity);
    }
    // Forget first: a waiter resumed by the cancellation sees an empty database.
    state_->promisedItems.clear();
    state_->items.clear();
    for (auto& source : pending) {
        source->TrySetCanceled();
    }
    for (const Entity& entity : entities) {
        world.DisposeEntity(entity);
    }
}

}  // namespace Cobbleton::Ecs::Database
