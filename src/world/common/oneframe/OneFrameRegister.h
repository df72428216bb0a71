#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/IDisposable.h"
#include "platform/ecs/World.h"
#include "world/common/oneframe/CleanupOrder.h"
#include "world/common/oneframe/IOneFrameFilter.h"

namespace Cobbleton::Ecs::Common::OneFrame {

// The one-frame component types of one world and one phase: the one-frame plugin's system of that
// phase strips them all from every entity at the end of the phase, after every group has run.
//
// Registers live in a process-wide table keyed by (world, phase), made on first use by either
// side (a system declaring a type, or the plugin's system), and leave it when the plugin's systems
// are disposed with their world. Worlds are told apart by id (never reused), so a world built
// after a reload starts with fresh registers.
class OneFrameRegister final : public Kestrel::IDisposable {
public:
    // The stripping of one type in one world, shared by every register of that world that lists
    // the type. Disposing it strips the type once more and frees the world's slot, so the next
    // request makes a fresh instance.
    template <class T>
    class OneFrameFilter final : public IOneFrameFilter {
    public:
        static std::shared_ptr<OneFrameFilter> Get(Kestrel::Ecs::World& world) {
            auto& slot = Slots()[world.Id()];
            if (!slot) {
                slot = std::shared_ptr<OneFrameFilter>(new OneFrameFilter(world));
            }
            return slot;
        }

        void RemoveAll() override { stash_->RemoveAll(); }

        void Dispose() override {
            stash_->RemoveAll();
            auto& slots = Slots();
            if (auto at = slots.find(worldId_); at != slots.end() && at->second.get() == this) {
                slots.erase(at);
            }
        }

    private:
        explicit OneFrameFilter(Kestrel::Ecs::World& world)
            : stash_(&world.GetStash<T>()), worldId_(world.Id()) {}

        static std::unordered_map<std::uint32_t, std::shared_ptr<OneFrameFilter>>& Slots() {
            static std::unordered_map<std::uint32_t, std::shared_ptr<OneFrameFilter>> slots;
            return slots;
        }

        Kestrel::Ecs::Stash<T>* stash_;
        std::uint32_t worldId_;
    };

    // The register of the pair, made and stored on first use.
    static std::shared_ptr<OneFrameRegister> Get(Kestrel::Ecs::World& world, CleanupOrder order);
    // Declares T one-frame in the world at the end of the given phase.
    template <class T>
    static void Register(Kestrel::Ecs::World& world, CleanupOrder order) {
        Get(world, order)->Register<T>();
    }
    // Forgets the pair's register (without disposing it).
    static void Remove(Kestrel::Ecs::World& world, CleanupOrder order);

    // Adds T's shared filter of this register's world; a type registered twice is held once.
    template <class T>
    void Register() {
        const std::uint32_t type = Kestrel::Ecs::TypeId<T>();
        for (const auto& entry : filters_) {
            if (entry.type == type) {
                return;
            }
        }
        filters_.push_back(Entry{type, OneFrameFilter<T>::Get(*world_)});
    }

    // Strips every registered type from every entity.
    void RemoveAll();
    // Strips and releases every registered type, then leaves the table.
    void Dispose() override;

    Kestrel::Ecs::World& World() const { return *world_; }
    CleanupOrder Order() const { return order_; }

private:
    struct Entry {
        std::uint32_t type;
        std::shared_ptr<IOneFrameFilter> filter;
    };

    OneFrameRegister(Kestrel::Ecs::World& world, CleanupOrder order);
    static std::uint64_t Key(const Kestrel::Ecs::World& world, CleanupOrder order) {
        return (std::uint64_t{world.Id()} << 32) | static_cast<std::uint32_t>(order);
    }
    static std::unordered_map<std::uint64_t, std::shared_ptr<OneFrameRegister>>& Registries();

    Kestrel::Ecs::World* world_;
    CleanupOrder order_;
    std::vector<Entry> filters_;
};

}  // namespace Cobbleton::Ecs::Common::OneFrame
