#pragma once

#include "world/systems/SimpleCleanupSystem.h"

namespace Cobbleton::Units {

struct CollisionUpdateFrame;

// Global post-stage cleanup: a detector whose detection ran this frame (CollisionDataReady) starts
// the next frame with empty enter and exit lists; any other keeps them but loses its dead entries.
// Dead entries leave the active list in both cases.
class CollisionCleanupSystem final : public Ecs::Systems::SimpleCleanupSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter_ = nullptr;
};

}  // namespace Cobbleton::Units
