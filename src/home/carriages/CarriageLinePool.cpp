#include "home/carriages/CarriageLinePool.h"

#include <fmt/format.h>

#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "world/ICobbleWorld.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

CarriageLinePool::CarriageLinePool(std::shared_ptr<Ecs::ICobbleWorld> world) : world(std::move(world)) {}

Entity CarriageLinePool::Spawn(Kestrel::Engine::Transform* container, int lineIndex) {
    Kestrel::Ecs::World& ecs = world->Get();
    GameObject& object = GameObject::Create(fmt::format("{0} {1}", "CarriageLine", lineIndex), container);
    CarriageLine line{{}, lineIndex};
    for (int index = 0; index < 2; ++index) {
        GameObject& holder = GameObject::Create(fmt::format("CarriageSlot {}", index), &object.GetTransform());
        const Entity slot = ecs.CreateEntity();
        ecs.GetStash<CarriageSlotComponent>().Set(slot, {lineIndex, index, &holder.GetTransform(), {}});
        Ecs::Extensions::DestroyWithSystems(slot);
        line.carriageSlots.push_back(slot);
    }
    const Entity entity = ecs.CreateEntity();
    ecs.GetStash<CarriageLine>().Set(entity, std::move(line));
    // The home view centres lines, not slots.
    ecs.GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
    Ecs::Extensions::DestroyWithSystems(entity);
    return entity;
}

}  // namespace Cobbleton::Home
