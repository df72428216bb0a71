#include "core/assets/InstantiateObjectFactory.h"

#include "platform/base/Exceptions.h"
#include "platform/di/Instantiator.h"

namespace Kestrel {

InstantiateObjectFactory::InstantiateObjectFactory(std::shared_ptr<IAssetLoader> assetLoader,
                                                   std::shared_ptr<Di::Instantiator> instantiator)
    : assetLoader(std::move(assetLoader)), instantiator(std::move(instantiator)) {}

Task<Di::ObjectPtr> InstantiateObjectFactory::CreateObjectAsync(std::string path, Di::ObjectPtr parent,
                                                                const IComponentKind& kind,
                                                                CancellationToken token) {
    // Kept here, so that the frame never reaches back into the factory.
    const auto loader = assetLoader;
    const auto container = instantiator;
    auto load = kind.LoadAsync(*loader, path, token);
    const Di::ObjectPtr prototype = co_await load;
    // A load served from the cache ends without looking at the token: nothing is made once it is
    // cancelled.
    token.ThrowIfCancellationRequested();
    if (!prototype) {
        throw ArgumentNullException("The template " + path + " has no " + kind.Name() + " to instantiate");
    }
    const Di::ObjectPtr copy = container->InstantiatePrefab(prototype, parent);
    co_return kind.FindOn(copy);
}

}  // namespace Kestrel
