#pragma once

#include <memory>

#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "quests/hints/service/HintArrow.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Quest {

// Keeps the permanent arrow over the closest target of the current quest: re-aimed every frame the
// player moves, when the quest changes, and when the target it stands over is gone.
class HintSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    // Without an arrow pool (a stage without hints) it does nothing.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<HintArrow::Pool>>;
    explicit HintSystem(std::shared_ptr<HintArrow::Pool> arrows);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void ChooseTarget(Kestrel::Ecs::Entity holder, Kestrel::Ecs::Entity player);
    bool IsKept(Kestrel::Ecs::Entity target) const;
    bool IsActiveTarget(Kestrel::Ecs::Entity target) const;

    std::shared_ptr<HintArrow::Pool> arrows;
    Kestrel::Ecs::World* world = nullptr;
    Kestrel::Ecs::Filter* targets = nullptr;
    Kestrel::Ecs::Filter* changed = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
    Kestrel::Ecs::Filter* comics = nullptr;
    Kestrel::Ecs::Filter* holders = nullptr;
    Kestrel::Ecs::Filter* respawned = nullptr;
};

}  // namespace Cobbleton::Quest
