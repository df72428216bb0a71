#pragma once

#include <memory>

#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"

namespace Cobbleton::Ui {
class ILoadingUIController;
}

namespace Cobbleton::Stages {

class StageDataModel;

// The one loaded stage. Always LoadAsync, then ReadyAsync, then (later) UnloadAsync.
class IStageLoader {
public:
    virtual ~IStageLoader() = default;
    // Loads the stage scene and activates its model.
    virtual Kestrel::Task<> LoadAsync(std::shared_ptr<StageDataModel> model,
                                      std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                                      Kestrel::CancellationToken token) = 0;
    // Plays the start comics when due and marks the world ready; playingComicsTask ends when the
    // world is marked ready, or with the failure or cancellation that kept it from being marked.
    virtual Kestrel::Task<> ReadyAsync(std::shared_ptr<StageDataModel> model,
                                       Kestrel::CompletionSource<> playingComicsTask,
                                       Kestrel::CancellationToken token) = 0;
    // Deactivates and unloads the loaded stage; nothing when none is loaded.
    virtual Kestrel::Task<> UnloadAsync(std::shared_ptr<Ui::ILoadingUIController> loadingUIController,
                                        Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::Stages
