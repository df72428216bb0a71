/*
 * Runs a panel scene's start as a pending callback, `starting_`, that Start sets and FinishStart
 * consumes with true or false. StartRoutine wraps that callback in a task, and Update completes it
 * and drives ComicSteps while this scene is the running one.
 */
#include "platform/comics/PanelScene.h"

#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/comics/ComicSteps.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"

namespace Kestrel::Comics {

PanelScene::~PanelScene() {
    if (ComicSteps::RunningScene() == this) {
        ComicSteps::SetRunningScene(nullptr);
    }
    FinishStart(false);
}

void PanelScene::OnDestroy() {
    if (ComicSteps::RunningScene() == this) {
        ComicSteps::SetRunningScene(nullptr);
    }
    FinishStart(false);
}

bool PanelScene::IsOnLastStep() const {
    return ComicSteps::TargetStep() == LastStep();
}

std::vector<Panel*> PanelScene::Panels() const {
    std::vector<Panel*> panels;
    GetComponentsInChildren(panels);
    return panels;
}

Task<> PanelScene::StartRoutine() {
    CompletionSource<> source;
    auto task = source.Task();
    Start([source](bool started) mutable {
        if (started) {
            source.TrySetResult();
        } else {
            source.TrySetCanceled();
        }
    });
    return task;
}

void PanelScene::Start(std::function<void(bool started)> done) {
    FinishStart(false);
    started_ = false;
    // An empty callback would read as no start pending, and `started_` would never be set.
    starting_ = done ? std::move(done) : [](bool) {};
    startFrame_ = OwnerRuntime().Loop().Time().FrameCount();
    ComicSteps::SetRunningScene(this);
}

void PanelScene::Update() {
    const auto& time = OwnerRuntime().Loop().Time();
    if (ComicSteps::RunningScene() == this) {
        ComicSteps::Follow(time.UnscaledDeltaTime());
    }
    // A start made in frame 10 is still pending in frame 10's update and ends in frame 11's.
    if (starting_ && time.FrameCount() > startFrame_) {
        started_ = true;
        // Last: whoever waits may destroy the scene.
        FinishStart(true);
    }
}

void PanelScene::FinishStart(bool started) {
    // Emptied before the call, so OnDestroy followed by the destructor reports once, and the
    // callback may start the scene again.
    if (auto done = std::exchange(starting_, nullptr)) {
        done(started);
    }
}

}  // namespace Kestrel::Comics
