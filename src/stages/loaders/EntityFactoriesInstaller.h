#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Stages {

// Installer of the template-loading layer's entity factories (installed by WorldCommonSystemsInstaller).
// The converters, factories and loaders of later subsystems join at their place as they land.
class EntityFactoriesInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;
};

}  // namespace Cobbleton::Stages
