#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/BaseSettings.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "world/systems/SimpleInitializer.h"

namespace Kestrel {
class IAssetLoader;
}
namespace Cobbleton::App {
class IModelsRepository;
}

namespace Cobbleton::Fx {

class IVFXPrewarmer;

// The effect templates to pool ahead of use, by content key.
// In the pack (models): {"type": "VfxPrewarmSettings", "effects": ["Fx/Spawn"], "particleSystems": ["Fx/Hit"]}.
class VfxPrewarmSettings final : public App::BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> effects;
    std::vector<std::string> particleSystems;
};

// Initializer: on the first stage of a run, loads every listed template one at a time and pools
// it, holding the stage's loading until the last one is pooled. Later stages find it done. Without
// the effects' prewarmer (a stage built without effects) it does nothing.
class VfxPrewarmSystem final : public Ecs::Systems::SimpleInitializer {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>, Kestrel::Di::Optional<IVFXPrewarmer>,
                            std::shared_ptr<App::IModelsRepository>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;

    VfxPrewarmSystem(std::shared_ptr<Kestrel::IAssetLoader> assetLoader, std::shared_ptr<IVFXPrewarmer> prewarmer,
                     std::shared_ptr<App::IModelsRepository> modelsRepository, Kestrel::CancellationToken sessionToken);

    void OnAwake() override;

private:
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    std::shared_ptr<IVFXPrewarmer> prewarmer;
    std::shared_ptr<App::IModelsRepository> modelsRepository;
    Kestrel::CancellationToken sessionToken;
};

}  // namespace Cobbleton::Fx
