#pragma once

#include <memory>
#include <vector>

#include "combat/modifications/IModificationData.h"
#include "platform/di/Inject.h"

namespace Kestrel::Engine {
class Transform;
}

namespace Cobbleton::Combat {

// Turns editor data into runtime modifications with the stage's asset loader.
class ModificationsFactory {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>>;
    explicit ModificationsFactory(std::shared_ptr<Kestrel::IAssetLoader> assetLoader);

    Kestrel::Task<std::shared_ptr<IModification>> CreateAsync(const IModificationData& data,
                                                              Kestrel::CancellationToken cancellation) const;
    // Starts every element's creation at once; the array keeps the list's order. Fails as a whole
    // with the first failure.
    Kestrel::Task<ModificationArray> LoadAsync(std::vector<std::shared_ptr<IModificationData>> data,
                                               Kestrel::CancellationToken cancellation) const;

private:
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader_;
};

// Editor gizmos of modification data; drawing is an editor matter, so it draws nothing here.
class ModificationDebugger {
public:
    static ModificationDebugger& Active();
    void Draw(const Kestrel::Engine::Transform* transform, float radius, const IModificationData& data) const;
};

}  // namespace Cobbleton::Combat
