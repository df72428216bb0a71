/*
 * Keeps entities by key in one map and the completion sources of keys still being filled in
 * another, with both maps held in a shared state block. Creation locks refer to that block weakly,
 * so a lock that ends after the database is gone finds nothing to act on.
 */
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/async/CompletionSource.h"
#include "world/database/IRuntimeDatabase.h"

namespace Cobbleton::Ecs::Database {

// The in-memory runtime database, bound once for the application's run.
class MemoryRuntimeDatabase final : public IRuntimeDatabase {
public:
    MemoryRuntimeDatabase();
    ~MemoryRuntimeDatabase() override;

    Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, const std::string& key) override;
    std::shared_ptr<ICreationLock> CreateWithLock(Kestrel::Ecs::World& world, const std::string& key,
                                                  Kestrel::Ecs::Entity& entity) override;
    bool Remove(Kestrel::Ecs::World& world, const std::string& key) override;
    bool Has(const std::string& key) const override;
    Kestrel::Task<Kestrel::Ecs::Entity> GetAsync(std::string key, Kestrel::CancellationToken token) override;
    void Clear(Kestrel::Ecs::World& world) override;

private:
    using Source = Kestrel::CompletionSource<Kestrel::Ecs::Entity>;
    struct State {
        std::unordered_map<std::string, Kestrel::Ecs::Entity> items;
        // Between calls, each key here is also in `items`; an entry means its entity is not ready
        // to hand out.
        std::unordered_map<std::string, std::shared_ptr<Source>> promisedItems;
    };
    class Promise;

    // Static, so a suspended wait holds the shared task and not the database.
    static Kestrel::Task<Kestrel::Ecs::Entity> Await(Kestrel::Task<Kestrel::Ecs::Entity> promise,
                                                     Kestrel::CancellationToken token);

    // Shared with the locks, which may outlive the database.
    std::shared_ptr<State> state_;
};

}  // namespace Cobbleton::Ecs::Database
