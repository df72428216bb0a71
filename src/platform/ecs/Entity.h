#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Kestrel::Ecs {

class World;

// An entity's id as it can be stored (in components, saved lists, request payloads) and resolved
// back with World::TryGetEntity. The generation tells apart the successive entities that reuse
// one index; generation 0 is never handed out, so a default id is the invalid id.
struct EntityId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    static constexpr EntityId Invalid() { return EntityId{}; }
    constexpr bool IsValid() const { return generation != 0; }
    // Both parts in one number (generation in the high half), for keys and logs.
    constexpr std::uint64_t Value() const { return (std::uint64_t{generation} << 32) | index; }
    static constexpr EntityId FromValue(std::uint64_t value) {
        return EntityId{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    }

    friend constexpr bool operator==(EntityId, EntityId) = default;
};

// A handle to an entity of a world: a plain value that can be copied, stored, compared and
// hashed. It stays valid to test after its entity or its world is gone: a disposed entity's
// handle is simply no longer alive. A default handle is null and never alive.
struct Entity {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    // Identifies the world; worlds are numbered from 1 and numbers are never reused.
    std::uint32_t worldId = 0;

    constexpr EntityId Id() const { return EntityId{index, generation}; }
    constexpr bool IsNull() const { return generation == 0; }

    // The entity's world while that world exists and is not disposed, else null.
    Kestrel::Ecs::World* World() const;
    // Set, not disposed, with a valid id and still belonging to a live world.
    bool IsAlive() const;
    bool IsDisposed() const { return !IsAlive(); }

    friend constexpr bool operator==(const Entity&, const Entity&) = default;
};

}  // namespace Kestrel::Ecs

template <>
struct std::hash<Kestrel::Ecs::EntityId> {
    std::size_t operator()(Kestrel::Ecs::EntityId id) const noexcept {
        return std::hash<std::uint64_t>{}(id.Value());
    }
};

template <>
struct std::hash<Kestrel::Ecs::Entity> {
    std::size_t operator()(const Kestrel::Ecs::Entity& entity) const noexcept {
        return std::hash<std::uint64_t>{}(entity.Id().Value()) ^
               (std::size_t{entity.worldId} * 0x9E3779B97F4A7C15ull);
    }
};
