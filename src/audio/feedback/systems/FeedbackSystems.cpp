/*
 * Carries feedback from gameplay to sound in two stages. The attack and damage systems only put
 * PlayFeedbackFrame marks on new one-frame entities; FeedbackSystem collects those marks together
 * with published events and passes their types to HandleFeedbackFrame. AudioFeedbackSystem answers
 * by playing the matching cue at each player-controlled unit. A mark has to be read before the
 * one-frame cleanup takes it away.
 */
#include "audio/feedback/systems/FeedbackSystems.h"

#include "app/ISettingsService.h"
#include "audio/AudioCueSource.h"
#include "audio/feedback/PlayFeedbackEvent.h"
#include "audio/feedback/PlayFeedbackFrame.h"
#include "combat/attack/AttackProcess.h"
#include "combat/components/DamageComponents.h"
#include "platform/ecs/World.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Audio {

using Kestrel::Ecs::Entity;
using Ecs::Common::OneFrame::CleanupOrder;

namespace {

// Each mark gets an entity of its own, so two hits in one update leave two marks instead of
// overwriting one component.
void Mark(Kestrel::Ecs::World& world, FeedbackActionType type) {
    const Entity mark = Ecs::Extensions::CreateOneFrameEntity(world);
    world.GetStash<PlayFeedbackFrame>().Set(mark, PlayFeedbackFrame{type});
}

}  // namespace

// Sets the filter and event pointers that OnUpdate dereferences, so a subclass that overrides this
// must call it, as AudioFeedbackSystem does.
void FeedbackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<PlayFeedbackFrame>(world, CleanupOrder::Cleanup);
    frames = &world.Filter().With<PlayFeedbackFrame>().Build();
    events = &world.GetEvent<PlayFeedbackEvent>();
}

// Events go first, with no entity, then the marks with theirs. A false from the handler ends the
// whole update: returned for an event, it skips the remaining events and all the marks.
void FeedbackSystem::OnUpdate(float) {
    if (!IsEnabled()) {
        return;
    }
    for (const PlayFeedbackEvent& event : events->Published()) {
        if (!HandleFeedbackFrame(event.type, std::nullopt)) {
            return;
        }
    }
    auto& stash = World()->GetStash<PlayFeedbackFrame>();
    for (const Entity entity : *frames) {
        if (!HandleFeedbackFrame(stash.Get(entity).type, entity)) {
            return;
        }
    }
}

AudioFeedbackSystem::AudioFeedbackSystem(std::shared_ptr<App::ISettingsService> settingsService,
                                         std::shared_ptr<AudioCueSource> audioCueSource)
    : settingsService(std::move(settingsService)), audioCueSource(std::move(audioCueSource)) {}

void AudioFeedbackSystem::OnAwake() {
    FeedbackSystem::OnAwake();
    players = &World()
                   ->Filter()
                   .With<Units::ControlledByPlayer>()
                   .With<Ecs::Common::TransformComponent>()
                   .With<UnitFeedback>()
                   .Build();
}

// An action missing from this list makes no sound here even if a unit has a cue for it, so a new
// audible action must be added. Damage, for one, gives false.
bool AudioFeedbackSystem::IsSoundType(FeedbackActionType type) {
    switch (type) {
        case FeedbackActionType::Attack:
        case FeedbackActionType::LuckyAttack:
        case FeedbackActionType::CarryItemPickup:
        case FeedbackActionType::CarryItemDrop:
        case FeedbackActionType::CarryItemPlace:
            return true;
        default:
            return false;
    }
}

// No settings service counts as sound switched off.
bool AudioFeedbackSystem::IsEnabled() {
    return settingsService && settingsService->IsSoundActive();
}

// Returns true even when nothing plays, so one silent action never holds back those queued after
// it.
bool AudioFeedbackSystem::HandleFeedbackFrame(FeedbackActionType type, std::optional<Entity>) {
    if (!IsSoundType(type) || !audioCueSource) {
        return true;
    }
    Kestrel::Ecs::World& world = *World();
    auto& feedbacks = world.GetStash<UnitFeedback>();
    auto& transforms = world.GetStash<Ecs::Common::TransformComponent>();
    for (const Entity unit : *players) {
        // The players filter requires both components read here. An override wins even when it is
        // an empty cue, which HasSound then turns into silence rather than a fall back to the
        // default.
        const AudioFeedback::Cue* cue = feedbacks.Get(unit).FindCue(type);
        Kestrel::Engine::Transform* at = transforms.Get(unit).Transform();
        if (cue != nullptr && cue->HasSound() && at != nullptr) {
            audioCueSource->Handle(cue->sfx, cue->state, *at);
        }
    }
    return true;
}

void PlayerAttackFeedbackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<PlayFeedbackFrame>(world, CleanupOrder::Cleanup);
    attacks = &world.Filter().With<Units::ControlledByPlayer>().With<Combat::DoAttackFrame>().Build();
}

void PlayerAttackFeedbackSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& lucky = world.GetStash<Combat::LuckyAttackFlag>();
    for (const Entity unit : *attacks) {
        // One mark per attacking unit: the lucky sound replaces the normal one and isn't added to
        // it.
        Mark(world, lucky.Has(unit) ? FeedbackActionType::LuckyAttack : FeedbackActionType::Attack);
    }
}

void PlayerDamageFeedbackSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    Ecs::Extensions::RegisterOneFrameFilter<PlayFeedbackFrame>(world, CleanupOrder::Cleanup);
    damages = &world.Filter().With<Combat::Damage>().With<Combat::InflictedDamage>().Build();
}

void PlayerDamageFeedbackSystem::OnUpdate(float) {
    Kestrel::Ecs::World& world = *World();
    auto& damage = world.GetStash<Combat::Damage>();
    auto& players = world.GetStash<Units::ControlledByPlayer>();
    for (const Entity entity : *damages) {
        const Entity applier = damage.Get(entity).applier;
        // It is the applier that must be player-controlled, not the entity carrying the damage.
        // The applier may have died since, so it is checked for life before its components are
        // looked up.
        if (world.IsAlive(applier) && players.Has(applier)) {
            Mark(world, FeedbackActionType::Damage);
        }
    }
}

}  // namespace Cobbleton::Audio
