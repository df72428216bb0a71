#pragma once

#include <memory>

#include "core/lifecycle/IAppReloader.h"
#include "core/lifecycle/IAppReloadingLocker.h"
#include "platform/di/Inject.h"

namespace Kestrel {

// Reloads the application by loading the first loaded scene (the boot scene, under which every
// other scene was loaded additively) again, replacing every loaded scene, under the reloading lock.
class AppReloader final : public IAppReloader {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IAppReloadingLocker>>;

    explicit AppReloader(std::shared_ptr<IAppReloadingLocker> appReloadingLocker);

    void Reload() override;

private:
    // Static, so that a reload waiting for the lock does not need this reloader to stay alive.
    static Task<void> ReloadAsync(std::shared_ptr<IAppReloadingLocker> locker);

    std::shared_ptr<IAppReloadingLocker> appReloadingLocker;
};

}  // namespace Kestrel
