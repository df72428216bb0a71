#pragma once

#include <memory>

#include "core/assets/IAssetLoader.h"
#include "core/assets/IPrefabFactory.h"
#include "platform/di/Inject.h"

namespace Kestrel::Di {
class Instantiator;
}

namespace Kestrel {

// Loads the template through the asset loader and copies it through the container's instantiator.
// Whatever the loader or the instantiator raise passes on; a cancelled load instantiates nothing.
class InstantiateObjectFactory final : public IPrefabFactory {
public:
    using Dependencies = Di::Inject<std::shared_ptr<IAssetLoader>, std::shared_ptr<Di::Instantiator>>;

    InstantiateObjectFactory(std::shared_ptr<IAssetLoader> assetLoader,
                             std::shared_ptr<Di::Instantiator> instantiator);

protected:
    Task<Di::ObjectPtr> CreateObjectAsync(std::string path, Di::ObjectPtr parent, const IComponentKind& kind,
                                          CancellationToken token) override;

private:
    std::shared_ptr<IAssetLoader> assetLoader;
    std::shared_ptr<Di::Instantiator> instantiator;
};

}  // namespace Kestrel
