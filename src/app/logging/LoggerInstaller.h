#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::App {

// One single Logger behind the four gameplay log interfaces.
class LoggerInstaller final : public Kestrel::Di::Installer {
public:
    void InstallBindings(Kestrel::Di::Container& container) override;
};

}  // namespace Cobbleton::App
