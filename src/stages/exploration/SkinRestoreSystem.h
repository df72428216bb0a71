#pragma once

#include <memory>

#include "core/assets/IAssetLoader.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "world/systems/BaseUpdateSystem.h"

namespace Cobbleton::Stages {

// Update: once the player's preview exists, puts the saved skin back on every skin wearer. The
// stage counts as loading until the skin has loaded (or failed: logged with its key).
class SkinRestoreSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    SkinRestoreSystem(std::shared_ptr<Kestrel::IAssetLoader> assetLoader, Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    bool PreviewExists();

    std::shared_ptr<Kestrel::IAssetLoader> assetLoader;
    Kestrel::CancellationToken sessionToken;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* previews = nullptr;
};

}  // namespace Cobbleton::Stages
