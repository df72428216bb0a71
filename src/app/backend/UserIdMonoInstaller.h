#pragma once

#include "platform/di/Installer.h"

namespace Kestrel::Backend {

// A scene's own user id provider: the backend installer's binding yields to it.
class UserIdMonoInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Kestrel::Backend
