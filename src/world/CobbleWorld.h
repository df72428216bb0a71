/*
 * Declares the world service that the container builds from a shared ECS world and offers as
 * ICobbleWorld. It holds that world together with the pairs of pushed groups, which serve both as
 * a stack for PopSystems and as a list to search for RemoveSystems.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/ecs/World.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Ecs {

class CobbleWorld final : public ICobbleWorld {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Ecs::World>>;
    using Interfaces = Kestrel::Di::Types<ICobbleWorld>;

    explicit CobbleWorld(std::shared_ptr<Kestrel::Ecs::World> world);

    void PushSystems(const std::shared_ptr<Systems::WorldSystemGroup>& systemGroup) override;
    void PopSystems() override;
    void RemoveSystems(const std::shared_ptr<Systems::WorldSystemGroup>& systemGroup) override;
    Kestrel::Ecs::World& Get() override { return *world_; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override;
    bool IsWorldReady() override;
    void Dispose() override;

private:
    void Remove(const Kestrel::Ecs::SystemsGroup& group);

    using LoadedGroup =
        std::pair<std::shared_ptr<Systems::WorldSystemGroup>, std::shared_ptr<Kestrel::Ecs::SystemsGroup>>;

    // Not null once constructed, which Get relies on.
    std::shared_ptr<Kestrel::Ecs::World> world_;
    // One pair per push, oldest first.
    std::vector<LoadedGroup> loadedSystems_;
    // Null until the first query that needs it; the filters belong to the world.
    Kestrel::Ecs::Filter* playerTransformFilter_ = nullptr;
    Kestrel::Ecs::Filter* isWorldReadyFilter_ = nullptr;
};

}  // namespace Cobbleton::Ecs
