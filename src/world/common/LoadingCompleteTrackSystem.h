#pragma once

#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ecs::Initialization {

// Late: the first time no entity is loading (IsLoadingFlag), puts LoadingCompleteFlag on an entity
// of its own, once for the life of its group.
class LoadingCompleteTrackSystem final : public Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    bool isInitialized_ = false;
    Kestrel::Ecs::Filter* loadingFilter_ = nullptr;
    Kestrel::Ecs::Entity loadingCompleteEntity_;
};

}  // namespace Cobbleton::Ecs::Initialization
