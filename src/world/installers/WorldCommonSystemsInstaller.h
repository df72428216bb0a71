#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Ecs {

// What every stage's system installer installs: the template-loading layer's installers (entity
// converters, entity factories, template loaders), in this order.
class WorldCommonSystemsInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;
};

}  // namespace Cobbleton::Ecs
