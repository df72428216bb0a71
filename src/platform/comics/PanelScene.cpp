#include "platform/comics/PanelScene.h"

#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/comics/ComicSteps.h"

namespace Kestrel::Comics {

PanelScene::~PanelScene() {
    if (ComicSteps::RunningScene() == this) {
        ComicSteps::SetRunningScene(nullptr);
    }
    update_.Reset();
    FinishStart(false);
}

bool PanelScene::IsOnLastStep() const {
    return ComicSteps::TargetStep() == LastStep();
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
    starting_ = std::move(done);
    if (!starting_) {
        starting_ = [](bool) {};
    }
    ComicSteps::SetRunningScene(this);
    auto& loop = Engine::FrameLoop::Current();
    const auto startFrame = loop.Time().FrameCount();
    update_ = loop.Register(Engine::FrameSlot::ComponentUpdate,
                            [this, &loop, startFrame] { Tick(loop, startFrame); });
}

void PanelScene::Tick(Engine::FrameLoop& loop, std::int64_t startFrame) {
    if (ComicSteps::RunningScene() == this) {
        ComicSteps::Follow(loop.Time().UnscaledDeltaTime());
    }
    if (starting_ && loop.Time().FrameCount() > startFrame) {
        started_ = true;
        // Last: whoever waits may destroy the scene.
        FinishStart(true);
    }
}

void PanelScene::FinishStart(bool started) {
    if (auto done = std::exchange(starting_, nullptr)) {
        done(started);
    }
}

}  // namespace Kestrel::Comics
