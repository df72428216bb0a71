/*
 * Takes comic requests from arrival to removal with two systems that meet in components.
 * ComicsSystem prepares a new ComicsComponent and records it in the stage state; ComicsFadeSystem
 * sees the prepared request and darkens the screen; when the fade is active and faded,
 * ComicsSystem plays the comic and pauses the gameplay. A DismissComicsComponent ends it: the
 * comic is recorded as shown, the pause is released if nothing else plays, and the fade system
 * brings the picture back. Everything a comic holds back, such as hints, input and reloading, is
 * held through disposable locks.
 */
#include "content/comics/playback/ComicsSystems.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "app/errors/GameSubSystems.h"
#include "app/errors/IReloadingLocker.h"
#include "combat/enemies/EnemyComponents.h"
#include "combat/health/HealthComponent.h"
#include "content/comics/ComicsComponent.h"
#include "content/comics/ComicsSceneController.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/Debug.h"
#include "quests/hints/service/HintService.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "stages/records/StageState.h"
#include "ui/fade/IScreenFade.h"
#include "ui/lockers/Lockers.h"
#include "units/fsm/FiniteStateMachine.h"
#include "units/movement/MovementComponents.h"
#include "world/ControlledByPlayer.h"
#include "world/database/IsDirtyFlag.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Content {

namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Debug;

// Empties the caller's pointer before disposing, so a call that comes back here during Dispose
// finds nothing, and an empty or already released hold is simply skipped.
void DisposeHold(std::shared_ptr<Kestrel::IDisposable>& hold) {
    if (auto taken = std::exchange(hold, nullptr)) {
        taken->Dispose();
    }
}

// A copy of the filter's entities, for loops whose body adds or removes the very components the
// filter looks at.
std::vector<Entity> Members(Kestrel::Ecs::Filter& filter) {
    std::vector<Entity> members;
    for (const Entity entity : filter) {
        members.push_back(entity);
    }
    return members;
}

// Null when the entity is dead or has lost the component. The coroutines ask again after each
// await instead of keeping a pointer that may have gone stale.
ComicsFadeComponent* FadeOf(const Entity& entity) {
    if (!entity.IsAlive()) {
        return nullptr;
    }
    return entity.World()->GetStash<ComicsFadeComponent>().TryGet(entity);
}

// Faded once the fade-out has ended; a comic that need not wait is shown from the next update,
// while the screen still darkens.
Kestrel::Task<> OnOpen(Entity fade, std::shared_ptr<Ui::ScreenFadeAwaiter> awaiter, Kestrel::CancellationToken token,
                       bool shouldFadeOut) {
    // Set before the first await, so that the next OnUpdate sees an open fade and does not start
    // another.
    if (ComicsFadeComponent* component = FadeOf(fade)) {
        component->isActive = true;
    }
    try {
        // Without an awaiter the fade counts as done, and the comic shows with no darkening.
        Kestrel::Task<> fadeOut = awaiter ? awaiter->FadeOut(token) : Kestrel::Task<>::CompletedTask();
        if (shouldFadeOut) {
            co_await fadeOut.WithCancellation(token);
        } else {
            fadeOut.Forget();
            co_await Kestrel::NextFrame(token);
        }
    } catch (const Kestrel::OperationCanceledException&) {
        // `isFaded` is left alone: whoever cancelled, a newer fade or Dispose, decides about the
        // component from now on.
        co_return;
    } catch (...) {
        // A fade that fails leaves the screen as it is: the comics still show.
        Debug::LogException(std::current_exception());
    }
    // Catches a cancellation that did not arrive as an exception, for instance when the fade
    // failed with another error after the token was cancelled.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    if (ComicsFadeComponent* component = FadeOf(fade)) {
        component->isFaded = true;
    }
}

// Holds the reloading lock until the picture is back (or a newer fade takes over).
Kestrel::Task<> OnClose(Entity fade, std::shared_ptr<Ui::ScreenFadeAwaiter> awaiter,
                        std::shared_ptr<Kestrel::IDisposable> reloadingLock, Kestrel::CancellationToken token) {
    // Cleared at once, while `isFaded` stays true until the fade-in ends. In between, a new comic
    // can open the fade again, and readers have to test both fields.
    if (ComicsFadeComponent* component = FadeOf(fade)) {
        component->isActive = false;
    }
    try {
        if (awaiter) {
            co_await awaiter->FadeIn(token).WithCancellation(token);
        }
    } catch (const Kestrel::OperationCanceledException&) {
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
    // Reached after success, failure and cancellation alike, because the lock below has to be
    // released in each case.
    if (ComicsFadeComponent* component = FadeOf(fade)) {
        component->isFaded = false;
    }
    DisposeHold(reloadingLock);
}

}  // namespace

// --- ComicsFadeSystem ---

ComicsFadeSystem::ComicsFadeSystem(std::shared_ptr<App::IReloadingLocker> reloadingLocker,
                                   std::shared_ptr<Quest::HintLocker> hintLocker,
                                   std::shared_ptr<Kestrel::Di::IFactory<Ui::ScreenFadeAwaiter>> fadeFactory,
                                   Kestrel::CancellationToken sessionToken)
    : reloadingLocker(std::move(reloadingLocker)),
      hintLocker(std::move(hintLocker)),
      fadeFactory(std::move(fadeFactory)),
      sessionToken(std::move(sessionToken)) {}

// `waiting` holds prepared requests that are not on screen yet, `playing` the ones that are.
// Together they decide whether the fade is wanted.
void ComicsFadeSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    fades = &world.Filter().With<ComicsFadeComponent>().Build();
    waiting = &world.Filter()
                   .With<ComicsComponent>()
                   .With<ComicsPreparedFlag>()
                   .Without<PlayingComicsComponent>()
                   .Without<DismissComicsComponent>()
                   .Build();
    playing = &world.Filter().With<PlayingComicsComponent>().Build();
    CreateOrGetFadeComponent();
}

// Uses the remembered entity, else adopts one that already has the component, else creates one, so
// a world ends up with a single fade. The reference points into the stash; callers fetch it again
// after calls that may change the stash.
ComicsFadeComponent& ComicsFadeSystem::CreateOrGetFadeComponent() {
    Kestrel::Ecs::World& world = *World();
    auto& stash = world.GetStash<ComicsFadeComponent>();
    if (fadeEntity.IsAlive() && stash.Has(fadeEntity)) {
        return stash.Get(fadeEntity);
    }
    for (const Entity entity : *fades) {
        if (stash.Has(entity)) {
            fadeEntity = entity;
            return stash.Get(entity);
        }
    }
    fadeEntity = world.CreateEntity();
    return stash.Set(fadeEntity, ComicsFadeComponent{});
}

std::shared_ptr<Ui::ScreenFadeAwaiter> ComicsFadeSystem::MakeFade() {
    return fadeFactory ? fadeFactory->Create() : nullptr;
}

void ComicsFadeSystem::OnUpdate(float) {
    ComicsFadeComponent* fade = &CreateOrGetFadeComponent();
    if (!fade->isActive) {
        // Opening needs a waiting request and nothing on screen. A request that arrives while the
        // fade is active needs no new one and uses the one already open.
        if (waiting->IsEmpty() || !playing->IsEmpty()) {
            return;
        }
        // The closing fade-in, if one runs, ends here and lets go of its lock.
        fadeToken.CancelAndReload(sessionToken);
        // Cancelling can resume the closing coroutine, so the component is looked up again before
        // it is written.
        fade = &CreateOrGetFadeComponent();
        // Whatever is still held is let go before the fields are overwritten.
        DisposeHold(fade->reloadingLock);
        DisposeHold(fade->hintLock);
        fade->reloadingLock = reloadingLocker ? reloadingLocker->Lock() : nullptr;
        fade->hintLock = hintLocker ? hintLocker->LockHints() : nullptr;
        // The first waiting request decides for all that wait with it. The filter was found not
        // empty above, so begin() is valid.
        const bool shouldFadeOut = World()->GetStash<ComicsComponent>().Get(*waiting->begin()).shouldFadeOut;
        OnOpen(fadeEntity, MakeFade(), fadeToken.Token(), shouldFadeOut).Forget();
        fade = &CreateOrGetFadeComponent();
    }
    // The fade stays open as long as any comic waits or plays: if one ends while another waits,
    // the screen does not brighten in between.
    if (!waiting->IsEmpty() || !playing->IsEmpty()) {
        return;
    }
    fadeToken.CancelAndReload(sessionToken);
    fade = &CreateOrGetFadeComponent();
    DisposeHold(fade->hintLock);
    // Hints come back at once, but the reloading lock moves into the coroutine and is held until
    // the fade-in ends. The exchange leaves the component's field empty, so the lock has one
    // owner.
    OnClose(fadeEntity, MakeFade(), std::exchange(fade->reloadingLock, nullptr), fadeToken.Token()).Forget();
}

// The token goes first, which stops a running fade; then the component's locks are released. A
// lock already handed to OnClose is released there.
void ComicsFadeSystem::Dispose() {
    fadeToken.Cancel();
    if (ComicsFadeComponent* fade = FadeOf(fadeEntity)) {
        DisposeHold(fade->reloadingLock);
        DisposeHold(fade->hintLock);
        fade->isActive = false;
        fade->isFaded = false;
    }
}

// --- ComicsSystem ---

ComicsSystem::ComicsSystem(std::shared_ptr<ComicsSceneController> controller,
                           std::shared_ptr<Stages::IStageStateRepository> stageStates,
                           std::shared_ptr<Stages::CurrentStageProvider> currentStage,
                           std::shared_ptr<App::GameSubSystems> gameSubSystems,
                           std::shared_ptr<Quest::HintLocker> hintLocker,
                           std::shared_ptr<Locker::JoystickLocker> joystickLocker, Kestrel::CancellationToken stageToken)
    : controller(std::move(controller)),
      stageStates(std::move(stageStates)),
      currentStage(std::move(currentStage)),
      gameSubSystems(std::move(gameSubSystems)),
      hintLocker(std::move(hintLocker)),
      joystickLocker(std::move(joystickLocker)),
      stageToken(std::move(stageToken)) {}

void ComicsSystem::OnAwake() {
    Kestrel::Ecs::World& world = *World();
    // The filters follow a request by the components it has gathered. ComicsComponent alone is
    // requested; with ComicsPreparedFlag it is waiting; with PlayingComicsComponent it is playing;
    // with DismissComicsComponent it is dismissed and leaves the other three.
    requested = &world.Filter()
                     .With<ComicsComponent>()
                     .Without<ComicsPreparedFlag>()
                     .Without<PlayingComicsComponent>()
                     .Without<DismissComicsComponent>()
                     .Build();
    dismissed = &world.Filter().With<ComicsComponent>().With<DismissComicsComponent>().Build();
    playing = &world.Filter().With<ComicsComponent>().With<PlayingComicsComponent>().Without<DismissComicsComponent>().Build();
    dirty = &world.Filter()
                 .With<ComicsComponent>()
                 .With<PlayingComicsComponent>()
                 .With<Ecs::Database::IsDirtyFlag>()
                 .Without<DismissComicsComponent>()
                 .Build();
    waiting = &world.Filter()
                   .With<ComicsComponent>()
                   .With<ComicsPreparedFlag>()
                   .Without<PlayingComicsComponent>()
                   .Without<DismissComicsComponent>()
                   .Build();
    fades = &world.Filter().With<ComicsFadeComponent>().Build();
    // All requests in whatever state; UnpauseGameplay sorts them by stash.
    requests = &world.Filter().With<ComicsComponent>().Build();
    players = &world.Filter().With<Units::ControlledByPlayer>().With<Units::MovementComponent>().Build();
    machines = &world.Filter().With<Units::FiniteStateMachine>().Without<Combat::IsPassive>().Build();
    blockedMachines = &world.Filter()
                           .With<Units::FiniteStateMachine>()
                           .With<Units::FiniteStateMachineBlockFlag>()
                           .Without<Combat::IsPassive>()
                           .Build();
    if (controller) {
        controller->LoadScene();
    }
}

// Null when there is no repository, no current stage or the lookup throws. Comics then still play,
// but nothing is recorded as started or shown.
std::shared_ptr<Stages::StageState> ComicsSystem::CurrentState() const {
    if (!stageStates || !currentStage || !currentStage->Id()) {
        return nullptr;
    }
    try {
        return stageStates->GetStageState(*currentStage->Id());
    } catch (const std::exception& error) {
        Debug::LogError(fmt::format("Comics: no state of the stage {}: {}", *currentStage->Id(), error.what()));
        return nullptr;
    }
}

// Written at once, so that a comic cut off by a restart is replayed and a shown one stays shown.
void ComicsSystem::SaveState() {
    if (!stageStates || !currentStage || !currentStage->Id()) {
        return;
    }
    // A failed save is logged and the comic goes on; the change stays in the state object in
    // memory.
    try {
        stageStates->Save(*currentStage->Id());
    } catch (const std::exception& error) {
        Debug::LogError(fmt::format("Comics: the state of the stage {} was not saved: {}", *currentStage->Id(),
                                    error.what()));
    }
}

// The order matters: new requests are prepared, then dismissals and failed presentations are
// closed, and only then are waiting comics shown, so content that ends in this update has left the
// scene before the next one asks for it.
void ComicsSystem::OnUpdate(float) {
    if (!controller) {
        return;
    }
    if (!controller->IsSceneLoaded()) {
        // Loads again if the scene went (the stage before this one unloaded it on its way out);
        // a pending or failed load is kept.
        controller->LoadScene();
        // Requests keep their components while the scene loads, so none is lost by leaving here.
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& comics = world.GetStash<ComicsComponent>();
    auto& dismiss = world.GetStash<DismissComicsComponent>();
    auto& presented = world.GetStash<PlayingComicsComponent>();

    if (!requested->IsEmpty()) {
        PrepareComics();
        // Brings the filters up to date with the flags just set, so a prepared request can count
        // as waiting in this same update.
        world.Commit();
    }

    if (!dismissed->IsEmpty()) {
        // Collected first: a dismissal also closes the requests that share its presentation.
        const std::vector<Entity> closing = Members(*dismissed);
        for (const Entity entity : closing) {
            // An earlier pass of this loop may already have closed this entity.
            if (!comics.Has(entity) || !dismiss.Has(entity)) {
                continue;
            }
            const bool isSkipped = dismiss.Get(entity).isSkipped;
            const std::string comicsId = comics.Get(entity).comicsId;
            DismissComics(entity, isSkipped);
            // Requests for the same comic share one presentation and end with the same result. If
            // 1 and 2 both show it and 1 is dismissed, the pause stays because 2 still counts as
            // playing; 2 is marked before its own call, so that call releases the pause.
            for (const Entity sharer : *playing) {
                if (sharer != entity && !dismiss.Has(sharer) && comics.Has(sharer) &&
                    comics.Get(sharer).comicsId == comicsId) {
                    dismiss.Set(sharer, DismissComicsComponent{isSkipped});
                    DismissComics(sharer, isSkipped);
                }
            }
        }
    }

    if (!playing->IsEmpty()) {
        std::vector<Entity> failed;
        for (const Entity entity : *playing) {
            if (dismiss.Has(entity)) {
                continue;
            }
            const Kestrel::Task<std::string>& task = presented.Get(entity).task;
            // An invalid, failed or cancelled task means there is no comic to read, so the request
            // is closed as skipped; otherwise the gameplay would stay paused behind it. Running
            // and completed tasks are left alone.
            if (!task.IsValid() || task.IsFaulted() || task.IsCanceled()) {
                if (task.IsValid() && task.IsFaulted()) {
                    Debug::LogException(task.Exception());
                }
                failed.push_back(entity);
            }
        }
        for (const Entity entity : failed) {
            if (!dismiss.Has(entity)) {
                dismiss.Set(entity, DismissComicsComponent{true});
                DismissComics(entity, true);
            }
        }
        auto& flags = world.GetStash<Ecs::Database::IsDirtyFlag>();
        // The flag marks a step not yet reported. Several steps between two updates give one
        // report, with the index the component holds now.
        for (const Entity entity : *dirty) {
            if (dismiss.Has(entity) || !flags.Has(entity)) {
                continue;
            }
            const ComicsComponent& comic = comics.Get(entity);
            controller->TrackStep(comic.comicsId, comic.completedStepIndex);
            flags.Remove(entity);
        }
    }

    if (!waiting->IsEmpty()) {
        const ComicsFadeComponent* fade = nullptr;
        for (const Entity entity : *fades) {
            fade = world.GetStash<ComicsFadeComponent>().TryGet(entity);
            break;
        }
        // Faded and open: during a closing fade-in the screen is still dark, but the comic waits
        // for the fade to open again (the fade system takes it over in its next update).
        if (fade != nullptr && fade->isActive && fade->isFaded) {
            // Copied first: ShowComics adds PlayingComicsComponent and may dismiss other requests,
            // both of which change the filters.
            const std::vector<Entity> shown = Members(*waiting);
            for (const Entity entity : shown) {
                ShowComics(entity);
            }
        }
    }
}

// Splits the new requests: comics the state lists as shown complete without playing, the others
// are written down as started and marked prepared. Without a state each request is prepared.
void ComicsSystem::PrepareComics() {
    Kestrel::Ecs::World& world = *World();
    auto& comics = world.GetStash<ComicsComponent>();
    auto& prepared = world.GetStash<ComicsPreparedFlag>();
    const std::shared_ptr<Stages::StageState> state = CurrentState();
    bool changed = false;
    for (const Entity entity : *requested) {
        ComicsComponent& comic = comics.Get(entity);
        if (state && std::find(state->shownComicsId.begin(), state->shownComicsId.end(), comic.comicsId) !=
                         state->shownComicsId.end()) {
            Debug::Log("Комикс " + comic.comicsId + " уже показывался. Пропускаем");
            // Sent although nothing was played, so that whoever waits for this comic can go on.
            world.GetEvent<ComicsCompleteEvent>().NextFrame(ComicsCompleteEvent{comic.comicsId});
            // Removed right away, so that the entity stops being a comic request without waiting
            // for its own removal.
            comics.Remove(entity);
            Ecs::Extensions::MarkToRemove(entity);
            continue;
        }
        if (state) {
            auto started = std::make_shared<ComicsState>();
            started->comicsId = comic.comicsId;
            started->comicsRef = comic.comicsData.comicsRef;
            started->totalSteps = comic.comicsData.totalSteps;
            started->shouldFadeOut = comic.shouldFadeOut;
            started->musicCueRef = comic.comicsData.musicCueRef;
            // The state holds one started comic: if two are prepared in the same pass, the later
            // one is kept and is the one a restart replays.
            state->startedComics = std::move(started);
            changed = true;
        }
        prepared.Set(entity, {});
    }
    // One save covers the whole loop, and none is made when nothing new started.
    if (changed) {
        SaveState();
    }
}

// Ends one request. Callers set DismissComicsComponent on the entity first, because
// UnpauseGameplay would otherwise still count it as playing and keep the pause.
void ComicsSystem::DismissComics(Entity entity, bool isSkipped) {
    Kestrel::Ecs::World& world = *World();
    // A copy, as the values are used to the end, after the entity has been marked for removal.
    const ComicsComponent comic = world.GetStash<ComicsComponent>().Get(entity);
    // Only the dismissal that ends the content counts the last step: a request that shared the
    // presentation, or whose content a newer comic replaced, reports nothing of its own.
    if (!isSkipped && controller->IsShowing(comic.comicsId)) {
        // Steps count from 0, so the last of 5 is step 4. This comes before the controller's
        // dismissal, after which IsShowing would be false.
        controller->TrackStep(comic.comicsId, comic.comicsData.totalSteps - 1);
    }
    controller->DismissComics(comic.comicsId, isSkipped, stageToken);
    Ecs::Extensions::MarkToRemove(entity);
    if (const std::shared_ptr<Stages::StageState> state = CurrentState()) {
        auto& shown = state->shownComicsId;
        // A skipped comic counts as shown just like a finished one. The search keeps the list free
        // of duplicates when several requests shared the comic.
        if (std::find(shown.begin(), shown.end(), comic.comicsId) == shown.end()) {
            shown.push_back(comic.comicsId);
        }
        // Cleared only for this comic: if the state already names another one as started, that
        // record stays for a restart.
        if (state->startedComics && state->startedComics->comicsId == comic.comicsId) {
            state->startedComics = nullptr;
        }
        SaveState();
    }
    UnpauseGameplay();
    world.GetEvent<ComicsCompleteEvent>().NextFrame(ComicsCompleteEvent{comic.comicsId});
}

void ComicsSystem::ShowComics(Entity entity) {
    Kestrel::Ecs::World& world = *World();
    auto& comics = world.GetStash<ComicsComponent>();
    auto& dismiss = world.GetStash<DismissComicsComponent>();
    auto& presented = world.GetStash<PlayingComicsComponent>();
    // An earlier call in the same pass may have changed this entity, so the stashes are asked, not
    // the filter it came from.
    if (!comics.Has(entity) || presented.Has(entity) || dismiss.Has(entity)) {
        return;
    }
    const ComicsComponent& comic = comics.Get(entity);
    const std::string comicsId = comic.comicsId;
    Kestrel::Task<std::string> task;
    // When the controller refuses because another comic is still being set up, the request gets no
    // PlayingComicsComponent, stays in `waiting` and is tried again in the next update.
    if (controller->TryPlayComics(comicsId, comic.comicsData, task)) {
        presented.Set(entity, PlayingComicsComponent{std::move(task)});
        // A request of another comic lost its content to this one: it ends as skipped.
        std::vector<Entity> replaced;
        // The new request already has its PlayingComicsComponent here, so dismissing the replaced
        // ones does not release the pause.
        for (const Entity other : *playing) {
            if (other != entity && !dismiss.Has(other) && comics.Has(other) && comics.Get(other).comicsId != comicsId) {
                replaced.push_back(other);
            }
        }
        for (const Entity other : replaced) {
            dismiss.Set(other, DismissComicsComponent{true});
            DismissComics(other, true);
        }
    }
    PauseGameplay();
}

void ComicsSystem::PauseGameplay() {
    if (gameSubSystems && !gameSubSystems->IsDestroyed()) {
        gameSubSystems->Pause();
    }
    // `inputLock` is also the mark that this system holds the pause. A second comic finds it set,
    // so the locks are taken and the event raised once per pause.
    if (!inputLock) {
        controller->SetGameplayPaused(true);
        std::shared_ptr<Kestrel::IDisposable> hints = hintLocker ? hintLocker->LockHints() : nullptr;
        std::shared_ptr<Kestrel::IDisposable> joystick = joystickLocker ? joystickLocker->LockInput() : nullptr;
        // The returned object owns both locks; either may be empty.
        inputLock = Kestrel::MakeDisposable([hints, joystick]() mutable {
            DisposeHold(hints);
            DisposeHold(joystick);
        });
    }
    Kestrel::Ecs::World& world = *World();
    auto& blocked = world.GetStash<Units::MovementBlockFlag>();
    auto& invincible = world.GetStash<Combat::InvincibleFlag>();
    // Runs on each call, so units that appeared since the pause began are stopped too when another
    // comic starts. Entities that already carry a flag keep it as it is.
    for (const Entity entity : *players) {
        if (!blocked.Has(entity)) {
            blocked.Set(entity, {});
        }
        if (!invincible.Has(entity)) {
            invincible.Set(entity, {});
        }
    }
    auto& machineBlocks = world.GetStash<Units::FiniteStateMachineBlockFlag>();
    for (const Entity entity : *machines) {
        if (!machineBlocks.Has(entity)) {
            machineBlocks.Set(entity, {});
        }
    }
}

void ComicsSystem::UnpauseGameplay() {
    auto& dismiss = World()->GetStash<DismissComicsComponent>();
    auto& presented = World()->GetStash<PlayingComicsComponent>();
    // Another comic still on screen keeps the gameplay paused (a replaced request ends after the
    // comic that replaced it has started). Asked of the stashes: this update's changes count.
    for (const Entity entity : *requests) {
        if (presented.Has(entity) && !dismiss.Has(entity)) {
            return;
        }
    }
    ReleasePause();
}

void ComicsSystem::ReleasePause() {
    // Only a pause of ours is undone: the error flow pauses the subsystems too.
    if (!inputLock) {
        return;
    }
    if (gameSubSystems && !gameSubSystems->IsDestroyed()) {
        gameSubSystems->Unpause();
    }
    // Emptied before listeners hear of the end, and a second ReleasePause then returns at its
    // first check.
    DisposeHold(inputLock);
    if (controller) {
        controller->SetGameplayPaused(false);
    }
    // Dispose can come before OnAwake has built the filters; there are no flags to take off then.
    if (World() == nullptr || players == nullptr) {
        return;
    }
    Kestrel::Ecs::World& world = *World();
    auto& blocked = world.GetStash<Units::MovementBlockFlag>();
    auto& invincible = world.GetStash<Combat::InvincibleFlag>();
    for (const Entity entity : *players) {
        blocked.Remove(entity);
        invincible.Remove(entity);
    }
    auto& machineBlocks = world.GetStash<Units::FiniteStateMachineBlockFlag>();
    // Only machines that carry the block and are not passive are visited, matching the filter used
    // for pausing.
    for (const Entity entity : *blockedMachines) {
        machineBlocks.Remove(entity);
    }
}

void ComicsSystem::Dispose() {
    if (controller) {
        // The controller also drops its load operation, so the next LoadScene call on it starts a
        // new load.
        controller->UnloadScene();
    }
    // Nothing of the pause outlives the stage.
    ReleasePause();
}

}  // namespace Cobbleton::Content
