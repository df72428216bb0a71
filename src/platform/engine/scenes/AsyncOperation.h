#pragma once

#include <exception>
#include <memory>

#include "platform/base/Event.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel::Engine {

// A scene load or unload running over frames: its progress goes from 0 to 1 and it is done when
// finished or failed. Completed is raised once, when it is done.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    bool Failed() const { return error_ != nullptr; }
    // The failure (a FormatException naming the file, object and field for a bad scene file).
    std::exception_ptr Error() const { return error_; }
    // The scene loaded or unloaded.
    Scene GetScene() const { return scene_; }
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    Event<AsyncOperation&>& Completed() { return completed_; }

private:
    friend class SceneManager;
    friend struct Resources;

    void Finish(std::exception_ptr error = nullptr);

    bool done_ = false;
    float progress_ = 0;
    int priority_ = 0;
    std::exception_ptr error_;
    Scene scene_;
    Event<AsyncOperation&> completed_;
};

}  // namespace Kestrel::Engine
