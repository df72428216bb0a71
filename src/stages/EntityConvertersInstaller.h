#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Stages {

// Installer of the template-loading layer's entity converters (installed by WorldCommonSystemsInstaller).
// Binds nothing until that layer is built.
class EntityConvertersInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;
};

}  // namespace Cobbleton::Stages
