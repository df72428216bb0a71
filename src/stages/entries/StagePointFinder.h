#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/ecs/Entity.h"
#include "stages/records/StageEntry.h"

namespace Kestrel::Ecs {
class Filter;
template <class T>
class Stash;
}  // namespace Kestrel::Ecs
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Stages {

class CurrentStageProvider;
struct StagePoint;

// Finds the arrival point of an entry on the current stage.
class StagePointFinder final : public Kestrel::Di::IInitializable {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, std::shared_ptr<CurrentStageProvider>>;
    StagePointFinder(std::shared_ptr<Ecs::ICobbleWorld> world,
                     std::shared_ptr<CurrentStageProvider> currentStageProvider);

    void Initialize() override;

    // Whether the entry's stage is the current one (letter case ignored); only then is `point` the
    // arrival point, else none. A stage without a default point is an error.
    bool TryGetStagePointOnCurrentStage(const StageEntry& entry, Kestrel::Ecs::Entity& point);

private:
    // The first point of the wanted entry, else the last default point.
    Kestrel::Ecs::Entity FindStageSpawnPoint(const StageEntry& entry);

    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<CurrentStageProvider> currentStageProvider;
    Kestrel::Ecs::Filter* filter = nullptr;
    Kestrel::Ecs::Stash<StagePoint>* stagePoints = nullptr;
};

}  // namespace Cobbleton::Stages
