#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/scenes/Scene.h"

namespace Kestrel {
class IUiCamera;
}

namespace Kestrel::Ui {

// Makes every outermost camera-space canvas of a scene render through the UI camera, breadth first.
class SceneCanvasesInitializer final : public Di::IInitializable {
public:
    using Dependencies = Di::Inject<Engine::Scene, std::shared_ptr<IUiCamera>>;

    SceneCanvasesInitializer(Engine::Scene scene, std::shared_ptr<IUiCamera> uiCamera);

    void Initialize() override;

private:
    Engine::Scene scene;
    std::shared_ptr<IUiCamera> uiCamera;
};

// Binds a SceneCanvasesInitializer for its scene, created at once.
class CanvasInitializerInstaller final : public Di::Installer {
public:
    explicit CanvasInitializerInstaller(Engine::Scene scene);

    void InstallBindings(Di::Container& c) override;

private:
    Engine::Scene scene;
};

}  // namespace Kestrel::Ui
