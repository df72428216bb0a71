/*
 * Replaces a world object by one made from a template. The data object loads the template
 * asynchronously and builds the action from it; running the action posts a request entity for the
 * new object and marks the old entity for removal. The destroy system then removes the scene
 * objects of marked entities that are not pooled. The old object's place is copied into the
 * request, since the object is gone by the time the request is served.
 */
#include "buildings/conditions/TransformObjectAction.h"

#include <fmt/format.h>

#include "core/assets/IAssetLoader.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/json/Reader.h"
#include "stages/components/AddObjectRequest.h"
#include "stages/components/TileComponents.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/actions/ActionDataTypes.h"
#include "world/common/PooledObject.h"
#include "world/common/TransformComponent.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Buildings {

Kestrel::Task<std::shared_ptr<Ecs::Actions::IAction>> TransformObjectActionData::CreateAsync(
    std::shared_ptr<Kestrel::Di::Instantiator>, std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
    Kestrel::CancellationToken token) const {
    // Both members are copied before the co_await, so nothing after the suspension reads this data
    // object again.
    const std::string key = referencePrefab.RuntimeKey();
    const float turn = rotationY;
    if (key.empty() || !assetLoader) {
        throw Kestrel::ArgumentException(fmt::format("TransformObjectAction: no template for the key \"{}\"", key));
    }
    std::shared_ptr<Kestrel::Ecs::EntityProvider> prefab;
    try {
        prefab = co_await assetLoader->LoadAsync<Kestrel::Ecs::EntityProvider>(key, token);
    } catch (const Kestrel::OperationCanceledException&) {
        // Cancellation passes through unchanged and has to be caught ahead of the general handler,
        // which would otherwise report a cancelled load as a broken template.
        throw;
    } catch (const std::exception& error) {
        throw Kestrel::ArgumentException(
            fmt::format("TransformObjectAction: the template \"{}\" failed to load: {}", key, error.what()));
    }
    if (!prefab) {
        throw Kestrel::ArgumentException(
            fmt::format("TransformObjectAction: the template \"{}\" has no entity provider", key));
    }
    co_return std::make_shared<TransformObjectAction>(std::move(prefab), key, turn);
}

void TransformObjectActionData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("referencePrefab", referencePrefab.key);
    reader("rotationY", rotationY);
}

TransformObjectAction::TransformObjectAction(std::shared_ptr<Kestrel::Ecs::EntityProvider> prefab,
                                             std::string prefabRef, float rotationY)
    : prefab(std::move(prefab)), prefabRef(std::move(prefabRef)), rotationY(rotationY) {}

// The request lives on an entity of its own, so it outlasts the removal of the entity being
// replaced. It is posted even when that entity is already dead; only the place and the mark are
// then left out.
void TransformObjectAction::DoAction(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity entity) {
    const Kestrel::Ecs::Entity request = world.CreateEntity();
    Stages::AddObjectRequest add{entity, prefab, prefabRef, rotationY};
    // The object goes in this frame's cleanup, before its request is served: its place goes along.
    const auto* transform = world.IsAlive(entity) ? world.GetStash<Ecs::Common::TransformComponent>().TryGet(entity) : nullptr;
    const auto* object = world.IsAlive(entity) ? world.GetStash<Stages::WorldObjectComponent>().TryGet(entity) : nullptr;
    const auto* tile = world.IsAlive(entity) ? world.GetStash<Stages::TileParent>().TryGet(entity) : nullptr;
    // The place is all or nothing: if the transform, the model id or the tile is lacking,
    // sourcePlace stays unset and the request carries just the entity, template and turn.
    if (transform != nullptr && transform->Transform() != nullptr && object != nullptr && tile != nullptr) {
        add.sourcePlace = Stages::AddObjectSourcePlace{
            transform->Position(), Kestrel::Engine::Ref<Kestrel::Engine::Transform>(transform->Transform()->Parent()),
            object->modelId, tile->id};
    }
    world.GetStash<Stages::AddObjectRequest>().Set(request, std::move(add));
    auto& marks = world.GetStash<Ecs::Common::OneFrame::DestroyEntityFlag>();
    // Another action may have marked the entity already, so the mark is set only once.
    if (world.IsAlive(entity) && !marks.Has(entity)) {
        marks.Set(entity, {});
    }
}

void TransformDestroySystem::OnAwake() {
    filter = &World()
                  ->Filter()
                  .With<Ecs::Common::TransformComponent>()
                  .With<Ecs::Common::OneFrame::DestroyEntityFlag>()
                  .Without<Ecs::Common::PooledObject>()
                  .Build();
}

// Has to run while the marked entities still exist, because the scene object is reached through
// their transform component.
void TransformDestroySystem::OnUpdate(float) {
    if (filter->IsEmpty()) {
        return;
    }
    auto& transforms = World()->GetStash<Ecs::Common::TransformComponent>();
    for (const Kestrel::Ecs::Entity entity : *filter) {
        transforms.Get(entity).Destroy();
    }
}

void RegisterTransformObjectAction() {
    Ecs::Actions::ActionDataTypes::Register<TransformObjectActionData>("TransformObjectActionData");
}

}  // namespace Cobbleton::Buildings
