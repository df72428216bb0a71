#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Analytics {

// Binds the game's analytics sender to all its interfaces, one instance.
class AnalyticsServiceInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;
};

}  // namespace Cobbleton::Analytics
