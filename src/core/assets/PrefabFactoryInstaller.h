#pragma once

#include "core/assets/IAssetLoader.h"
#include "core/assets/IPrefabFactory.h"
#include "core/assets/InstantiateObjectFactory.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"
#include "platform/di/Instantiator.h"

namespace Kestrel {

// Binds the asset loader L and the object-template factory over it.
template <class L>
class PrefabFactoryInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& c) override {
        c.Bind<IAssetLoader>().To<L>().AsSingle();
        c.Bind<IPrefabFactory>().To<InstantiateObjectFactory>().AsSingle();
    }
};

// The factory over the built-in resources.
class ResourcePrefabFactoryInstaller final : public Di::Installer {
public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Kestrel
