#pragma once

#include <cstdint>
#include <memory>

#include "core/ReloadableCancellationTokenSource.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "quests/hints/WorldTarget.h"
#include "quests/hints/service/HintArrow.h"

namespace Kestrel {
class IInputLocker;
}
namespace Kestrel::Ecs {
class Filter;
}
namespace Cobbleton::Camera {
class IGameCameraController;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Quest {

struct HintSettings;

// Shows where a target is: the camera's tracker flies from the player to it, rests there and flies
// back, input locked, while the manual arrow stands over it. A newer highlight cuts the running one
// short (no return flight, camera following left off).
class WorldTargetHighlighter final : public Kestrel::Di::IInitializable, public Kestrel::Di::IDisposable {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Camera::IGameCameraController>, std::shared_ptr<Kestrel::IInputLocker>,
                            std::shared_ptr<HintSettings>, std::shared_ptr<Ecs::ICobbleWorld>,
                            std::shared_ptr<HintArrow::Pool>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    WorldTargetHighlighter(std::shared_ptr<Camera::IGameCameraController> camera,
                           std::shared_ptr<Kestrel::IInputLocker> inputLocker, std::shared_ptr<HintSettings> settings,
                           std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<HintArrow::Pool> arrows,
                           Kestrel::CancellationToken stageToken);

    void Initialize() override;
    void Dispose() override;

    // Ends when the sequence is over or cut short; cancellation does not make it fail.
    Kestrel::Task<void> Highlight(WorldTarget target, Kestrel::CancellationToken token);

    // What a running highlight uses; it is shared so that a sequence outliving the highlighter
    // (its stage being torn down) touches nothing freed.
    struct State {
        std::shared_ptr<Camera::IGameCameraController> camera;
        std::shared_ptr<Kestrel::IInputLocker> inputLocker;
        std::shared_ptr<HintSettings> settings;
        std::shared_ptr<Ecs::ICobbleWorld> world;
        std::shared_ptr<HintArrow::Pool> arrows;
        Kestrel::CancellationToken stageToken;
        Kestrel::ReloadableCancellationTokenSource source;
        Kestrel::Ecs::Filter* holders = nullptr;
        // Which highlight last aimed the manual arrow: only that one takes it away.
        std::uint64_t manualAim = 0;
        std::uint64_t lastAim = 0;
    };

private:
    static Kestrel::Task<void> Run(std::shared_ptr<State> state, WorldTarget target, Kestrel::CancellationToken token);

    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Cobbleton::Quest
