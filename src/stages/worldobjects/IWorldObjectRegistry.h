#pragma once

#include <string>
#include <vector>

#include "platform/ecs/Entity.h"

namespace Cobbleton::Stages {

// Finds the world objects of the running stages by model id and by unique id, and issues the
// unique ids of objects made at run time.
class IWorldObjectRegistry {
public:
    virtual ~IWorldObjectRegistry() = default;

    // "RUNTIME_" + modelId + "_" + 5 hex digits, never one the registry has seen or issued.
    virtual std::string CreateAndAddUniqueId(const std::string& modelId) = 0;
    // The objects of model `id` in the order added; false when the model has no list.
    virtual bool TryGet(const std::string& id,
                        const std::vector<Kestrel::Ecs::Entity>*& worldObjects) const = 0;
    // True only when the unique id is mapped to an entity.
    virtual bool TryGetByUniqueId(const std::string& uniqueId, Kestrel::Ecs::Entity& entity) const = 0;
    virtual void Add(const std::string& id, const std::string& uniqueId,
                     Kestrel::Ecs::Entity worldObject) = 0;
    // Unregisters one object (its unique id read from its WorldObjectComponent); the id stays taken.
    virtual void Remove(const std::string& id, Kestrel::Ecs::Entity entity) = 0;
    // Drops the lists of the given models and the whole unique-id map.
    virtual void RemoveAll(const std::vector<std::string>& worldObjectsIds) = 0;
};

}  // namespace Cobbleton::Stages
