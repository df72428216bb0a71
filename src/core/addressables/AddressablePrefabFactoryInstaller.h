#pragma once

#include "platform/di/Installer.h"

namespace Kestrel::AddressableAssets {

// The handle cache and the object-template factory over the addressable asset loader, for a
// container of its own.
class AddressablePrefabFactoryInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Kestrel::AddressableAssets
