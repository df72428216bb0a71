#pragma once

#include <memory>
#include <optional>

#include "app/ISettingsService.h"
#include "audio/AudioCueSource.h"
#include "audio/feedback/UnitFeedback.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Kestrel::Ecs {
class Filter;
template <class T>
class WorldEvent;
}  // namespace Kestrel::Ecs

namespace Cobbleton::Audio {

struct PlayFeedbackEvent;

// Turns the feedback marks of a frame into feedback: first the marks published as world events, in
// order, then the mark entities. A handler that answers false ends the frame's handling.
class FeedbackSystem : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

protected:
    virtual bool IsEnabled() = 0;
    // The entity is the mark's own, or none for a world event.
    virtual bool HandleFeedbackFrame(FeedbackActionType type, std::optional<Kestrel::Ecs::Entity> entity) = 0;

private:
    Kestrel::Ecs::Filter* frames = nullptr;
    Kestrel::Ecs::WorldEvent<PlayFeedbackEvent>* events = nullptr;
};

// Plays the player unit's cue of the attack and carried-item moments.
class AudioFeedbackSystem final : public FeedbackSystem {
public:
    // Without the settings or the audio module nothing sounds.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::ISettingsService>,
                                             Kestrel::Di::Optional<AudioCueSource>>;
    AudioFeedbackSystem(std::shared_ptr<App::ISettingsService> settingsService,
                        std::shared_ptr<AudioCueSource> audioCueSource);

    void OnAwake() override;

    // The moments that sound here; the others are left to their own places.
    static bool IsSoundType(FeedbackActionType type);

protected:
    bool IsEnabled() override;
    bool HandleFeedbackFrame(FeedbackActionType type, std::optional<Kestrel::Ecs::Entity> entity) override;

private:
    std::shared_ptr<App::ISettingsService> settingsService;
    std::shared_ptr<AudioCueSource> audioCueSource;
    Kestrel::Ecs::Filter* players = nullptr;
};

// An attack or lucky-attack mark for each swing of the player.
class PlayerAttackFeedbackSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* attacks = nullptr;
};

// A damage mark for each damage the player takes.
class PlayerDamageFeedbackSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* damages = nullptr;
};

}  // namespace Cobbleton::Audio
