/*
 * Wires the camera services into the dependency container. World camera services live in a
 * sub-container, and the outer container exposes selected interfaces by resolving them from there.
 * The UI camera adapter is bound directly in the outer container.
 */
#include "camera/CamerasInstaller.h"

#include "camera/CameraOperator.h"
#include "camera/GameCameraAdapter.h"
#include "camera/GraphicsFidelityController.h"
#include "camera/UiCameraAdapter.h"
#include "core/assets/DataAssetFields.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/vcam/CameraBrain.h"

namespace Kestrel {

namespace {
// Shares ownership with the component's existing shared_ptr instead of starting a second count,
// which would delete the object twice. The cast is unchecked, so T must be the component's real
// type or a base of it.
template <class T>
std::shared_ptr<T> Shared(T& component) {
    return std::static_pointer_cast<T>(component.shared_from_this());
}
}  // namespace

void CamerasInstaller::DeclareFields(Engine::FieldList<CamerasInstaller>& fields) {
    fields.Add("worldCamera", &CamerasInstaller::worldCamera)
        .Add("uiCamera", &CamerasInstaller::uiCamera)
        .Add("fidelitySettings", &CamerasInstaller::fidelitySettings);
}

void CamerasInstaller::InstallBindings(Di::Container& c) {
    Engine::Camera* world = worldCamera.Get();
    Engine::Camera* ui = uiCamera.Get();
    // Checked before anything is bound, so a missing reference stops the installation with the
    // container untouched.
    if (world == nullptr || ui == nullptr || !fidelitySettings) {
        throw InvalidOperationException(Name() + ": worldCamera, uiCamera and fidelitySettings must be set");
    }
    auto* brain = world->GetGameObject().GetComponent<VCam::CameraBrain>();
    if (brain == nullptr) {
        throw InvalidOperationException(Name() + ": the world camera's object has no CameraBrain");
    }
    // Inside this container Engine::Camera means the world camera, which keeps it from being
    // confused with the UI one.
    auto sub = c.CreateSubContainerWithKernel();
    sub->Bind<Engine::Camera>().FromInstance(Shared(*world)).AsSingle();
    sub->Bind<VCam::CameraBrain>().FromInstance(Shared(*brain)).AsSingle();
    sub->BindInterfacesAndSelfTo<GameCameraAdapter>().AsSingle();
    sub->BindInterfacesTo<GraphicsFidelityController>().AsSingle().NonLazy();
    sub->Bind<GraphicsFidelitySettings>().FromInstance(fidelitySettings).AsSingle();
    // The factory defers reading the persistent data path until the storage is first resolved.
    sub->Bind<GraphicsFidelityController::Storage>()
        .FromMethod([](Di::InjectContext&) {
            return std::make_shared<GraphicsFidelityController::Storage>(Engine::Application::PersistentDataPath());
        })
        .AsSingle();

    // Receives its camera as an explicit argument, since the outer container gets no
    // Engine::Camera binding here.
    c.BindInterfacesTo<UiCameraAdapter, IUiCamera, ICameraRectTransformUtility>()
        .AsSingle()
        .WithArguments(Engine::Ref<Engine::Camera>(ui));
    // These forward to the sub-container, so a newly added world camera interface needs its own
    // line here before outer code can resolve it.
    c.Bind<ICameraUtility>().FromSubContainerResolve(sub).AsCached();
    c.Bind<IWorldCamera>().FromSubContainerResolve(sub).AsCached();
    c.Bind<IWorldCameraController>().FromSubContainerResolve(sub).AsCached();
    c.Bind<IWorldCameraEvents>().FromSubContainerResolve(sub).AsCached();
    c.Bind<IGraphicsFidelity>().FromSubContainerResolve(sub).AsCached();
    // The stage's camera view steers this brain.
    c.Bind<VCam::CameraBrain>().FromSubContainerResolve(sub).AsCached();
}

void RegisterCameraComponents() {
    Engine::RegisterComponent<CamerasInstaller>("CamerasInstaller");
    Engine::RegisterComponent<CameraOperator>("CameraOperator");
}

// The settings are a data asset, not a component, so they are registered separately from the types
// above.
void RegisterCameraDataAssets(DataAssetRegistry& registry) {
    registry.Register<GraphicsFidelitySettings>();
}

}  // namespace Kestrel
