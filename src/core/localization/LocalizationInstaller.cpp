/*
 * Binds one shared preloader under its interface and passes it the constructor's settings as an
 * explicit argument, so they need no binding of their own here.
 */
#include "core/localization/LocalizationInstaller.h"

#include "core/localization/LocalizationPreloader.h"
#include "platform/di/Container.h"

namespace Kestrel {

LocalizationInstaller::LocalizationInstaller(std::shared_ptr<LocalizationPreloadingSettings> settings)
    : settings(std::move(settings)) {}

void LocalizationInstaller::InstallBindings(Di::Container& c) {
    c.Bind<ILocalizationPreloader>().To<LocalizationPreloader>().AsSingle().WithArguments(settings);
}

}  // namespace Kestrel
