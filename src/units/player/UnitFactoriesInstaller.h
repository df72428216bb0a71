#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Units {

// The unit and player services of a stage's container, as single instances in their order: the
// unit factory and disposer, the player's state loader, factory and disposer. The item loaders and
// factories and the inventory model they call, the effect player and the tile finder are bound here
// as their least forms only when nothing else binds them (their own subsystems replace them).
class UnitFactoriesInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;
};

}  // namespace Cobbleton::Units
