#pragma once

#include <memory>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "stages/records/StageEntry.h"

namespace Cobbleton::Units {

class IPlayerStateRepository;

// Tells start-up which stage to load.
class IPlayerStateService {
public:
    virtual ~IPlayerStateService() = default;
    // The stored stage entry; on a first run the start stage at its default entry, stored and
    // written. Completes at once.
    virtual Kestrel::Task<Stages::StageEntry> RestoreProgressAsync(Kestrel::CancellationToken token) = 0;
};

class PlayerStateService final : public IPlayerStateService {
public:
    PlayerStateService(std::shared_ptr<IPlayerStateRepository> repository, std::string startStageId);

    Kestrel::Task<Stages::StageEntry> RestoreProgressAsync(Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<IPlayerStateRepository> repository_;
    std::string startStageId_;
};

}  // namespace Cobbleton::Units
