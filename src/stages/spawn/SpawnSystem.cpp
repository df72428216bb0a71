/*
 * Carries out the calls a spawn makes to the stage provider, state repository and object registry,
 * and logs the objects that could not be spawned. The spawn template's header only
 * forward-declares those three types, so code that calls into them has to sit here, where their
 * definitions are included. A spawn looks up the saved record first and registers its entity last,
 * after the components are set.
 */
#include "stages/spawn/SpawnSystem.h"

#include <fmt/format.h>

#include "platform/engine/Debug.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/worldobjects/IWorldObjectRegistry.h"

namespace Cobbleton::Stages::SpawnDetail {

// Without a current stage the id is an empty string, passed on as is to the record lookup and the
// logs.
std::string CurrentStageId(const CurrentStageProvider& stageProvider) {
    return stageProvider.Id().value_or(std::string());
}

bool TryGetObjectState(IStageStateRepository& repository, const std::string& stageId,
                       const std::string& modelId, const std::string& uniqueId,
                       std::shared_ptr<World::WorldObjectState>& state) {
    // A null record counts as none, so the object spawns fresh. On true the caller may dereference
    // the state unchecked.
    return repository.TryGetObjectState(stageId, modelId, uniqueId, state) && state != nullptr;
}

void Register(IWorldObjectRegistry& registry, const std::string& modelId, const std::string& uniqueId,
              Kestrel::Ecs::Entity entity) {
    registry.Add(modelId, uniqueId, entity);
}

// Works by model; the ids can include one whose template was built but of which nothing spawned.
void RemoveAll(IWorldObjectRegistry& registry, const std::vector<std::string>& modelIds) {
    registry.RemoveAll(modelIds);
}

void LogTemplateFailure(const std::string& stageId, const std::string& uniqueId, const std::string& modelId,
                        std::exception_ptr failure) {
    Kestrel::Engine::Debug::LogError(
        fmt::format("Stage \"{}\": object \"{}\" of model \"{}\" is not spawned, its template failed: {}",
                    stageId, uniqueId, modelId, Kestrel::Engine::DescribeException(failure)));
}

void LogWrongRecordKind(const std::string& stageId, const std::string& uniqueId,
                        std::string_view expectedKind, const std::string& foundKind) {
    Kestrel::Engine::Debug::LogError(
        fmt::format("Stage \"{}\": object \"{}\" is not spawned, its saved record is of kind \"{}\" where "
                    "\"{}\" is expected",
                    stageId, uniqueId, foundKind, expectedKind));
}

void LogMissingTemplate(const std::string& stageId, const std::string& uniqueId, const std::string& modelId) {
    Kestrel::Engine::Debug::LogError(
        fmt::format("Stage \"{}\": object \"{}\" of model \"{}\" is not spawned, its template entity is gone",
                    stageId, uniqueId, modelId));
}

}  // namespace Cobbleton::Stages::SpawnDetail
