/*
 * Wires the input framework into dependency injection and registers its engine-side types.
 * InstallBindings builds a sub-container holding the settings, the controls map, the pointer
 * manager, the dispatcher, the gesture handlers and the scene tapping services, then binds chosen
 * ones in the outer container so that they resolve from the inner one. Pointer events run from the
 * map through PointerInputManager to InteractionDispatcher and on to the handlers. The free
 * functions register layouts, components and data assets separately from the container.
 */
#include "input/controls/InputSystemInstaller.h"

#include "core/assets/DataAssetRegistry.h"
#include "camera/CameraInterfaces.h"
#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "input/controls/ControlsMap.h"
#include "input/controls/InputSettings.h"
#include "input/controls/PointerInputComposite.h"
#include "input/gestures/InteractionDispatcher.h"
#include "input/gestures/PointerInputManager.h"
#include "input/handlers/GestureHandlers.h"
#include "input/tapping/SceneTapping.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/injection/RegisterComponent.h"

namespace Kestrel::Input {

InputSystemInstaller::InputSystemInstaller(std::shared_ptr<KestrelInputSettings> kestrelInputSettings)
    : kestrelInputSettings(std::move(kestrelInputSettings)) {}

void InputSystemInstaller::InstallBindings(Di::Container& c) {
    // A missing settings object fails here, before the sub-container exists, because the bindings
    // below take the addresses of its members.
    if (!kestrelInputSettings) {
        throw ArgumentException("InputSystemInstaller: no KestrelInputSettings");
    }
    // The callback below captures this shared pointer by value, so it depends on the settings
    // staying alive and not on the installer.
    const std::shared_ptr<KestrelInputSettings> settings = kestrelInputSettings;
    auto sub = c.CreateSubContainerWithKernel();
    sub->Bind<ControlsMap>()
        .AsSingle()
        .OnInstantiated([settings](const std::shared_ptr<ControlsMap>& map) {
            // The flag is read when the map is instantiated, not during installation.
            if (settings->activateOnLoad) {
                map->Enable();
            }
        });
    sub->BindInterfacesAndSelfTo<PointerInputManager>().AsSingle();
    sub->BindInterfacesAndSelfTo<InteractionDispatcher>().AsSingle();
    sub->Bind<KestrelInputSettings>().FromInstance(settings).AsSingle();
    // The aliasing constructor shares ownership with the whole settings object but points at one
    // member. Holding just the touch settings therefore keeps the entire asset alive, and both
    // bindings see the same data, not a copy.
    sub->Bind<TouchInputSettings>()
        .FromInstance(std::shared_ptr<TouchInputSettings>(settings, &settings->touchInputSettings))
        .AsSingle();
    sub->Bind<RaycastSettings>()
        .FromInstance(std::shared_ptr<RaycastSettings>(settings, &settings->raycastSettings))
        .AsSingle();
    sub->Bind<CameraInputSettings>()
        .FromInstance(std::shared_ptr<CameraInputSettings>(settings, &settings->cameraInputSettings))
        .AsSingle();
    // This order is the dispatch order.
    sub->BindInterfacesAndSelfTo<UITouchHandler>().AsSingle();
    // Long tap comes before the handlers that can claim a pointer, and its callbacks return false,
    // so it sees an unclaimed event without keeping it from those below.
    sub->BindInterfacesAndSelfTo<LongTapGestureHandler>().AsSingle();
    sub->BindInterfacesAndSelfTo<SwipeGestureHandler>().AsSingle();
    sub->BindInterfacesAndSelfTo<PinchGestureHandler>().AsSingle();
    sub->BindInterfacesAndSelfTo<DragGestureHandler>().AsSingle();
    sub->BindInterfacesAndSelfTo<TapGestureHandler>().AsSingle();

    // These outer bindings forward to the sub-container, so both sides work with the instances
    // made there.
    c.Bind<PointerInputManager>().FromSubContainerResolve(sub).AsCached();
    c.Bind<ControlsMap>().FromSubContainerResolve(sub).AsCached();
    c.Bind<ISceneTappingController>().FromSubContainerResolve(sub).AsCached();
    c.Bind<UITouchHandler>().FromSubContainerResolve(sub).AsCached();
    c.Bind<LongTapGestureHandler>().FromSubContainerResolve(sub).AsCached();
    c.Bind<SwipeGestureHandler>().FromSubContainerResolve(sub).AsCached();
    c.Bind<PinchGestureHandler>().FromSubContainerResolve(sub).AsCached();
    c.Bind<DragGestureHandler>().FromSubContainerResolve(sub).AsCached();
    c.Bind<TapGestureHandler>().FromSubContainerResolve(sub).AsCached();

    sub->BindInterfacesAndSelfTo<SceneTappingController>().AsSingle();
    // Every raycaster kind.
    sub->Bind<BaseSceneRaycaster>().To<Scene2DRaycaster>().AsSingle();
    // A second binding of the same base type adds to the first, so both raycasters are offered
    // under BaseSceneRaycaster.
    sub->Bind<BaseSceneRaycaster>().To<Scene3DRaycaster>().AsSingle();
    sub->BindInterfacesTo<CameraRaycasterView>().AsSingle();
}

// The registries are global and keyed by these strings, so whatever names the composite or the
// processor must spell them the same way.
void RegisterInputLayouts() {
    Engine::InputCompositeRegistry::Global().Register<PointerInputComposite>("PointerInput");
    Engine::InputProcessorRegistry::Global().Register<ScreenNormalizationProcessor>("ScreenNormalization");
}

void RegisterInputComponents() {
    Engine::RegisterComponent<InputListener>("InputListener");
}

void RegisterInputDataAssets(DataAssetRegistry& registry) {
    registry.Register<KestrelInputSettings>();
}

}  // namespace Kestrel::Input
