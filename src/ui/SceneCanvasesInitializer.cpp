/*
 * Walks a scene's object tree from its roots with a queue and hands suitable canvases to the UI
 * camera; an installer binds that walk as an initializer for one scene. The tree is read once per
 * Initialize call, so a canvas added to the scene afterwards is not picked up.
 */
#include "ui/SceneCanvasesInitializer.h"

#include <deque>
#include <vector>

#include "camera/IUiCamera.h"
#include "platform/base/Exceptions.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Scene.h"
#include "platform/engine/ui/Canvas.h"

namespace Kestrel::Ui {

SceneCanvasesInitializer::SceneCanvasesInitializer(Engine::Scene scene, std::shared_ptr<IUiCamera> uiCamera)
    : scene(std::move(scene)), uiCamera(std::move(uiCamera)) {
    // The check goes through this-> because the parameter of the same name has been moved from and
    // is already null here.
    if (!this->uiCamera) {
        throw ArgumentNullException("uiCamera");
    }
}

void SceneCanvasesInitializer::Initialize() {
    std::deque<Engine::GameObject*> queue;
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        queue.push_back(root);
    }
    while (!queue.empty()) {
        Engine::GameObject* object = queue.front();
        queue.pop_front();
        if (Engine::Canvas* canvas = object->GetComponent<Engine::Canvas>()) {
            if (canvas->GetRenderMode() == Engine::RenderMode::ScreenSpaceCamera) {
                uiCamera->Bind(*canvas);
            }
            // Nothing below a canvas is searched, whatever its render mode: a camera-space canvas
            // nested in an overlay canvas is left as it is.
            continue;
        }
        Engine::Transform& transform = object->GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            queue.push_back(&transform.GetChild(i).GetGameObject());
        }
    }
}

CanvasInitializerInstaller::CanvasInitializerInstaller(Engine::Scene scene) : scene(std::move(scene)) {}

void CanvasInitializerInstaller::InstallBindings(Di::Container& c) {
    c.BindInterfacesTo<SceneCanvasesInitializer, Di::IInitializable>()
        .AsSingle()
        .WithArguments(scene)
        .NonLazy();
}

}  // namespace Kestrel::Ui
