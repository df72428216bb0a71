#pragma once
// The stage's idle systems of bench_world, built in several files: each class is a template
// instantiation of the game's system bases, and hundreds of them in one file made that file alone
// the critical path of a clean build.

#include <memory>
#include <utility>
#include <vector>

#include "platform/ecs/World.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleFixedUpdateSystem.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/systems/SimpleUpdateSystem.h"
#include "world/systems/WorldSystemGroup.h"

namespace BenchWorld {

using Kestrel::Ecs::Entity;
using namespace Cobbleton::Ecs;
using namespace Cobbleton::Ecs::Systems;

struct Position {
    float x = 0;
    float y = 0;
};
template <int N>
struct Tag {};
template <int N>
struct Frame {};

// A game system over one or two component types whose filter matches nothing.
template <int N>
class IdleOne final : public SimpleUpdateSystem<Tag<N>> {
protected:
    void Process(Entity, Tag<N>&, float) override {}
};
template <int N>
class IdleTwo final : public SimpleLateUpdateSystem<Tag<N>, Position> {
protected:
    void Process(Entity, Tag<N>&, Position&, float) override {}
};
template <int N>
class IdleFixed final : public SimpleFixedUpdateSystem<Tag<N>> {
protected:
    void Process(Entity, Tag<N>&, float) override {}
};
template <int N>
class IdleCleanup final : public SimpleCleanupSystem<Tag<N>, Position> {
protected:
    void Process(Entity, Tag<N>&, Position&, float) override {}
};

struct Lists {
    std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>> initializers;
    std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> systems;
    std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>> fixedSystems;
    std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> lateSystems;
    std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>> cleanupSystems;

    std::shared_ptr<WorldSystemGroup> Build(SystemGroupIds id) const {
        return std::make_shared<WorldSystemGroup>(initializers, systems, fixedSystems, lateSystems,
                                                  cleanupSystems, id);
    }
};

template <template <int> class System, int Offset, class List, int... N>
void AddIdle(List& list, std::integer_sequence<int, N...>) {
    (list.push_back(std::make_shared<System<Offset + N>>()), ...);
}

// Each in its own file, so that no file takes long. Update systems: Tag<0> to Tag<329>, in eleven
// files of 30.
void AddUpdateSystems0(Lists& lists);
void AddUpdateSystems1(Lists& lists);
void AddUpdateSystems2(Lists& lists);
void AddUpdateSystems3(Lists& lists);
void AddUpdateSystems4(Lists& lists);
void AddUpdateSystems5(Lists& lists);
void AddUpdateSystems6(Lists& lists);
void AddUpdateSystems7(Lists& lists);
void AddUpdateSystems8(Lists& lists);
void AddUpdateSystems9(Lists& lists);
void AddUpdateSystems10(Lists& lists);
// Late over two types: Tag<330> to Tag<369>, in two files of 20.
void AddLateSystems0(Lists& lists);
void AddLateSystems1(Lists& lists);
// Fixed over one type, Tag<370> to Tag<389>; cleanup over two, Tag<390> to Tag<409>.
void AddFixedSystems(Lists& lists);
void AddCleanupSystems(Lists& lists);

// Registers the 60 one-frame types Frame<0> to Frame<59>, in three files of 20.
void DeclareFrames0(Kestrel::Ecs::World& world);
void DeclareFrames1(Kestrel::Ecs::World& world);
void DeclareFrames2(Kestrel::Ecs::World& world);

}  // namespace BenchWorld
