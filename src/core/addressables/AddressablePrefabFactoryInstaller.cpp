/*
 * Binds one handle cache, reachable also as a disposable, and installs the prefab factory with
 * AddressableAssetLoader as its loader in the same container.
 */
#include "core/addressables/AddressablePrefabFactoryInstaller.h"

#include "core/addressables/AddressableAssetLoader.h"
#include "core/addressables/HandleMemoryCache.h"
#include "core/assets/PrefabFactoryInstaller.h"

namespace Kestrel::AddressableAssets {

void AddressablePrefabFactoryInstaller::InstallBindings(Di::Container& c) {
    c.BindInterfacesAndSelfTo<HandleMemoryCache, IDisposable>().AsSingle();
    c.Install<PrefabFactoryInstaller<AddressableAssetLoader>>();
}

}  // namespace Kestrel::AddressableAssets
