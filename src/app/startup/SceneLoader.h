#pragma once

#include <memory>

#include "app/ISceneLoader.h"
#include "platform/di/Inject.h"

namespace Kestrel::Content {
class IContentSystem;
}

namespace Cobbleton::App {

// Loads content scenes on top of the boot scene and unloads them, copying each operation's
// completion into the given progress line every frame while it runs.
class SceneLoader final : public ISceneLoader {
public:
    static constexpr int LoadPriority = 100;

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::Content::IContentSystem>>;
    explicit SceneLoader(std::shared_ptr<Kestrel::Content::IContentSystem> content);

    // A failure or cancellation reaches the caller unchanged, after the progress stopped.
    Kestrel::Task<Kestrel::Content::SceneInstance> LoadSceneAsync(
        const Kestrel::Engine::AssetReference& sceneReference, std::shared_ptr<Ui::ILoadingProgress> progress,
        Kestrel::CancellationToken token) override;
    Kestrel::Task<> UnloadSceneAsync(Kestrel::Content::SceneInstance scene,
                                     std::shared_ptr<Ui::ILoadingProgress> progress,
                                     Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Kestrel::Content::IContentSystem> content;
};

}  // namespace Cobbleton::App
