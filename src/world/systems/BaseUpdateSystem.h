#pragma once

#include <tuple>

#include "platform/ecs/World.h"
#include "world/systems/SimpleInitializer.h"

namespace Cobbleton::Ecs::Systems {

template <class... Ts>
class BaseUpdateSystem;

// A system with per-phase work and no component types of its own: it builds its filters and
// takes its stashes in OnAwake and loops in OnUpdate (deltaTime: seconds of the phase).
template <>
class BaseUpdateSystem<> : public SimpleInitializer, public virtual Kestrel::Ecs::ISystem {
public:
    void OnUpdate(float deltaTime) override = 0;
};

namespace Detail {

// The stash fields of a system over one to four component types: `stash` for one type,
// `stash1` to `stash4` otherwise.
template <class... Ts>
struct StashFields;

template <class T1>
struct StashFields<T1> {
    Kestrel::Ecs::Stash<T1>* stash = nullptr;
    auto Stashes() { return std::tie(stash); }
};

template <class T1, class T2>
struct StashFields<T1, T2> {
    Kestrel::Ecs::Stash<T1>* stash1 = nullptr;
    Kestrel::Ecs::Stash<T2>* stash2 = nullptr;
    auto Stashes() { return std::tie(stash1, stash2); }
};

template <class T1, class T2, class T3>
struct StashFields<T1, T2, T3> {
    Kestrel::Ecs::Stash<T1>* stash1 = nullptr;
    Kestrel::Ecs::Stash<T2>* stash2 = nullptr;
    Kestrel::Ecs::Stash<T3>* stash3 = nullptr;
    auto Stashes() { return std::tie(stash1, stash2, stash3); }
};

template <class T1, class T2, class T3, class T4>
struct StashFields<T1, T2, T3, T4> {
    Kestrel::Ecs::Stash<T1>* stash1 = nullptr;
    Kestrel::Ecs::Stash<T2>* stash2 = nullptr;
    Kestrel::Ecs::Stash<T3>* stash3 = nullptr;
    Kestrel::Ecs::Stash<T4>* stash4 = nullptr;
    auto Stashes() { return std::tie(stash1, stash2, stash3, stash4); }
};

}  // namespace Detail

// The standard loop over one to four component types. At awake the main filter (every entity
// holding all of Ts, narrowed by OnPrepareMainFilter) and the stashes are built once; each run of
// the phase returns at once when the filter is empty, else calls Process once per member in the
// filter's order with references to its components (writes go to the stored components).
// Members that lost one of the components during the run (say by an earlier member's Process)
// are skipped, as disposed ones are. An exception from Process ends the loop (its lock is
// released) and goes to the world, which logs it.
template <class... Ts>
class BaseUpdateSystem : public BaseUpdateSystem<>, protected Detail::StashFields<Ts...> {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4, "systems take one to four component types");

public:
    void OnAwake() override {
        Kestrel::Ecs::World& world = *World();
        Kestrel::Ecs::FilterBuilder builder = world.Filter();
        Kestrel::Ecs::FilterBuilder& prepared = OnPrepareMainFilter(builder);
        (prepared.template With<Ts>(), ...);
        filter = &prepared.Build();
        std::apply([&world](auto*&... stashes) { ((stashes = &world.template GetStash<Ts>()), ...); },
                   this->Stashes());
    }

    void OnUpdate(float deltaTime) override {
        if (filter->IsEmpty()) {
            return;
        }
        std::apply(
            [this, deltaTime](auto*... stashes) {
                filter->ForEachHolding(*stashes...,
                                [this, deltaTime](Kestrel::Ecs::Entity entity, Ts&... components) {
                                    Process(entity, components..., deltaTime);
                                });
            },
            this->Stashes());
    }

protected:
    // Adds further required or excluded types to the main filter; returns the builder.
    virtual Kestrel::Ecs::FilterBuilder& OnPrepareMainFilter(Kestrel::Ecs::FilterBuilder& builder) {
        return builder;
    }

    virtual void Process(Kestrel::Ecs::Entity entity, Ts&... components, float deltaTime) = 0;

    Kestrel::Ecs::Filter* filter = nullptr;
};

}  // namespace Cobbleton::Ecs::Systems
