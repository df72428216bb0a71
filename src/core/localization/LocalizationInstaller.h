#pragma once

#include <memory>

#include "core/localization/LocalizationPreloadingSettings.h"
#include "platform/di/Installer.h"

namespace Kestrel {

// The string-table preloader over the given preloading settings.
class LocalizationInstaller final : public Di::Installer {
public:
    explicit LocalizationInstaller(std::shared_ptr<LocalizationPreloadingSettings> settings);
    void InstallBindings(Di::Container& container) override;

private:
    std::shared_ptr<LocalizationPreloadingSettings> settings;
};

}  // namespace Kestrel
