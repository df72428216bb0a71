/*
 * Takes each fade request from admission to removal over several updates. The first pass refuses a
 * repeat or interrupts the opposite direction, then takes the input lock. Once the delay is over
 * the fade task starts and the entity gets a direction flag; later passes wait for the task and
 * then mark the entity for removal. The same flags feed the filters that admission checks, so they
 * are also the record of which fades have been launched.
 */
#include "ui/fade/ScreenFadeSystem.h"

#include "core/CompositeDisposable.h"
#include "core/IInputLocker.h"
#include "platform/engine/Debug.h"
#include "ui/fade/IScreenFade.h"
#include "ui/lockers/Lockers.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Ui {

namespace {

using Kestrel::Engine::Debug;

}  // namespace

ScreenFadeSystem::ScreenFadeSystem(std::shared_ptr<Locker::UILocker> uiLocker,
                                   std::shared_ptr<Kestrel::IInputLocker> inputLocker,
                                   std::shared_ptr<Locker::JoystickLocker> joystickLocker,
                                   std::shared_ptr<IScreenFade> screenFade, Kestrel::CancellationToken sessionToken)
    : uiLocker(std::move(uiLocker)), inputLocker(std::move(inputLocker)), joystickLocker(std::move(joystickLocker)),
      screenFade(std::move(screenFade)), sessionToken(std::move(sessionToken)) {}

void ScreenFadeSystem::OnAwake() {
    SimpleLateUpdateSystem<ScreenFadeComponent>::OnAwake();
    Kestrel::Ecs::World& world = *World();
    auto& fades = world.GetStash<ScreenFadeComponent>();
    // The switch is made once per stash, so a stash that is already disposing is left alone.
    if (!fades.IsDisposing()) {
        fades.MakeDisposing();
    }
    fadeOutFilter = &world.Filter().With<ScreenFadeOutFlag>().Build();
    fadeInFilter = &world.Filter().With<ScreenFadeInFlag>().Build();
    fadeOutStash = &world.GetStash<ScreenFadeOutFlag>();
    fadeInStash = &world.GetStash<ScreenFadeInFlag>();
}

void ScreenFadeSystem::MarkAll(Kestrel::Ecs::Filter& others) {
    for (const Kestrel::Ecs::Entity entity : others) {
        // The filter can still list an entity that has died, and only live ones are marked.
        if (entity.IsAlive()) {
            Ecs::Extensions::MarkToRemove(entity);
        }
    }
}

void ScreenFadeSystem::Process(Kestrel::Ecs::Entity entity, ScreenFadeComponent& fade, float deltaTime) {
    if (!fade.HasStarted()) {
        if (fade.isFadeOut) {
            // The flag is added together with the task, so this filter holds fade-outs that have
            // been launched. Refusing here, before the lock is taken, means a refused request has
            // nothing to release.
            if (!fadeOutFilter->IsEmpty()) {
                Debug::LogWarning("Попытка показать FadeOut повторно");
                Ecs::Extensions::MarkToRemove(entity);
                return;
            }
            if (!fadeInFilter->IsEmpty()) {
                Debug::LogWarning("Показать FadeOut, активный FadeIn будет прерван");
                MarkAll(*fadeInFilter);
            }
        } else {
            if (!fadeInFilter->IsEmpty()) {
                Debug::LogWarning("Попытка показать FadeIn повторно");
                Ecs::Extensions::MarkToRemove(entity);
                return;
            }
            if (!fadeOutFilter->IsEmpty()) {
                Debug::LogWarning("Попытка показать FadeIn, активный FadeOut будет прерван");
                MarkAll(*fadeOutFilter);
            }
        }
        fade.inputLock = uiLocker->LockInput();
        // A stage unloaded mid-fade takes the request with it, and so its locks.
        Ecs::Extensions::DestroyWithSystems(entity);
        // Black from the first pass, so the picture does not show through during the delay and the
        // fade-in's tween starts from 0.
        if (!fade.isFadeOut) {
            screenFade->BlackenScreen();
        }
    }

    // The first pass's own frame counts towards the delay. With a delay of 0.5 and frames of 0.2
    // the timer reads 0.2, 0.4, 0.6 and the fade starts on the third pass; a delay of 0 starts it
    // on the first.
    fade.timer += deltaTime;
    if (fade.timer < fade.delay) {
        return;
    }

    const bool running = fade.task && !fade.task->IsCompleted();
    if (fade.isFadeOut) {
        // The flag means the fade was launched on an earlier pass, so all that is left is to wait.
        // Even a task that completes at once is therefore noticed on the next pass, not on the one
        // that started it.
        if (fadeOutStash->Has(entity)) {
            if (!running) {
                Ecs::Extensions::MarkToRemove(entity);
            }
            return;
        }
        fade.task = std::make_shared<Kestrel::Task<>>(screenFade->FadeOut(fade.duration, sessionToken));
        fadeOutStash->Add(entity);
        return;
    }
    if (fadeInStash->Has(entity)) {
        if (!running) {
            Ecs::Extensions::MarkToRemove(entity);
        }
        return;
    }
    fade.task = std::make_shared<Kestrel::Task<>>(screenFade->FadeIn(fade.duration, sessionToken));
    // The picture comes back: the HUD may show, only touches stay blocked until the fade ends.
    auto composite = std::make_shared<Kestrel::CompositeDisposable>();
    composite->Add(inputLocker->LockInput());
    if (joystickLocker) {
        composite->Add(joystickLocker->LockInput());
    }
    // The new locks are already held when the old one is disposed, so there is no gap in which a
    // touch could get through.
    auto previous = std::move(fade.inputLock);
    fade.inputLock = composite;
    if (previous) {
        previous->Dispose();
    }
    fadeInStash->Add(entity);
}

}  // namespace Cobbleton::Ui
