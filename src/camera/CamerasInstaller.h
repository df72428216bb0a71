#pragma once

#include <memory>

#include "camera/GraphicsFidelitySettings.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class Camera;
}

namespace Kestrel {

class DataAssetRegistry;

// The scene's camera rig: the world camera with its brain behind ICameraUtility, IWorldCamera,
// IWorldCameraController and IWorldCameraEvents; the UI camera behind IUiCamera and
// ICameraRectTransformUtility; the graphics fidelity service, started at once.
// Scene fields: "worldCamera", "uiCamera" (cameras), "fidelitySettings" (settings key).
class CamerasInstaller final : public Engine::InstallerBehaviour {
public:
    static void DeclareFields(Engine::FieldList<CamerasInstaller>& fields);

    void InstallBindings(Di::Container& c) override;

    Engine::Ref<Engine::Camera> worldCamera;
    Engine::Ref<Engine::Camera> uiCamera;
    std::shared_ptr<GraphicsFidelitySettings> fidelitySettings;
};

// "CamerasInstaller", "CameraOperator"; the settings class GraphicsFidelitySettings.
void RegisterCameraComponents();
void RegisterCameraDataAssets(DataAssetRegistry& registry);

}  // namespace Kestrel
