#include "core/lifecycle/AppReloader.h"

#include <utility>

#include "platform/engine/scenes/SceneManager.h"

namespace Kestrel {

AppReloader::AppReloader(std::shared_ptr<IAppReloadingLocker> appReloadingLocker)
    : appReloadingLocker(std::move(appReloadingLocker)) {}

void AppReloader::Reload() {
    ReloadAsync(appReloadingLocker).Forget();
}

Task<void> AppReloader::ReloadAsync(std::shared_ptr<IAppReloadingLocker> locker) {
    auto obtain = locker->Obtain();
    std::shared_ptr<IDisposable> handle = co_await obtain;
    // Released as soon as the load has been asked for, whether or not asking failed.
    DisposeGuard release(std::move(handle));
    auto& scenes = Engine::SceneManager::Current();
    const std::string boot = scenes.GetSceneAt(0).Name();
    scenes.LoadScene(boot, Engine::LoadSceneMode::Single);
}

}  // namespace Kestrel
