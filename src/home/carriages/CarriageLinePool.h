#pragma once

#include <memory>

#include "home/carriages/CarriageComponents.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Home {

// Lines of the home train, made as they are asked for: an object "CarriageLine {i}" under the
// container with a visual holder per slot, a line entity and its two slot entities, all gone with
// the stage's systems. Lines are never handed back. (A stage without a line template.)
class CarriageLinePool final : public CarriageLineProvider::Pool {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>>;
    explicit CarriageLinePool(std::shared_ptr<Ecs::ICobbleWorld> world);

    Kestrel::Ecs::Entity Spawn(Kestrel::Engine::Transform* container, int lineIndex) override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> world;
};

// Lines taken from the stage's line template pool: the line's own entity.
class PooledCarriageLines final : public CarriageLineProvider::Pool {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<CarriageLineProvider::ObjectPool>>;
    explicit PooledCarriageLines(std::shared_ptr<CarriageLineProvider::ObjectPool> pool);

    Kestrel::Ecs::Entity Spawn(Kestrel::Engine::Transform* container, int lineIndex) override;

private:
    std::shared_ptr<CarriageLineProvider::ObjectPool> pool;
};

}  // namespace Cobbleton::Home
