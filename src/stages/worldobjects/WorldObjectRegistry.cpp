/*
 * Keeps three tables: entities listed by model id, entities mapped by unique id, and the set of
 * unique ids ever seen. Add can fill all three, Remove and RemoveAll shrink only the first two,
 * and CreateAndAddUniqueId writes only to the set.
 */
#include "stages/worldobjects/WorldObjectRegistry.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "stages/components/WorldObjectComponent.h"
#include "world/uniqueid/UniqueIdGenerator.h"

namespace Cobbleton::Stages {

std::string WorldObjectRegistry::CreateAndAddUniqueId(const std::string& modelId) {
    std::string id = Ecs::UniqueId::UniqueIdGenerator::CreateRuntimeId(modelId, uniqueIds);
    // Reserves the id before any object uses it. A later Add with this id still succeeds, because
    // Add tests the map and not this set.
    uniqueIds.insert(id);
    return id;
}

bool WorldObjectRegistry::TryGet(const std::string& id,
                                 const std::vector<Kestrel::Ecs::Entity>*& worldObjects) const {
    const auto found = entitiesById.find(id);
    if (found == entitiesById.end()) {
        worldObjects = nullptr;
        return false;
    }
    // Points at the registry's own list, so use it before the next Add, Remove or RemoveAll.
    worldObjects = &found->second;
    return true;
}

bool WorldObjectRegistry::TryGetByUniqueId(const std::string& uniqueId, Kestrel::Ecs::Entity& entity) const {
    const auto found = uniqueIdEntityMap.find(uniqueId);
    if (found == uniqueIdEntityMap.end() || found->second.IsNull()) {
        entity = {};
        return false;
    }
    entity = found->second;
    return true;
}

void WorldObjectRegistry::Add(const std::string& id, const std::string& uniqueId,
                              Kestrel::Ecs::Entity worldObject) {
    uniqueIds.insert(uniqueId);
    // A refused object enters neither the map nor the model's list, so TryGet does not return it
    // either.
    if (!uniqueIdEntityMap.try_emplace(uniqueId, worldObject).second) {
        Kestrel::Engine::Debug::LogError(fmt::format(
            "World object \"{}\" of model \"{}\": the unique id is taken by another object, which keeps it",
            uniqueId, id));
        return;
    }
    entitiesById[id].push_back(worldObject);
}

void WorldObjectRegistry::Remove(const std::string& id, Kestrel::Ecs::Entity entity) {
    const auto found = entitiesById.find(id);
    if (found == entitiesById.end()) {
        return;
    }
    auto& list = found->second;
    // Keeps the order of the rest: A, B, C without B becomes A, C. An emptied list stays, and
    // TryGet still answers true for it.
    list.erase(std::remove(list.begin(), list.end(), entity), list.end());
    // Only the entity's own entry: a duplicate's unique id stays with the object that has it.
    Kestrel::Ecs::World* world = entity.World();
    if (world == nullptr || !world->IsAlive(entity)) {
        return;
    }
    const auto* object = world->GetStash<WorldObjectComponent>().TryGet(entity);
    if (object == nullptr) {
        return;
    }
    const auto mapped = uniqueIdEntityMap.find(object->uniqueId);
    if (mapped != uniqueIdEntityMap.end() && mapped->second == entity) {
        uniqueIdEntityMap.erase(mapped);
    }
}

void WorldObjectRegistry::RemoveAll(const std::vector<std::string>& worldObjectsIds) {
    for (const std::string& id : worldObjectsIds) {
        entitiesById.erase(id);
    }
    // From here TryGetByUniqueId fails for every id, even those of models whose lists were kept.
    uniqueIdEntityMap.clear();
}

}  // namespace Cobbleton::Stages
