/*
 * Picks the stage a session starts on: a stored entry is returned unless the models repository
 * rejects its id, and otherwise the start stage is stored, saved and returned.
 */
#include "units/player/PlayerStateService.h"

#include <fmt/format.h>

#include "app/models/IModelsRepository.h"
#include "platform/engine/Debug.h"
#include "units/player/IPlayerStateRepository.h"

namespace Cobbleton::Units {

PlayerStateService::PlayerStateService(std::shared_ptr<IPlayerStateRepository> repository,
                                       std::string startStageId, std::shared_ptr<App::IModelsRepository> models)
    : repository_(std::move(repository)), startStageId_(std::move(startStageId)), models_(std::move(models)) {}

Kestrel::Task<Stages::StageEntry> PlayerStateService::RestoreProgressAsync(Kestrel::CancellationToken) {
    std::shared_ptr<Stages::StageEntry> entry = repository_->GetCurrentStageEntry();
    // Without a models repository a stored id is taken unchecked.
    if (entry && models_ && !models_->HasModel(entry->id)) {
        Kestrel::Engine::Debug::LogWarning(fmt::format(
            "Сохранённая локация {} отсутствует в контенте, старт с {}", entry->id, startStageId_));
        // Dropping the entry joins the path of a first run; the warning comes earlier because it
        // reads the id.
        entry.reset();
    }
    if (!entry) {
        entry = std::make_shared<Stages::StageEntry>(startStageId_, Stages::EntryPoint::Default);
        repository_->SetCurrentStageEntry(entry);
        repository_->Save();
    }
    // The task carries its own copy, separate from the entry handed to the repository.
    return Kestrel::Task<Stages::StageEntry>::FromResult(Stages::StageEntry(*entry));
}

}  // namespace Cobbleton::Units
