#include "units/player/PlayerStateService.h"

#include "units/player/IPlayerStateRepository.h"

namespace Cobbleton::Units {

PlayerStateService::PlayerStateService(std::shared_ptr<IPlayerStateRepository> repository,
                                       std::string startStageId)
    : repository_(std::move(repository)), startStageId_(std::move(startStageId)) {}

Kestrel::Task<Stages::StageEntry> PlayerStateService::RestoreProgressAsync(Kestrel::CancellationToken) {
    std::shared_ptr<Stages::StageEntry> entry = repository_->GetCurrentStageEntry();
    if (!entry) {
        entry = std::make_shared<Stages::StageEntry>(startStageId_, Stages::EntryPoint::Default);
        repository_->SetCurrentStageEntry(entry);
        repository_->Save();
    }
    return Kestrel::Task<Stages::StageEntry>::FromResult(Stages::StageEntry(*entry));
}

}  // namespace Cobbleton::Units
