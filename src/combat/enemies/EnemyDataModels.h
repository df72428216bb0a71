#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelLink.h"
#include "items/components/CountedItems.h"
#include "items/components/ItemDataModels.h"
#include "platform/engine/localization/LocalizedString.h"
#include "stages/worldobjects/WorldObjectDataModel.h"
#include "units/UnitDataModel.h"
#include "units/fsm/UnitFsmState.h"
#include "units/records/BaseUnitState.h"
#include "world/conditions/IConditionData.h"

namespace Kestrel {
class DataAssetRegistry;
}

namespace Cobbleton::Combat {

// What several enemy kinds may share: the state graph, the looks, whether it is a boss, the name,
// and the stats and modifications per level (index 0 is level 1).
class EnemyBaseDataModel final : public App::BaseDataModel {
public:
    EnemyBaseDataModel();

    App::ModelLink<Units::UnitFsmState> state;
    std::vector<Kestrel::Engine::AssetReference> skinVariants;
    bool isBoss = false;
    Kestrel::Engine::LocalizedString enemyName;
    std::vector<Units::Level> levels;

    // Names every level "Level N" by its 1-based position.
    void UpdateLevels();
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// An enemy kind: its base model, how it seeks and chases, its lucky-hit settings and its drop per
// level index.
class EnemyUnitDataModel final : public Units::UnitDataModel {
public:
    // {"itemData": "<item model id>", "count": n}.
    struct DropItemData {
        App::ModelLink<Items::ItemDataModel> itemData;
        int count = 0;

        void ReadJson(const Kestrel::Json::Reader& reader);
    };
    struct DropData {
        std::string id;
        std::vector<DropItemData> drop;

        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    EnemyUnitDataModel();

    App::ModelLink<EnemyBaseDataModel> baseDataModel;
    float radiusOfInterest = 8;
    float radiusOfAggression = 8;
    bool showHealthOnRespawn = true;
    float chaseTimeAfterHit = 4;
    bool luckyHitOverride = false;
    int luckyHitChance = 0;
    std::vector<DropData> drop;

    std::shared_ptr<Units::UnitFsmState> State() const override;
    std::vector<const Units::Level*> Levels() const override;
    std::vector<Kestrel::Engine::AssetReference> UnitPrefabs() const override;
    // The items of the drop entry at `level`; false past the list (or below 0).
    bool TryGetDropByLevel(int level, std::vector<Items::CountedItem>& items) const;
    void UpdateLevels();
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// One wave of a spawn point: the kinds, levels (1-based) and counts, and the wait before it.
class SpawnIterationData {
public:
    struct SpawnData {
        App::ModelLink<EnemyUnitDataModel> enemyDataModel;
        int level = 1;
        int count = 1;

        // The 0-based level index.
        int Level() const { return level - 1; }
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    std::vector<SpawnData> enemies;
    float delay = 0;

    void ReadJson(const Kestrel::Json::Reader& reader);
};

// A spawn point model ("ESP_..."): its waves and the handlers that gate spawning and aggression.
class EnemySpawnPointModel final : public Stages::WorldObjectDataModel {
public:
    // 0: never completes.
    int cycles = 0;
    std::vector<SpawnIterationData> waves;
    bool awaitPreviousWaveToDie = false;
    bool hasSpawnCondition = false;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> spawnConditions;
    bool isPassiveOnSpawn = false;
    std::vector<std::shared_ptr<Ecs::Conditions::IConditionData>> aggressionConditions;

    // As the editor validates: a level or count below 1 counts as 1.
    void Validate();
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

// The input of the enemy loader; enemies are never saved.
class EnemyUnitState final : public Units::BaseUnitState {};

// The enemy models, spawn point models and the world kill-enemy condition kind.
void RegisterEnemyDataAssets(Kestrel::DataAssetRegistry& registry);

}  // namespace Cobbleton::Combat
