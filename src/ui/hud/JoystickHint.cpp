/*
 * Moves the on-screen stick by itself as a tutorial until the player drags it. Initialize
 * subscribes to the drags and to two possible starts: the quest service becoming ready, or a quest
 * hint having been shown. Whichever leads to ShowHint first removes both start subscriptions and
 * launches Animate, which moves the stick frame by frame until its token is cancelled. Dispose is
 * the single way out, reached from a drag, the container or the destructor, and after it the hint
 * cannot start again.
 */
#include "ui/hud/JoystickHint.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "input/handlers/GestureHandlers.h"
#include "platform/async/FrameWaits.h"
#include "platform/engine/FrameLoop.h"
#include "quests/IQuestService.h"
#include "quests/data/QuestModel.h"
#include "quests/hints/HintSettings.h"
#include "quests/hints/IHintService.h"
#include "ui/hud/OnScreenJoystick.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::Vector2;

namespace {

// Gives 0 without a frame loop, so the animation's time then stands still.
float FrameDeltaTime() {
    auto* loop = Kestrel::Engine::FrameLoop::TryCurrent();
    return loop != nullptr ? loop->Time().DeltaTime() : 0.0f;
}

}  // namespace

JoystickHint::JoystickHint(std::shared_ptr<Kestrel::Input::DragGestureHandler> drags,
                           std::shared_ptr<Quest::IQuestService> quests, std::shared_ptr<Quest::IHintService> hints,
                           std::shared_ptr<Quest::HintSettings> settings, std::shared_ptr<OnScreenJoystick> stick)
    : dragGestureHandler(std::move(drags)),
      questService(std::move(quests)),
      hintService(std::move(hints)),
      hintSettings(std::move(settings)),
      joystick(std::move(stick)),
      cts(std::make_unique<Kestrel::CancellationTokenSource>()) {}

JoystickHint::~JoystickHint() {
    // `cts` is null only for objects made by the protected default constructor, which have nothing
    // to release. The qualified call states that this class's Dispose runs, as virtual dispatch in
    // a destructor would not reach an override anyway.
    if (cts) {
        JoystickHint::Dispose();
    }
}

// The two flags keep a repeated call from subscribing twice.
void JoystickHint::Initialize() {
    if (dragGestureHandler && !dragSubscribed) {
        dragSubscription = dragGestureHandler->OnDrag().Add([this](const Kestrel::Input::DragInput& d) { OnDrag(d); });
        dragSubscribed = true;
    }
    if (!startSubscribed) {
        if (questService) {
            initializedSubscription = questService->OnInitialized().Add(
                [this](std::shared_ptr<Quest::QuestModel> quest) { OnQuestServiceInitialized(quest); });
        }
        if (hintService) {
            hintShownSubscription = hintService->OnHintShown().Add([this] { ShowHint(); });
        }
        startSubscribed = true;
    }
}

void JoystickHint::OnQuestServiceInitialized(const std::shared_ptr<Quest::QuestModel>& quest) {
    const bool showMeOnStart = hintSettings && hintSettings->showMeOnStart;
    if (!quest || quest->IsCompleted() || !showMeOnStart) {
        ShowHint();
    }
    // Otherwise the quest's own hint comes first: the next OnHintShown starts this one.
}

void JoystickHint::UnsubscribeStart() {
    if (!startSubscribed) {
        return;
    }
    if (questService) {
        questService->OnInitialized().Remove(initializedSubscription);
    }
    if (hintService) {
        hintService->OnHintShown().Remove(hintShownSubscription);
    }
    startSubscribed = false;
}

void JoystickHint::ShowHint() {
    UnsubscribeStart();
    // `animation` stays set even after the task has finished, so the hint starts at most once per
    // object.
    if (disposed || !joystick || !cts || animation) {
        return;
    }
    joystick->StartHint();
    animation.emplace(Animate(cts->Token()));
}

Kestrel::Task<void> JoystickHint::Animate(Kestrel::CancellationToken token) {
    Vector2 current;
    Vector2 start;
    // The stick stays at its anchor when the speed cannot move it.
    const float speed = hintSettings ? hintSettings->joystickHintSpeed : 0.0f;
    // Written as !(speed > 0) so that NaN is refused too; infinity needs the separate check.
    if (!(speed > 0) || !std::isfinite(speed)) {
        co_return;
    }
    const float range = joystick->MovementRange();
    while (!token.IsCancellationRequested()) {
        const Vector2 targets[2] = {GetRandomPosition(range), Vector2{}};
        for (const Vector2 target : targets) {
            const float total = Vector2::Distance(start, target) / speed;
            float time = 0;
            while (!token.IsCancellationRequested() && time < total) {
                // At speed 100 a target 50 away gives total = 0.5; at time 0.25 the stick is
                // halfway, at 25.
                current = start + (target - start) * std::clamp(time / total, 0.0f, 1.0f);
                joystick->SetStickPosition(current);
                if (co_await Kestrel::NextFrame(Kestrel::FramePoint::Update, token).SuppressCancellation()) {
                    co_return;
                }
                time += FrameDeltaTime();
            }
            // The next leg starts from the last position written, which can fall just short of the
            // target, so the stick doesn't jump.
            start = current;
            if (token.IsCancellationRequested()) {
                co_return;
            }
        }
    }
}

// Advances a xorshift32 state and turns the old value's top 23 bits into a float in [1, 2), minus
// 1. The state must never be 0, or it would stay 0. The fixed seed 270369 gives 528 / 2^23, about
// 0.00006, so the first target lies almost exactly along +x, and the sequence is the same for each
// new object.
float JoystickHint::NextFloat() {
    const std::uint32_t old = random;
    random ^= random << 13;
    random ^= random >> 17;
    random ^= random << 5;
    return std::bit_cast<float>((old >> 9) | 0x3F800000u) - 1.0f;
}

Vector2 JoystickHint::GetRandomPosition(float radius) {
    const float angle = NextFloat() * 6.2831855f;
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

void JoystickHint::OnDrag(const Kestrel::Input::DragInput&) {
    // Drags on a locked stick don't count, so the hint goes on. An unlocked drag before the hint
    // has started cancels it for good.
    if (joystick && !joystick->IsLocked()) {
        Dispose();
    }
}

void JoystickHint::StopHint() {
    if (joystick && joystick->IsHintShown()) {
        joystick->EndHint();
    }
}

void JoystickHint::Dispose() {
    if (disposed) {
        return;
    }
    // Set before anything else, so a ShowHint or Dispose arriving during the cleanup returns
    // early.
    disposed = true;
    StopHint();
    UnsubscribeStart();
    if (dragSubscribed && dragGestureHandler) {
        dragGestureHandler->OnDrag().Remove(dragSubscription);
        dragSubscribed = false;
    }
    if (cts && !cts->IsCancellationRequested()) {
        // Cancelling is what makes Animate leave its loop; StopHint alone only ends the joystick's
        // hint state.
        cts->Cancel();
        cts->Dispose();
    }
}

}  // namespace Cobbleton::Ui
