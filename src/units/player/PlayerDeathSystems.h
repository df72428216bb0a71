#pragma once

#include <memory>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "world/systems/SimpleCleanupSystem.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Kestrel::Ui {
class WindowManager;
}
namespace Cobbleton::App {
class IModelsRepository;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Fx {
class IVFXPlayer;
}

namespace Cobbleton::Units {

class PlayerRespawnSettings;

// On the dead player unit: seconds since it died.
struct PlayerDeathTimeProcess {
    float time = 0;
};
// One-frame (cleanup) on the player unit that died this frame.
struct PlayerDiedFrame {};

// Turns a player unit that must die into a corpse in one update (animation, effect, analytics,
// every window closed, no control, regeneration, collisions or equipment changes) and, once the
// respawn delay has passed, hands the corpse to unit destruction and lets the team create a new
// unit. Without a window manager or effect player those steps are skipped.
class PlayerDeathSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        Kestrel::Di::Optional<Kestrel::Ui::WindowManager>, std::shared_ptr<App::IModelsRepository>,
        Kestrel::Di::Optional<Fx::IVFXPlayer>, std::shared_ptr<Analytics::IAnalyticEventsSender>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    PlayerDeathSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                      std::shared_ptr<App::IModelsRepository> models, std::shared_ptr<Fx::IVFXPlayer> vfx,
                      std::shared_ptr<Analytics::IAnalyticEventsSender> analytics, Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void Die(Kestrel::Ecs::Entity unit, float deltaTime);
    float RespawnDelay();

    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager_;
    std::shared_ptr<App::IModelsRepository> models_;
    std::shared_ptr<Fx::IVFXPlayer> vfx_;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics_;
    Kestrel::CancellationToken stageToken_;
    std::shared_ptr<PlayerRespawnSettings> settings_;
    Kestrel::Ecs::Filter* dying_ = nullptr;
    Kestrel::Ecs::Filter* dead_ = nullptr;
    Kestrel::Ecs::Filter* teams_ = nullptr;
};

// In the cleanup of the death frame: the dead unit's equipment and tools go (the new unit gets its
// own from the saved state).
class PlayerDeathCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Units
