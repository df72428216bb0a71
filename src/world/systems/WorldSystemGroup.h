#pragma once

#include <memory>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/ecs/Systems.h"
#include "world/SystemGroupIds.h"

namespace Cobbleton::Ecs::Systems {

// One pushable group of systems (ICobbleWorld::PushSystems), built by the container from what is
// bound in the group's own sub-container: every binding of IInitializer, ISystem, IFixedSystem,
// ILateSystem and ICleanupSystem, each list in binding order (which is its run order within the
// phase), and its id given as a binding argument:
//     s.Bind<WorldSystemGroup>().AsSingle().WithArguments(SystemGroupIds::Stage);
//     s.Bind<Kestrel::Ecs::ISystem>().To<TimerSystem>().AsCached();
// Lists take the bindings of the sub-container's parents too (outermost first), as every list
// the container builds does; bind systems only in the group's sub-container.
// An instance listed more than once (a late system bound under ISystem and ILateSystem, a system
// bound as an initializer too) is one member: woken, run and disposed once. It keeps its first
// place among the system lists, or among the initializers when it is in no system list.
class WorldSystemGroup {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>>,
                            std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>>,
                            std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>>,
                            std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>>,
                            std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>>, SystemGroupIds>;

    WorldSystemGroup(std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>> initializers,
                     std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> systems,
                     std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>> fixedSystems,
                     std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> lateSystems,
                     std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>> cleanupSystems,
                     SystemGroupIds id)
        : initializers(std::move(initializers)),
          systems(std::move(systems)),
          fixedSystems(std::move(fixedSystems)),
          lateSystems(std::move(lateSystems)),
          cleanupSystems(std::move(cleanupSystems)),
          id(id) {
        RemoveRepeatedMembers();
    }

    int Order() const { return static_cast<int>(id); }

    std::vector<std::shared_ptr<Kestrel::Ecs::IInitializer>> initializers;
    std::vector<std::shared_ptr<Kestrel::Ecs::ISystem>> systems;
    std::vector<std::shared_ptr<Kestrel::Ecs::IFixedSystem>> fixedSystems;
    std::vector<std::shared_ptr<Kestrel::Ecs::ILateSystem>> lateSystems;
    std::vector<std::shared_ptr<Kestrel::Ecs::ICleanupSystem>> cleanupSystems;
    SystemGroupIds id;

private:
    void RemoveRepeatedMembers();
};

}  // namespace Cobbleton::Ecs::Systems
