/*
 * Supplies windows by run-time type, preferring an inactive instance from the per-type cache to
 * loading another prefab. Create awaits that lookup or load and then initialises the window with
 * the requesting container, so a reused window is tied to its new parent as well.
 */
#include "ui/WindowFactory.h"

#include "camera/IUiCamera.h"
#include "core/assets/IPrefabFactory.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/BaseWindow.h"
#include "ui/IWindowPathResolver.h"
#include "ui/IWindowsRoot.h"

namespace Kestrel::Ui {

WindowFactory::WindowFactory(std::shared_ptr<IWindowPathResolver> resolver,
                             std::shared_ptr<IWindowsRoot> root, std::shared_ptr<IPrefabFactory> factory,
                             std::shared_ptr<IUiCamera> camera)
    : windowPathResolver(std::move(resolver)),
      windowsRoot(std::move(root)),
      prefabFactory(std::move(factory)),
      uiCamera(std::move(camera)) {
    // Only these two are required: without a root the instance is created with no parent, and
    // without a camera its canvas is not bound.
    if (!windowPathResolver || !prefabFactory) {
        throw ArgumentNullException(!windowPathResolver ? "windowPathResolver" : "prefabFactory");
    }
}

Task<BaseWindow*> WindowFactory::Create(WindowType type, WindowContainer& parent) {
    // The container may be destroyed while the prefab loads; the Ref shows that after the await,
    // where the plain reference could not.
    Engine::Ref<WindowContainer> parentRef(&parent);
    auto fetch = FetchWindowInstance(type);
    BaseWindow* window = co_await fetch;
    if (!parentRef) {
        throw InvalidOperationException("The container of " + SimpleName(type) + " was destroyed");
    }
    window->Initialize(*parentRef);
    co_return window;
}

std::size_t WindowFactory::InstanceCount(WindowType type) const {
    auto it = windowCache.find(std::type_index(*type));
    // Counts destroyed instances too, since their empty references stay in the list.
    return it != windowCache.end() ? it->second.size() : 0;
}

Task<BaseWindow*> WindowFactory::FetchWindowInstance(WindowType type) {
    auto& instances = windowCache[std::type_index(*type)];
    for (auto& instance : instances) {
        // Empty references are skipped, and a window still active is never handed out a second
        // time.
        if (instance && !instance->IsWindowActive()) {
            co_return instance.Get();
        }
    }
    auto create = CreateInternal(type);
    BaseWindow* made = co_await create;
    // Reached only after a successful load, so a creation that throws adds no instance.
    windowCache[std::type_index(*type)].emplace_back(made);
    co_return made;
}

Task<BaseWindow*> WindowFactory::CreateInternal(WindowType type) {
    const std::string name = SimpleName(type);
    const std::string key = windowPathResolver->GetPath(name);
    Di::ObjectPtr parent;
    if (Engine::Transform* root = windowsRoot ? windowsRoot->InstanceRoot() : nullptr) {
        parent = Engine::EngineObjectModel::ObjectPtrOf(root->GetGameObject());
    }
    auto create = prefabFactory->CreateAsync<BaseWindow>(key, parent);
    std::shared_ptr<BaseWindow> window = co_await create;
    if (!window) {
        throw InvalidOperationException("The template \"" + key + "\" of " + name + " has no window");
    }
    // Demands the exact class, so a template holding a subclass is refused too. The static_cast in
    // the templated Create relies on this check.
    if (typeid(*window) != *type) {
        throw InvalidOperationException("The template \"" + key + "\" holds " + SimpleName(&typeid(*window)) +
                                        ", not " + name);
    }
    if (uiCamera) {
        if (Engine::Canvas* canvas = window->GetCanvas()) {
            uiCamera->Bind(*canvas);
        }
    }
    co_return window.get();
}

}  // namespace Kestrel::Ui
