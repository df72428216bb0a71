#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "stages/entries/StagePoint.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Utils {
class PathCalculateUtility;
}

namespace Cobbleton::Units {

class IPlayerStateRepository;

// Copies a dirty player's level, equipment, tools and skin into the cached "player-state" record.
// It never writes back less than was restored: an item still queued to be worn saves worn, a skin
// still being restored keeps its id, and a dead unit is skipped (a respawn reads the record).
class PlayerSerializationSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<IPlayerStateRepository>>;
    explicit PlayerSerializationSystem(std::shared_ptr<IPlayerStateRepository> repository);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<IPlayerStateRepository> repository_;
    Kestrel::Ecs::Filter* dirty_ = nullptr;
};

// While the player walks, finds every timeToUpdateSpawnPoint seconds the stage's arrival point
// nearest by path and stores it as the current entry (written at once). Only the unit's latest
// check stores, and only while the current entry still names the stage the check ran in.
class PlayerStagePositionSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<
        std::shared_ptr<IPlayerStateRepository>, std::shared_ptr<Utils::PathCalculateUtility>,
        Kestrel::Di::Named<"TimeToUpdateSpawnPoint", float>,
        Kestrel::Di::Id<Kestrel::CancellationTokenIds::Stage, Kestrel::CancellationToken>>;
    PlayerStagePositionSystem(std::shared_ptr<IPlayerStateRepository> repository,
                              std::shared_ptr<Utils::PathCalculateUtility> paths, float timeToUpdateSpawnPoint,
                              Kestrel::CancellationToken stageToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // What a running check needs after its wait: kept apart from the system, which may be gone by
    // then.
    // The arrival points a check compares, and the targets it walks to (kept for the next check
    // once it ends).
    struct CheckBuffers {
        std::vector<std::pair<const Kestrel::Engine::Transform*, Stages::EntryPoint>> points;
        std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Transform>> targets;
    };
    struct Checks {
        std::shared_ptr<IPlayerStateRepository> repository;
        std::unordered_map<std::uint64_t, std::uint64_t> latest;
        std::uint64_t next = 0;
        std::vector<std::unique_ptr<CheckBuffers>> spare;
    };

private:
    void StartCheck(Kestrel::Ecs::Entity unit);

    std::shared_ptr<Checks> checks_;
    std::shared_ptr<Utils::PathCalculateUtility> paths_;
    float timeToUpdateSpawnPoint_ = 0;
    Kestrel::CancellationToken stageToken_;
    Kestrel::Ecs::Filter* units_ = nullptr;
    Kestrel::Ecs::Filter* points_ = nullptr;
};

}  // namespace Cobbleton::Units
