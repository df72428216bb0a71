#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Cobbleton::Audio {
class IMusicPlayer;
class IAmbienceController;
}  // namespace Cobbleton::Audio
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Quest {
class IQuestService;
}

namespace Cobbleton::Stages {

class StageDataModel;

// One per loaded stage: once the stage's world is ready it starts the location's quests, music and
// ambience, and stops them in the first update after the stage token is cancelled.
class StageLifecycle final : public Kestrel::Di::IInitializable {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<Quest::IQuestService>, std::shared_ptr<Audio::IMusicPlayer>,
        std::shared_ptr<Audio::IAmbienceController>, std::shared_ptr<Ecs::ICobbleWorld>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    StageLifecycle(std::shared_ptr<Quest::IQuestService> questService,
                   std::shared_ptr<Audio::IMusicPlayer> musicPlayer,
                   std::shared_ptr<Audio::IAmbienceController> ambienceController,
                   std::shared_ptr<Ecs::ICobbleWorld> world, Kestrel::CancellationToken stageToken);

    void Initialize() override;

    struct Services {
        std::shared_ptr<Quest::IQuestService> questService;
        std::shared_ptr<Audio::IMusicPlayer> musicPlayer;
        std::shared_ptr<Audio::IAmbienceController> ambienceController;
        std::shared_ptr<Ecs::ICobbleWorld> world;
        Kestrel::CancellationToken stageToken;
    };

private:
    // The loop holds what it uses, so it never reaches back into a lifecycle already gone.
    std::shared_ptr<Services> services;
};

}  // namespace Cobbleton::Stages
