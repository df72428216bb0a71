#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/di/Inject.h"
#include "platform/di/Installer.h"
#include "world/IWorldSystemSettings.h"

namespace Cobbleton::Ecs {

// The base of a stage's system installer (TInstaller: the derived installer itself). The installer
// gets its settings record when it is built, from the installing code or the container:
//     c.Install<ExplorationWorldSystemsInstaller>(settings);   // or Install<...>() with the record bound
// A derived installer calls this base step first in its InstallBindings, then installs
// WorldCommonSystemsInstaller and its own loaders, and binds its WorldSystemGroup with id Stage
// from a cached sub-container holding the group and all its initializers and systems in run order.
template <class TSettings, class TInstaller>
class BaseSystemInstaller : public Kestrel::Di::Installer {
    static_assert(std::is_base_of_v<IWorldSystemSettings, TSettings>,
                  "the settings bind the stage's globals");

public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<TSettings>>;

    explicit BaseSystemInstaller(std::shared_ptr<TSettings> worldSystemSettings) {
        Construct(std::move(worldSystemSettings));
    }

    void Construct(std::shared_ptr<TSettings> worldSystemSettings) {
        if (!worldSystemSettings) {
            throw Kestrel::ArgumentNullException("worldSystemSettings");
        }
        settings_ = std::move(worldSystemSettings);
    }

    TSettings& WorldSystemSettings() const { return *settings_; }

    void InstallBindings(Kestrel::Di::Container& container) override { settings_->BindGlobal(container); }

private:
    std::shared_ptr<TSettings> settings_;
};

}  // namespace Cobbleton::Ecs
