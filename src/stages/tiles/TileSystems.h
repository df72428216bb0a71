#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/lifecycle/CancellationTokenIds.h"
#include "core/logging/IClientLogger.h"
#include "platform/async/CancellationToken.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/Stash.h"
#include "stages/CurrentStageProvider.h"
#include "stages/IStageStateRepository.h"
#include "world/systems/BaseUpdateSystem.h"

namespace Cobbleton::Ecs::Conditions {
class ConditionsFactory;
class IConditionSpecification;
}  // namespace Cobbleton::Ecs::Conditions

namespace Cobbleton::Stages {

class TileViewFinder;
class TileModel;
struct TileState;

// The tile's record in the current stage's state; a tile the state does not list yet (added by
// later content) gets a closed one. Null without a stage state.
std::shared_ptr<TileState> FindTileState(IStageStateRepository& repository, const CurrentStageProvider& current,
                                         const std::string& tileId);

// Update, right after the repair system: a tile built in the last frame reports it now
// (RepairCompleteFrame, for the whole frame); then every loading tile gets its conditions from its
// record, or none when performed or without conditions.
class TileLoadingSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<CurrentStageProvider>, std::shared_ptr<IStageStateRepository>,
                            std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                            Kestrel::Di::Id<Kestrel::CancellationTokenIds::Session, Kestrel::CancellationToken>>;
    TileLoadingSystem(std::shared_ptr<CurrentStageProvider> currentStage,
                      std::shared_ptr<IStageStateRepository> repository,
                      std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                      Kestrel::CancellationToken sessionToken);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void CreateConditions(Kestrel::Ecs::Entity tileEntity, const TileState* record,
                          const std::vector<std::shared_ptr<Ecs::Conditions::IConditionSpecification>>& blueprints);

    std::shared_ptr<CurrentStageProvider> currentStage;
    std::shared_ptr<IStageStateRepository> repository;
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory;
    Kestrel::CancellationToken sessionToken;
    Kestrel::Ecs::Filter* reports = nullptr;
    Kestrel::Ecs::Filter* starting = nullptr;
    Kestrel::Ecs::Filter* loading = nullptr;
};

// Update, right after the loading: a world object gets the tile it stands under in the hierarchy.
class TileParentSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* filter = nullptr;
};

// Update, after the units' current tile: an object asking for its tile gets the one under it.
class UpdateTileParentSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    static constexpr float MaxDistance = 5;
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<TileViewFinder>>;
    explicit UpdateTileParentSystem(std::shared_ptr<TileViewFinder> finder);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<TileViewFinder> finder;
    Kestrel::Ecs::Filter* filter = nullptr;
};

// Update, after the handlers perform: tiles whose conditions were met lose them (which opens them,
// or shows their zones when a price remains).
class TilePerformSystem final : public Ecs::Systems::BaseUpdateSystem<> {
public:
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::IClientLogger>>;
    explicit TilePerformSystem(std::shared_ptr<Kestrel::IClientLogger> clientLogger);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<Kestrel::IClientLogger> clientLogger;
    Kestrel::Ecs::Filter* filter = nullptr;
    std::vector<std::shared_ptr<TileModel>> toOpen;
};

// Late: a dirty tile's record (paid amounts, condition progress, performed and open flags).
class TileSerializationSystem final : public Ecs::Systems::BaseUpdateSystem<>,
                                      public virtual Kestrel::Ecs::ILateSystem {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<CurrentStageProvider>, std::shared_ptr<IStageStateRepository>>;
    TileSerializationSystem(std::shared_ptr<CurrentStageProvider> currentStage,
                            std::shared_ptr<IStageStateRepository> repository);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    std::shared_ptr<CurrentStageProvider> currentStage;
    std::shared_ptr<IStageStateRepository> repository;
    Kestrel::Ecs::Filter* filter = nullptr;
};

}  // namespace Cobbleton::Stages
