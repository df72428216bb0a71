#pragma once

#include "platform/di/Installer.h"

namespace Cobbleton::Helpers {

// Binds IVersionCodeProvider, single, to the "VersionCodeProvider" resource of the content pack.
// A pack without it fails the install with an InvalidOperationException naming the resource.
class VersionCodeInstaller final : public Kestrel::Di::Installer {
public:
    static constexpr const char* ResourceName = "VersionCodeProvider";
    void InstallBindings(Kestrel::Di::Container& container) override;
};

}  // namespace Cobbleton::Helpers
