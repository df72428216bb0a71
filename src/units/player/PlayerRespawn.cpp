/*
 * Runs the revive of a player team as a small state machine kept in flags on the team entity. A
 * team with PlayerDiedFlag gets a fade-out, invincibility, a request to load the saved unit and an
 * AwaitReviveFlag, whose timer counts up over later updates. Beside that, a fade-out is watched in
 * fadeOuts_ until its fade-in can be made. When the timer passes the respawn delay, both the death
 * flag and the await flag go.
 */
#include "units/player/PlayerRespawn.h"

#include "app/errors/IReloadingLocker.h"
#include "app/models/IModelsRepository.h"
#include "combat/health/TemporaryInvincibility.h"
#include "platform/json/Reader.h"
#include "ui/fade/ScreenFadeComponent.h"
#include "units/player/PlayerComponents.h"

namespace Cobbleton::Units {

using Kestrel::Ecs::Entity;

void PlayerRespawnSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseSettings::ReadJson(reader);
    reader("hideDelay", hideDelay);
    reader("hidePhaseDuration", hidePhaseDuration);
    reader("delayBetweenPhases", delayBetweenPhases);
    reader("showPhaseDuration", showPhaseDuration);
}

PlayerRespawnSystem::PlayerRespawnSystem(std::shared_ptr<App::IModelsRepository> models,
                                         std::shared_ptr<App::IReloadingLocker> reloadingLocker)
    : models_(std::move(models)), reloadingLocker_(std::move(reloadingLocker)) {}

void PlayerRespawnSystem::OnAwake() {
    auto& world = *World();
    // Marked only if that has not happened yet. TemporaryInvincibility carries the reload lock
    // that OnUpdate takes.
    if (auto& invincibility = world.GetStash<Combat::TemporaryInvincibility>(); !invincibility.IsDisposing()) {
        invincibility.MakeDisposing();
    }
    died_ = &world.Filter().With<PlayerDiedFlag>().Without<ReadyToCreateFlag>().Without<AwaitReviveFlag>().Build();
    // ReadyToCreateFlag holds the timer back: it counts only once PlayerSpawnSystem has taken that
    // flag off the team.
    awaiting_ = &world.Filter().With<PlayerComponent>().With<AwaitReviveFlag>().Without<ReadyToCreateFlag>().Build();
    fadeOuts_.reserve(2);
}

const PlayerRespawnSettings& PlayerRespawnSystem::Settings() {
    if (!settings_) {
        settings_ = models_->GetSettings<PlayerRespawnSettings>();
    }
    return *settings_;
}

void PlayerRespawnSystem::CreateFade(Kestrel::Ecs::World& world, bool isFadeOut, float delay, float duration,
                                     Entity* created) {
    const Entity fade = world.CreateEntity();
    Ui::ScreenFadeComponent& request = world.GetStash<Ui::ScreenFadeComponent>().Add(fade);
    request.isFadeOut = isFadeOut;
    request.delay = delay;
    request.duration = duration;
    // Only a fade-out's entity is wanted back, since StartFadeIns watches it; fade-ins pass null.
    if (created != nullptr) {
        *created = fade;
    }
}

// Each revive's fade-out is followed by exactly one fade-in: the fade system drops a finished
// fade-out late in the frame it ends, so it is watched from the update it was made in and counts
// as done once it is done, or gone after it started. One refused before it started yields none.
void PlayerRespawnSystem::StartFadeIns() {
    if (fadeOuts_.empty()) {
        return;
    }
    auto& world = *World();
    auto& fades = world.GetStash<Ui::ScreenFadeComponent>();
    for (std::size_t i = 0; i < fadeOuts_.size();) {
        PendingFadeOut& pending = fadeOuts_[i];
        const Ui::ScreenFadeComponent* fade =
            pending.entity.IsAlive() ? fades.TryGet(pending.entity) : nullptr;
        bool finished = false;
        bool dropped = false;
        if (fade != nullptr) {
            // Latched, because the component that tells whether the fade started may be gone on
            // the next look, and only this copy then separates finished from dropped.
            pending.started = pending.started || fade->HasStarted();
            finished = fade->IsDone();
        } else if (pending.started) {
            finished = true;
        } else {
            dropped = true;
        }
        if (!finished && !dropped) {
            ++i;
            continue;
        }
        if (finished) {
            const PlayerRespawnSettings& settings = Settings();
            CreateFade(world, false, settings.delayBetweenPhases, settings.showPhaseDuration, nullptr);
        }
        // The next entry moves into slot i, so i is not advanced here.
        fadeOuts_.erase(fadeOuts_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PlayerRespawnSystem::OnUpdate(float deltaTime) {
    auto& world = *World();
    if (!died_->IsEmpty()) {
        const PlayerRespawnSettings& settings = Settings();
        const Entity team = *died_->begin();
        Entity fadeOut;
        CreateFade(world, true, settings.hideDelay, settings.hidePhaseDuration, &fadeOut);
        fadeOuts_.push_back({fadeOut, false});
        // Takes the team out of died_. Without it the next update would begin another revive for
        // the same death.
        world.GetStash<AwaitReviveFlag>().Set(team, {Entity{}, 0});
        world.GetStash<ShouldLoadPlayerUnitStateFlag>().TryAdd(team);
        world.GetStash<Combat::TemporaryInvincibility>().Set(
            team, {settings.InvincibilityTime(), reloadingLocker_ ? reloadingLocker_->Lock() : nullptr});
        return;
    }
    StartFadeIns();
    if (awaiting_->IsEmpty()) {
        return;
    }
    const float respawnDelay = Settings().RespawnDelay();
    auto& awaiting = world.GetStash<AwaitReviveFlag>();
    auto& died = world.GetStash<PlayerDiedFlag>();
    for (const Entity team : *awaiting_) {
        AwaitReviveFlag& revive = awaiting.Get(team);
        revive.timer += deltaTime;
        // With delays of 0.5, 1 and 0.25 the limit is 1.75, and a timer of exactly 1.75 still
        // waits. Both flags go together: a team left with only PlayerDiedFlag would match died_
        // and be revived again.
        if (revive.timer > respawnDelay) {
            awaiting.Remove(team);
            died.Remove(team);
        }
    }
}

}  // namespace Cobbleton::Units
