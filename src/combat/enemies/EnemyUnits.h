#pragma once

#include <memory>

#include "combat/enemies/EnemyComponents.h"
#include "combat/enemies/EnemyDataModels.h"
#include "platform/di/Inject.h"
#include "stages/spawn/CountedItemLoader.h"
#include "units/UnitFactory.h"
#include "units/UnitStateLoader.h"

namespace Cobbleton::Combat {

// A wave entry's kind and level as the loader's input.
class EnemyUnitDataConverter {
public:
    EnemyUnitState Convert(const EnemyUnitDataModel& model, int level) const;
};

// Builds an enemy kind's EnemyUnitTemplate (once per model) with each level's stats,
// modifications and drop, and returns the creation data of one level.
class EnemyUnitStateLoader final : public Units::UnitStateLoader<EnemyUnitCreationData, EnemyUnitState> {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IAssetLoader>,
                                             std::shared_ptr<Ecs::Database::IRuntimeDatabase>,
                                             std::shared_ptr<App::IModelsRepository>,
                                             Kestrel::Di::Optional<Stages::CountedItemLoader>>;
    EnemyUnitStateLoader(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                         std::shared_ptr<Ecs::Database::IRuntimeDatabase> database,
                         std::shared_ptr<App::IModelsRepository> models,
                         std::shared_ptr<Stages::CountedItemLoader> itemLoader);

protected:
    Kestrel::Task<std::shared_ptr<EnemyUnitCreationData>> LoadInternalAsync(
        Kestrel::Ecs::World& world, const EnemyUnitState& state, Kestrel::Ecs::Entity templateEntity,
        Kestrel::CancellationToken token) override;

private:
    std::shared_ptr<Kestrel::IAssetLoader> assetLoader_;
    std::shared_ptr<Stages::CountedItemLoader> itemLoader_;
};

// Creates one enemy of a kind and level: a unit of the level's stats with the enemy's parts.
class EnemyFactory {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Units::UnitFactory>>;
    explicit EnemyFactory(std::shared_ptr<Units::UnitFactory> unitFactory);
    virtual ~EnemyFactory() = default;

    // The data is shared by the entry's enemies: its stats are rewritten for its level first. A
    // level past the kind's levels fails (InvalidOperationException) before anything is made.
    virtual Kestrel::Ecs::Entity Create(Kestrel::Ecs::World& world, EnemyUnitCreationData& data,
                                        Kestrel::Engine::Vector3 position, Kestrel::Engine::Quaternion rotation,
                                        Kestrel::Ecs::Entity team);

private:
    std::shared_ptr<Units::UnitFactory> unitFactory_;
};

}  // namespace Cobbleton::Combat
