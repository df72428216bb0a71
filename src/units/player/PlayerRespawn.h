#pragma once

#include <memory>
#include <vector>

#include "app/models/BaseSettings.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "world/systems/SimpleUpdateSystem.h"

namespace Cobbleton::App {
class IModelsRepository;
class IReloadingLocker;
}  // namespace Cobbleton::App

namespace Cobbleton::Units {

// The phases of a revive, in seconds ("Game/Player/PlayerRespawnSettings").
class PlayerRespawnSettings final : public App::BaseSettings {
public:
    // "hideDelay", "hidePhaseDuration", "delayBetweenPhases", "showPhaseDuration".
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    float hideDelay = 0;
    float hidePhaseDuration = 0;
    float delayBetweenPhases = 0;
    float showPhaseDuration = 0;

    // From the death to the new unit.
    float RespawnDelay() const { return hideDelay + hidePhaseDuration + delayBetweenPhases; }
    // The whole revive, fade-in included: how long the new unit stays invincible.
    float InvincibilityTime() const { return RespawnDelay() + showPhaseDuration; }
};

// On the player team entity while a revive runs: seconds since it began.
struct AwaitReviveFlag {
    Kestrel::Ecs::Entity team;
    float timer = 0;
};

// Revives the player team after a death: fades the screen out, reloads the saved unit, keeps the
// new unit invincible (holding off reloads meanwhile), fades back in and clears the death flags
// once the new unit stands.
class PlayerRespawnSystem final : public Ecs::Systems::SimpleUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<App::IModelsRepository>, std::shared_ptr<App::IReloadingLocker>>;
    PlayerRespawnSystem(std::shared_ptr<App::IModelsRepository> models,
                        std::shared_ptr<App::IReloadingLocker> reloadingLocker);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    const PlayerRespawnSettings& Settings();
    void StartFadeIns();
    static void CreateFade(Kestrel::Ecs::World& world, bool isFadeOut, float delay, float duration,
                           Kestrel::Ecs::Entity* created);

    // A fade-out made by a revive, waiting to be followed by its fade-in.
    struct PendingFadeOut {
        Kestrel::Ecs::Entity entity;
        bool started = false;
    };

    std::shared_ptr<App::IModelsRepository> models_;
    std::shared_ptr<App::IReloadingLocker> reloadingLocker_;
    std::shared_ptr<PlayerRespawnSettings> settings_;
    std::vector<PendingFadeOut> fadeOuts_;
    Kestrel::Ecs::Filter* died_ = nullptr;
    Kestrel::Ecs::Filter* awaiting_ = nullptr;
};

}  // namespace Cobbleton::Units
