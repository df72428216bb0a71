#pragma once

#include <memory>

#include "platform/addressables/ISceneLoader.h"

namespace Kestrel::Engine {

class Runtime;

// Builds the scenes the content system reads from its bundles, with the runtime's scene manager:
// a load runs like SceneManager::LoadSceneFromTextAsync (read and checked in one frame, built and
// awakened in the next), named after the scene file (LOC_1.json gives "LOC_1"); messages name the
// file by its place in the bundle. Scenes are always activated as they load.
// SceneInstance::scene holds the engine's Scene handle (a std::shared_ptr<Engine::Scene>).
class EngineSceneLoader final : public Content::ISceneLoader {
public:
    explicit EngineSceneLoader(Runtime& runtime) : runtime_(runtime) {}

    std::shared_ptr<Content::ISceneOperation> LoadScene(const Content::SceneSource& source,
                                                        Content::LoadSceneMode mode, bool activateOnLoad,
                                                        int priority) override;
    std::shared_ptr<Content::ISceneOperation> UnloadScene(const Content::SceneInstance& scene) override;

private:
    Runtime& runtime_;
};

}  // namespace Kestrel::Engine
