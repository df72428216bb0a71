#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Ref.h"
#include "ui/WindowType.h"

namespace Kestrel {
class IPrefabFactory;
class IUiCamera;
}  // namespace Kestrel

namespace Kestrel::Ui {

class BaseWindow;
class IWindowPathResolver;
class IWindowsRoot;
class WindowContainer;

// Makes window instances from their templates and hands a closed (inactive) one out again. Every
// window container has a factory of its own.
class WindowFactory {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IWindowPathResolver>, std::shared_ptr<IWindowsRoot>,
                                    std::shared_ptr<IPrefabFactory>, std::shared_ptr<IUiCamera>>;

    WindowFactory(std::shared_ptr<IWindowPathResolver> windowPathResolver,
                  std::shared_ptr<IWindowsRoot> windowsRoot, std::shared_ptr<IPrefabFactory> prefabFactory,
                  std::shared_ptr<IUiCamera> uiCamera);

    template <class T>
    Task<T*> Create(WindowContainer& parent) {
        auto create = Create(WindowTypeOf<T>(), parent);
        BaseWindow* window = co_await create;
        co_return static_cast<T*>(window);
    }
    // An inactive instance of `type`, initialised with `parent`.
    Task<BaseWindow*> Create(WindowType type, WindowContainer& parent);

    // The instances made for `type`, in order of creation.
    std::size_t InstanceCount(WindowType type) const;

private:
    Task<BaseWindow*> FetchWindowInstance(WindowType type);
    Task<BaseWindow*> CreateInternal(WindowType type);

    std::unordered_map<std::type_index, std::vector<Engine::Ref<BaseWindow>>> windowCache;
    std::shared_ptr<IWindowPathResolver> windowPathResolver;
    std::shared_ptr<IWindowsRoot> windowsRoot;
    std::shared_ptr<IPrefabFactory> prefabFactory;
    std::shared_ptr<IUiCamera> uiCamera;
};

}  // namespace Kestrel::Ui
