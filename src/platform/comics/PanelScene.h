#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/async/Task.h"
#include "platform/comics/Panel.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Comics {

// A comic's panel scene (a component on the comic's root): its number of steps and the panels
// below it. Starting it lays it out: the start ends at the next frame's update (or ends cancelled
// when the scene is destroyed or started again first). While it runs, enabled and active, the
// package's interpolated step follows the target step each frame.
// Scene fields: "stepCount".
class PanelScene : public Engine::Component {
public:
    PanelScene() = default;
    ~PanelScene() override;

    static void DeclareFields(Engine::FieldList<PanelScene>& fields) {
        fields.Add("stepCount", &PanelScene::stepCount_);
    }

    int StepCount() const { return stepCount_; }
    void SetStepCount(int count) { stepCount_ = count; }
    int LastStep() const { return stepCount_ > 0 ? stepCount_ - 1 : 0; }
    // Whether the package's target step is this scene's last step.
    bool IsOnLastStep() const;

    // The panels among the scene's children, active ones only, depth first.
    std::vector<Panel*> Panels() const;

    [[nodiscard]] Task<> StartRoutine();
    bool IsStarting() const { return static_cast<bool>(starting_); }
    bool IsStarted() const { return started_; }

private:
    void Update() override;
    void OnDestroy() override;
    void Start(std::function<void(bool started)> done);
    void FinishStart(bool started);

    std::function<void(bool)> starting_;
    std::int64_t startFrame_ = 0;
    int stepCount_ = 0;
    bool started_ = false;
};

}  // namespace Kestrel::Comics
