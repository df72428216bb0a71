/*
 * Supplies the entities of train lines in two ways behind one Spawn interface: built from bare
 * objects, or taken from a pool of template instances. Both end with the same shape, which the
 * other train code relies on: slot entities with a CarriageSlotComponent, and a line entity with
 * the CarriageLine that lists them and a TransformComponent. Slots are set up first, because the
 * finished list is then moved into the line's component.
 */
#include "home/carriages/CarriageLinePool.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"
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
        // The holder is where the carriage's visuals go; the skin reference starts empty until a
        // carriage fills the slot.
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

void CarriageLineProvider::ObjectPool::Reinitialize(const std::shared_ptr<CarriageLineProvider>& item,
                                                     Kestrel::Engine::Transform* parent, int lineIndex) {
    // Pooled objects are set up here from the Spawn arguments, so name, parent and components
    // match the new line index and not an earlier use.
    item->OnSpawned(parent, lineIndex);
}

void CarriageLineProvider::OnSpawned(Kestrel::Engine::Transform* parent, int lineIndex) {
    GetGameObject().SetName(fmt::format("{0} {1}", "CarriageLine", lineIndex));
    GetTransform().SetParent(parent, false);
    Kestrel::Ecs::World* ecs = GetWorld();
    // Without a world there is nowhere to put the components, so the object is named and placed
    // but gets no CarriageLine.
    if (ecs == nullptr) {
        Kestrel::Engine::Debug::LogError(fmt::format("CarriageLine {}: the line object has no entity", lineIndex));
        return;
    }
    CarriageLine line{{}, lineIndex};
    const auto& slots = GetData().carriageSlots;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        CarriageSlotProvider* slot = slots[index].Get();
        if (slot == nullptr || slot->GetWorld() == nullptr) {
            Kestrel::Engine::Debug::LogError(
                fmt::format("CarriageLine {}: its slot {} has no provider or no entity", lineIndex, index));
            continue;
        }
        // Here the entities come from the template's own providers, so none are created; the
        // components are added to what the scene objects already have.
        const Entity entity = slot->GetEntity();
        // The template's visualHolder is copied from the scene data into the slot component, which
        // is what the train systems read.
        ecs->GetStash<CarriageSlotComponent>().Set(
            entity, {lineIndex, static_cast<int>(index), slot->GetData().visualHolder, {}});
        Ecs::Extensions::DestroyWithSystems(entity);
        line.carriageSlots.push_back(entity);
    }
    ecs->GetStash<CarriageLine>().Set(GetEntity(), std::move(line));
    ecs->GetStash<Ecs::Common::TransformComponent>().Set(GetEntity(), {&GetTransform()});
    Ecs::Extensions::DestroyWithSystems(GetEntity());
}

PooledCarriageLines::PooledCarriageLines(std::shared_ptr<CarriageLineProvider::ObjectPool> pool)
    : pool(std::move(pool)) {}

Entity PooledCarriageLines::Spawn(Kestrel::Engine::Transform* container, int lineIndex) {
    // The provider's own entity stands for the line, the same one on which OnSpawned puts the
    // CarriageLine.
    return pool->Spawn(container, lineIndex)->GetEntity();
}

}  // namespace Cobbleton::Home
