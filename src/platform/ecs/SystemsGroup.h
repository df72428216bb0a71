#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/ecs/Systems.h"

namespace Kestrel::Ecs {

// Initializers and systems that join and leave a world together (World::AddSystemsGroup).
// Members are added before the group joins; on joining, the world sets their World and wakes them
// in add order (committing after each), then runs each phase's systems in add order, committing
// after each. Removing the group disposes every member, in add order.
class SystemsGroup {
public:
    explicit SystemsGroup(Kestrel::Ecs::World& world) : world_(&world) {}
    SystemsGroup(const SystemsGroup&) = delete;
    SystemsGroup& operator=(const SystemsGroup&) = delete;

    Kestrel::Ecs::World& World() const { return *world_; }

    // Throws InvalidOperationException once the group has joined a world or has been disposed.
    void AddInitializer(std::shared_ptr<IInitializer> initializer);
    // A disabled system is woken and disposed with the others but never run.
    void AddSystem(std::shared_ptr<ISystem> system, bool enabled = true);

    bool IsAwake() const { return awake_; }
    bool IsDisposed() const { return disposed_; }

private:
    friend class Kestrel::Ecs::World;

    void Awake();
    void Run(SystemPhase phase, float deltaTime);
    void Dispose();
    void CheckOpen() const;

    Kestrel::Ecs::World* world_;
    std::vector<std::shared_ptr<IInitializer>> members_;
    std::array<std::vector<ISystem*>, SystemPhaseCount> phases_;
    bool awake_ = false;
    bool disposed_ = false;
};

}  // namespace Kestrel::Ecs
