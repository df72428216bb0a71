#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/async/Task.h"
#include "platform/comics/Panel.h"
#include "platform/engine/FrameLoop.h"

namespace Kestrel::Comics {

// A comic's panel scene: its panels and its number of steps. Starting it lays it out; the start
// ends at the next frame's update (or ends cancelled when the scene goes away first). While it
// runs, the package's interpolated step follows the target step each frame.
class PanelScene {
public:
    PanelScene() = default;
    ~PanelScene();
    PanelScene(const PanelScene&) = delete;
    PanelScene& operator=(const PanelScene&) = delete;

    int StepCount() const { return stepCount_; }
    void SetStepCount(int count) { stepCount_ = count; }
    int LastStep() const { return stepCount_ > 0 ? stepCount_ - 1 : 0; }
    // Whether the package's target step is this scene's last step.
    bool IsOnLastStep() const;

    std::vector<std::shared_ptr<Panel>>& Panels() { return panels_; }
    const std::vector<std::shared_ptr<Panel>>& Panels() const { return panels_; }

    // Starts the scene: the task ends at the next frame's update, or ends cancelled when the scene
    // is destroyed or started again first.
    [[nodiscard]] Task<> StartRoutine();
    bool IsStarting() const { return static_cast<bool>(starting_); }
    bool IsStarted() const { return started_; }

private:
    void Start(std::function<void(bool started)> done);
    void Tick(Engine::FrameLoop& loop, std::int64_t startFrame);
    void FinishStart(bool started);

    std::vector<std::shared_ptr<Panel>> panels_;
    std::function<void(bool)> starting_;
    Engine::SlotRegistration update_;
    int stepCount_ = 0;
    int startFrames_ = 0;
    bool started_ = false;
};

}  // namespace Kestrel::Comics
