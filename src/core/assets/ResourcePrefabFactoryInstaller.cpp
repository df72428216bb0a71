/*
 * Installs the generic prefab factory bindings with the resource loader as their asset loader.
 */
#include "core/assets/AssetResourceLoader.h"
#include "core/assets/PrefabFactoryInstaller.h"

namespace Kestrel {

void ResourcePrefabFactoryInstaller::InstallBindings(Di::Container& c) {
    c.Install<PrefabFactoryInstaller<AssetResourceLoader>>();
}

}  // namespace Kestrel
