/*
 * Adapts the runtime's scene manager to the content system's scene loading interface. Loading and
 * unloading each start an engine operation at once and return a wrapper that reports its progress,
 * error and scene. The engine's scene handle travels inside the returned instance and is read back
 * from it when the scene is unloaded.
 */
#include "platform/engine/content/EngineSceneLoader.h"

#include <fmt/format.h>

#include "platform/addressables/ResourceLocation.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/scenes/SceneManager.h"

namespace Kestrel::Engine {

namespace {

// Wraps one engine operation. A load begins with an empty instance, which is filled on the first
// request after success; an unload is given the instance being unloaded, and a filled instance is
// returned unchanged.
class SceneOperation final : public Content::ISceneOperation {
public:
    explicit SceneOperation(std::shared_ptr<AsyncOperation> operation, Content::SceneInstance instance = {})
        : operation_(std::move(operation)), instance_(std::move(instance)) {}

    bool IsDone() const override { return operation_->IsDone(); }
    float Progress() const override { return operation_->Progress(); }
    std::exception_ptr Error() const override { return operation_->Error(); }
    Content::SceneInstance Scene() const override {
        // The same instance every time: the content system tells scenes apart by identity.
        if (!instance_ && operation_->IsDone() && !operation_->Failed()) {
            const Engine::Scene scene = operation_->GetScene();
            instance_ = Content::SceneInstance{std::make_shared<Engine::Scene>(scene), scene.Name()};
        }
        return instance_;
    }

private:
    std::shared_ptr<AsyncOperation> operation_;
    // Mutable because the const Scene() fills it on demand; it stays empty while a load is running
    // or once it has failed.
    mutable Content::SceneInstance instance_;
};

}  // namespace

std::shared_ptr<Content::ISceneOperation> EngineSceneLoader::LoadScene(const Content::SceneSource& source,
                                                                       Content::LoadSceneMode mode, bool,
                                                                       int priority) {
    const std::string name = source.file.stem().string();
    const std::string where =
        source.location != nullptr ? source.location->InternalId() : source.file.string();
    // Every mode other than Single is treated as additive.
    const auto engineMode =
        mode == Content::LoadSceneMode::Single ? LoadSceneMode::Single : LoadSceneMode::Additive;
    auto operation = runtime_.GetSceneManager().LoadSceneFromTextAsync(name, source.text, where, engineMode);
    operation->SetPriority(priority);
    return std::make_shared<SceneOperation>(std::move(operation));
}

std::shared_ptr<Content::ISceneOperation> EngineSceneLoader::UnloadScene(
    const Content::SceneInstance& scene) {
    // The cast is unchecked and relies on the instance holding an Engine::Scene, as
    // SceneOperation::Scene puts there. An instance without one is passed on as a
    // default-constructed handle, so the scene manager decides the outcome.
    auto* handle = static_cast<const Engine::Scene*>(scene.scene.get());
    const Engine::Scene target = handle != nullptr ? *handle : Engine::Scene();
    return std::make_shared<SceneOperation>(runtime_.GetSceneManager().UnloadSceneAsync(target), scene);
}

}  // namespace Kestrel::Engine
