#pragma once

#include <memory>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "stages/records/StageEntry.h"

namespace Cobbleton::App {
class IModelsRepository;
}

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
    // The start stage comes as an argument of the binding.
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IPlayerStateRepository>, std::string,
                                             Kestrel::Di::Optional<App::IModelsRepository>>;
    // With `models`, a stored stage the content no longer has (an update removed it) is replaced by
    // the start stage, logged and saved, instead of failing every later start.
    PlayerStateService(std::shared_ptr<IPlayerStateRepository> repository, std::string startStageId,
                       std::shared_ptr<App::IModelsRepository> models = nullptr);

    Kestrel::Task<Stages::StageEntry> RestoreProgressAsync(Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<IPlayerStateRepository> repository_;
    std::string startStageId_;
    std::shared_ptr<App::IModelsRepository> models_;
};

}  // namespace Cobbleton::Units
