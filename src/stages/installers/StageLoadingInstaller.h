#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Stages {

// The main scene's loading screen controller, from the loading screen's own sub-container.
class StageLoadingInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& c) override;
};

}  // namespace Cobbleton::Stages
