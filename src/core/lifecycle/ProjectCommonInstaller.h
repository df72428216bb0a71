#pragma once

#include "platform/di/Installer.h"

namespace Kestrel {

// The application's lifecycle services: pause and focus, the reload and its lock, the door keeper.
class ProjectCommonInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& c) override;
};

}  // namespace Kestrel
