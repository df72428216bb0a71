/*
 * Runs the camera trip to a hint target as a coroutine over a shared State. Highlight starts Run,
 * which cancels the run before it, waits a frame, locks input, flies to the target, rests and
 * flies back. The way out ends early when the player is destroyed, the caller or the stage
 * cancels, Dispose is called or a newer highlight starts; the way back no longer listens to the
 * caller. Initialize has to come first for the permanent arrow to be considered, as it builds the
 * holders filter.
 */
#include "quests/hints/service/WorldTargetHighlighter.h"

#include <array>

#include "camera/IGameCameraController.h"
#include "core/IInputLocker.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/lifetime/DestroyToken.h"
#include "platform/engine/objects/GameObject.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/PermanentHintComponent.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ShowMe.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"

namespace Cobbleton::Quest {

namespace {

// A line of the run's own (the client logger drops plain engine messages).
void Say(const std::string& line) {
    Kestrel::Engine::Debug::DefaultHandler()->LogFormat(Kestrel::Engine::LogType::Log, line);
}

// Releases the input hold however the sequence ends.
struct InputHold {
    // Null when there is no input locker, and then there is nothing to release. As a local of the
    // coroutine, the struct is destroyed on an early return and on an exception as well.
    std::shared_ptr<Kestrel::IDisposable> hold;
    ~InputHold() {
        if (hold) {
            hold->Dispose();
        }
    }
};

}  // namespace

WorldTargetHighlighter::WorldTargetHighlighter(std::shared_ptr<Camera::IGameCameraController> camera,
                                               std::shared_ptr<Kestrel::IInputLocker> inputLocker,
                                               std::shared_ptr<HintSettings> settings,
                                               std::shared_ptr<Ecs::ICobbleWorld> world,
                                               std::shared_ptr<HintArrow::Pool> arrows,
                                               Kestrel::CancellationToken stageToken) {
    state->camera = std::move(camera);
    state->inputLocker = std::move(inputLocker);
    state->settings = std::move(settings);
    state->world = std::move(world);
    state->arrows = std::move(arrows);
    state->stageToken = std::move(stageToken);
}

void WorldTargetHighlighter::Initialize() {
    state->holders = &state->world->Get().Filter().With<PermanentHintComponent>().Build();
}

// Cancels the run in progress but doesn't wait for it. The coroutine has its own shared_ptr to
// State and unwinds on that.
void WorldTargetHighlighter::Dispose() { state->source.Cancel(); }

Kestrel::Task<void> WorldTargetHighlighter::Highlight(WorldTarget target, Kestrel::CancellationToken token) {
    return Run(state, target, std::move(token));
}

Kestrel::Task<void> WorldTargetHighlighter::Run(std::shared_ptr<State> state, WorldTarget target,
                                                Kestrel::CancellationToken token) {
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> player = state->world->GetPlayerTransform();
    // Without a player there is nothing to fly from: as if it were gone.
    Kestrel::CancellationToken playerGone;
    if (player) {
        playerGone = Kestrel::Engine::GetCancellationTokenOnDestroy(player->GetGameObject());
    } else {
        // This token is cancelled from the start. Linked in below, it ends the run at its first
        // wait, before input or camera is touched.
        Kestrel::CancellationTokenSource gone;
        gone.Cancel();
        playerGone = gone.Token();
    }
    const std::array<Kestrel::CancellationToken, 3> links{playerGone, token, state->stageToken};
    // Cancels the previous run and links the new source to three tokens, so that any of them ends
    // this run. The token is copied out at once because a newer highlight reloads the same source,
    // and asking it later would give that run's token.
    state->source.CancelAndReload(links);
    Kestrel::CancellationToken running = state->source.Token();

    // Nothing is locked or aimed yet, so a run cut short during this wait can leave without
    // cleanup.
    if (co_await Kestrel::NextFrame(Kestrel::FramePoint::Update, running).SuppressCancellation()) {
        co_return;
    }
    InputHold hold{state->inputLocker ? state->inputLocker->LockInput() : nullptr};

    Kestrel::Ecs::World& world = state->world->Get();
    const Kestrel::Ecs::Entity entity = target.entity;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> targetTransform;
    // A ShowMe target takes precedence over the entity's own transform, so the camera can be sent
    // somewhere else. If there is neither, the transform stays null, the name is logged as "?" and
    // no arrow is placed.
    if (auto* showMe = world.GetStash<Ecs::Actions::ShowMeComponent>().TryGet(entity); showMe && showMe->target) {
        targetTransform = showMe->target;
    } else if (auto* transform = world.GetStash<Ecs::Common::TransformComponent>().TryGet(entity)) {
        targetTransform = transform->transform;
    }

    // Copied as text now, because the object may be destroyed before the closing line is logged.
    const std::string name = targetTransform ? targetTransform->GetGameObject().Name() : std::string("?");
    Say("cobbleton: hint highlight starts: " + name);
    state->camera->ToggleTrack(false);
    float offsetY = 0;
    if (auto* physics = world.GetStash<Ecs::Common::PhysicsComponent>().TryGet(entity)) {
        offsetY = physics->height;
    }

    // This is the transform HintSystem chose. If it is also the target here, the permanent arrow
    // already marks it and no manual arrow is placed.
    const Kestrel::Engine::Transform* permanentTarget = nullptr;
    if (state->holders != nullptr && !state->holders->IsEmpty()) {
        permanentTarget = world.GetStash<PermanentHintComponent>().Get(*state->holders->begin()).targetTransform;
    }
    std::uint64_t aim = 0;
    if (targetTransform && targetTransform.Get() != permanentTarget) {
        state->arrows->ManualArrow().SetTarget(*targetTransform, offsetY);
        // Numbering starts at 1, so an aim of 0 means that this run placed no arrow. If run 2
        // re-aims the arrow, manualAim becomes 2, and run 1, ending late with aim 1, leaves it
        // alone.
        aim = state->manualAim = ++state->lastAim;
    }

    const bool arrived = co_await state->camera->MoveTracker(targetTransform, state->settings->playerToTargetParams,
                                                             running);
    if (arrived && !running.IsCancellationRequested()) {
        // The setting is multiplied by 1000 and cut to a whole number, so 1.5 becomes 1500.
        co_await Kestrel::Delay(static_cast<int>(state->settings->targetFocusDuration * 1000),
                                Kestrel::DelayType::DeltaTime, running)
            .SuppressCancellation();
    }

    // The camera returns after an undisturbed stay, and also when the caller cancelled while the
    // player still exists. If only a newer highlight cut this run short, there is no return
    // flight, as the camera is then the newer run's to move.
    if (!running.IsCancellationRequested() ||
        (!playerGone.IsCancellationRequested() && token.IsCancellationRequested())) {
        // The caller's token is left out: if it was what ended the stay, it would also end the
        // return flight before it began.
        const std::array<Kestrel::CancellationToken, 2> back{playerGone, state->stageToken};
        state->source.CancelAndReload(back);
        running = state->source.Token();
        co_await state->camera->MoveTracker(player, state->settings->targetToPlayerParams, running);
    }
    if (!running.IsCancellationRequested()) {
        state->camera->ToggleTrack(true);
    }
    Say("cobbleton: hint highlight ends: " + name);
    // HintSystem may have despawned the manual arrow during the flight, so the pool is asked
    // before the arrow is fetched. The target is compared too, so that a run removes only the
    // arrow it placed.
    if (aim != 0 && state->manualAim == aim && state->arrows->IsManualObtained()) {
        HintArrow& arrow = state->arrows->ManualArrow();
        if (arrow.CurrentTarget() == targetTransform.Get()) {
            state->arrows->DespawnArrow(arrow);
        }
    }
}

}  // namespace Cobbleton::Quest
