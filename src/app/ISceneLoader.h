#pragma once

#include <memory>

#include "platform/addressables/ISceneLoader.h"
#include "platform/async/Task.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::Ui {
class ILoadingProgress;
}

namespace Cobbleton::App {

// Loads addressable scenes additively (activated on load, priority 100) and unloads them,
// reporting progress into a progress line (which may be none).
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual Kestrel::Task<Kestrel::Content::SceneInstance> LoadSceneAsync(
        const Kestrel::Engine::AssetReference& sceneReference, std::shared_ptr<Ui::ILoadingProgress> progress,
        Kestrel::CancellationToken token) = 0;
    virtual Kestrel::Task<> UnloadSceneAsync(Kestrel::Content::SceneInstance scene,
                                             std::shared_ptr<Ui::ILoadingProgress> progress,
                                             Kestrel::CancellationToken token) = 0;
};

}  // namespace Cobbleton::App
