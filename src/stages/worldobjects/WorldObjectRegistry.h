#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "stages/worldobjects/IWorldObjectRegistry.h"

namespace Cobbleton::Stages {

// The one registry, bound for the application's run: stages empty it through RemoveAll when their
// spawn systems go, while the unique ids it has seen stay taken until the application reloads.
class WorldObjectRegistry final : public IWorldObjectRegistry {
public:
    std::string CreateAndAddUniqueId(const std::string& modelId) override;
    bool TryGet(const std::string& id, const std::vector<Kestrel::Ecs::Entity>*& worldObjects) const override;
    bool TryGetByUniqueId(const std::string& uniqueId, Kestrel::Ecs::Entity& entity) const override;
    // A unique id already mapped is an authoring error: logged with the id, the first object keeps it.
    void Add(const std::string& id, const std::string& uniqueId, Kestrel::Ecs::Entity worldObject) override;
    void Remove(const std::string& id, Kestrel::Ecs::Entity entity) override;
    void RemoveAll(const std::vector<std::string>& worldObjectsIds) override;

private:
    std::unordered_map<std::string, std::vector<Kestrel::Ecs::Entity>> entitiesById;
    std::unordered_set<std::string> uniqueIds;
    std::unordered_map<std::string, Kestrel::Ecs::Entity> uniqueIdEntityMap;
};

}  // namespace Cobbleton::Stages
