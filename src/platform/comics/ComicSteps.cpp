/*
 * Keeps the step state and its change event in thread-local storage, so each thread has its own
 * set. SetTargetStep moves the target and raises the event, and the running PanelScene calls
 * Follow from its update to bring the interpolated step after it.
 */
#include "platform/comics/ComicSteps.h"

#include <algorithm>
#include <cmath>

#include "platform/comics/PanelScene.h"

namespace Kestrel::Comics {

namespace {

struct State {
    int target = 0;
    float interpolated = 0;
    float speed = ComicSteps::DefaultSpeed;
    PanelScene* running = nullptr;
};

State& Current() {
    static thread_local State state;
    return state;
}

Event<int, int>& ChangedEvent() {
    static thread_local Event<int, int> event;
    return event;
}

}  // namespace

int ComicSteps::TargetStep() {
    return Current().target;
}

void ComicSteps::SetTargetStep(int step) {
    const int old = Current().target;
    if (old == step) {
        return;
    }
    // Stored before the event is raised, so handlers reading TargetStep see the new value.
    Current().target = step;
    ChangedEvent().Raise(old, step);
}

float ComicSteps::InterpolatedStep() {
    return Current().interpolated;
}

void ComicSteps::SetInterpolatedStep(float step) {
    Current().interpolated = step;
}

void ComicSteps::IncrementStep() {
    int next = Current().target + 1;
    if (const auto* scene = Current().running) {
        next = std::min(next, scene->LastStep());
    }
    SetTargetStep(next);
}

float ComicSteps::Speed() {
    return Current().speed;
}

void ComicSteps::SetSpeed(float stepsPerSecond) {
    // Zero freezes the display; a negative speed would move it away from the target.
    Current().speed = std::max(0.0f, stepsPerSecond);
}

Event<int, int>& ComicSteps::OnTargetStepChanged() {
    return ChangedEvent();
}

PanelScene* ComicSteps::RunningScene() {
    return Current().running;
}

void ComicSteps::Reset() {
    Current() = State{};
    ChangedEvent().Clear();
}

void ComicSteps::SetRunningScene(PanelScene* scene) {
    Current().running = scene;
}

void ComicSteps::Follow(float unscaledDelta) {
    auto& state = Current();
    const auto target = static_cast<float>(state.target);
    const float step = state.speed * unscaledDelta;
    // Landing exactly on the target avoids overshoot: at speed 2 and delta 0.1, 2.5 moves to 2.7
    // on the way to 3, and 2.9 becomes 3.
    if (std::fabs(target - state.interpolated) <= step) {
        state.interpolated = target;
    } else {
        state.interpolated += target > state.interpolated ? step : -step;
    }
}

}  // namespace Kestrel::Comics
