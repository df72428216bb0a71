/*
 * Installs the camera bindings into a container, starts it and checks that the services work
 * together through their interfaces. Scene objects and installer fields are prepared first, then
 * the lifecycle dispatcher is bound, the installer runs and the container starts. After that a
 * fidelity change must reach the world camera's mask, and a virtual camera's position must show
 * through the world camera interface after a frame.
 */
#include "camera/CamerasInstaller.h"

#include <memory>

#include <gtest/gtest.h>

#include "camera/CameraInterfaces.h"
#include "camera/IGraphicsFidelity.h"
#include "camera/IUiCamera.h"
#include "core/lifecycle/AppLifecycleDispatcher.h"
#include "platform/di/Container.h"
#include "platform/engine/TempFolder.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/EngineHarness.h"

namespace Kestrel {
namespace {

using Engine::GameObject;

TEST(CamerasInstallerTest, TheAdaptersAndTheFidelityServiceComeUpWithTheContainer) {
    // A new folder holds no saved fidelity mode, so the container starts as on a first launch.
    // Declared before the engine, it also outlives it.
    Engine::Testing::TempFolder data;
    Kestrel::Testing::EngineHarness engine{Engine::RuntimeOptions{{}, data.Path()}};
    auto& world = GameObject::Create("World Camera");
    auto& worldCamera = world.AddComponent<Engine::Camera>();
    world.AddComponent<VCam::CameraBrain>();
    auto& ui = GameObject::Create("UI Camera").AddComponent<Engine::Camera>();
    auto& installer = GameObject::Create("Installers").AddComponent<CamerasInstaller>();
    installer.worldCamera = &worldCamera;
    installer.uiCamera = &ui;
    installer.fidelitySettings = std::make_shared<GraphicsFidelitySettings>();
    installer.fidelitySettings->highFidelityLayers.value = 1 << 10;
    // Set before the container starts, so the expected mask is this base bit plus the high layers.
    worldCamera.SetCullingMask(1);

    auto container = Di::Container::Create();
    container->Bind<AppLifecycleDispatcher>()
        .FromInstance(std::static_pointer_cast<AppLifecycleDispatcher>(
            GameObject::Create("Lifecycle").AddComponent<AppLifecycleDispatcher>().shared_from_this()))
        .AsSingle();
    container->Install(installer);
    container->Start(&engine.frames.loop);

    // Started at once: high fidelity on a first launch, so the world camera draws the high layers.
    EXPECT_EQ(worldCamera.CullingMask(), 1 | (1 << 10));
    container->Resolve<IGraphicsFidelity>()->SetIsLowFidelityMode(true);
    EXPECT_EQ(worldCamera.CullingMask(), 1);
    EXPECT_FALSE(container->HasBinding<VCam::CameraBrain>());  // the main installer binds the brain
    EXPECT_EQ(container->Resolve<IUiCamera>()->PixelWidth(), static_cast<float>(ui.PixelWidth()));
    auto world3d = container->Resolve<IWorldCamera>();
    auto utility = container->Resolve<ICameraUtility>();
    // A dynamic_cast to void* gives the address of the complete object. Pointers to two interfaces
    // of one object may differ, so this is how the test proves that both bindings share a single
    // adapter.
    EXPECT_EQ(dynamic_cast<void*>(world3d.get()), dynamic_cast<void*>(utility.get()));
    ASSERT_NE(container->Resolve<ICameraRectTransformUtility>(), nullptr);

    GameObject::Create("Virtual").AddComponent<VCam::VirtualCamera>().GetTransform().SetPosition({0, 5, 0});
    engine.RunFrame();
    EXPECT_EQ(world3d->Position(), (Engine::Vector3{0, 5, 0}));
    // Torn down while the engine and the scene objects are still alive.
    container->Teardown();
}

}  // namespace
}  // namespace Kestrel
