/*
 * Reads the enemy and spawn point models from JSON and answers queries on them. A unit model
 * refers to a base model for its state, levels and skins, and its getters give empty results when
 * that reference yields nothing. Drops belong to the unit model itself and are looked up by a
 * level counted from 0, while the levels in wave entries start at 1.
 */
#include "combat/enemies/EnemyDataModels.h"

#include <fmt/format.h>

#include "combat/Registration.h"
#include "combat/enemies/KillEnemyCondition.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/json/Reader.h"
#include "world/conditions/ConditionDataTypes.h"

namespace Cobbleton::Combat {

namespace {

// Ids follow the position and replace whatever was there: index 0 becomes "Level 1", index 2
// "Level 3". After entries are inserted, removed or reordered, the ids are right again only when
// this has run.
template <class TEntry>
void NameLevels(std::vector<TEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].id = fmt::format("Level {}", i + 1);
    }
}

// The JSON holds plain key strings, so they are read into a temporary list and then wrapped as
// asset references. Clearing first makes a second read replace the skins instead of appending to
// them.
void ReadSkins(const Kestrel::Json::Reader& reader, std::vector<Kestrel::Engine::AssetReference>& skins) {
    std::vector<std::string> keys;
    reader("skinVariants", keys);
    skins.clear();
    for (std::string& key : keys) {
        skins.push_back(Kestrel::Engine::AssetReference{std::move(key)});
    }
}

// {"table": .., "entry": ..}, or absent / null for no name.
void ReadName(const Kestrel::Json::Reader& reader, Kestrel::Engine::LocalizedString& name) {
    // Reset before the early return, so that reading data without a name also clears a name left
    // by an earlier read.
    name = {};
    const auto* node = reader.Find("enemyName");
    if (node == nullptr || node->is_null()) {
        return;
    }
    const Kestrel::Json::Reader member = reader.Member("enemyName", *node);
    std::string table;
    std::string entry;
    member("table", table);
    member("entry", entry);
    name.SetTable(Kestrel::Engine::TableReference(table));
    name.SetEntry(Kestrel::Engine::TableEntryReference(entry));
}

}  // namespace

// A new model starts with one level, so index 0 exists before any data is read.
EnemyBaseDataModel::EnemyBaseDataModel() : levels(1) { levels[0].id = "Level 1"; }

void EnemyBaseDataModel::UpdateLevels() { NameLevels(levels); }

void EnemyBaseDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    BaseDataModel::ReadJson(reader);
    reader("state", state);
    ReadSkins(reader, skinVariants);
    reader("isBoss", isBoss);
    ReadName(reader, enemyName);
    reader("levels", levels);
}

void EnemyUnitDataModel::DropItemData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("itemData", itemData);
    reader("count", count);
}

void EnemyUnitDataModel::DropData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("drop", drop);
}

// One empty drop entry from the start makes level 0 a valid lookup that succeeds with no items.
EnemyUnitDataModel::EnemyUnitDataModel() : drop(1) { drop[0].id = "Level 1"; }

std::shared_ptr<Units::UnitFsmState> EnemyUnitDataModel::State() const {
    const auto base = baseDataModel.Get();
    return base ? base->state.Get() : nullptr;
}

// The pointers lead into the base model's own vector and own nothing. They are valid only while
// that model lives and its levels are not resized or replaced, so callers should not store them.
std::vector<const Units::Level*> EnemyUnitDataModel::Levels() const {
    std::vector<const Units::Level*> result;
    if (const auto base = baseDataModel.Get()) {
        for (const Units::Level& level : base->levels) {
            result.push_back(&level);
        }
    }
    return result;
}

std::vector<Kestrel::Engine::AssetReference> EnemyUnitDataModel::UnitPrefabs() const {
    const auto base = baseDataModel.Get();
    return base ? base->skinVariants : std::vector<Kestrel::Engine::AssetReference>{};
}

// The level is counted from 0: with two drop entries, level 1 gives the items of the second and
// level 2 gives false. The output list is cleared first, so it is empty on failure; true with an
// empty list means that the level exists but drops nothing.
bool EnemyUnitDataModel::TryGetDropByLevel(int level, std::vector<Items::CountedItem>& items) const {
    items.clear();
    if (level < 0 || static_cast<std::size_t>(level) >= drop.size()) {
        return false;
    }
    for (const DropItemData& item : drop[static_cast<std::size_t>(level)].drop) {
        items.push_back(Items::CountedItem{item.itemData.Get(), item.count});
    }
    return true;
}

void EnemyUnitDataModel::UpdateLevels() { NameLevels(drop); }

void EnemyUnitDataModel::ReadJson(const Kestrel::Json::Reader& reader) {
    UnitDataModel::ReadJson(reader);
    reader("baseDataModel", baseDataModel);
    reader("radiusOfInterest", radiusOfInterest);
    reader("radiusOfAggression", radiusOfAggression);
    reader("showHealthOnRespawn", showHealthOnRespawn);
    reader("chaseTimeAfterHit", chaseTimeAfterHit);
    reader("luckyHitOverride", luckyHitOverride);
    reader("luckyHitChance", luckyHitChance);
    reader("drop", drop);
}

void SpawnIterationData::SpawnData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("enemyDataModel", enemyDataModel);
    reader("level", level);
    reader("count", count);
}

void SpawnIterationData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("enemies", enemies);
    reader("delay", delay);
}

// Raises levels and counts below 1 to 1 and leaves the others alone: a level of 0 or -3 becomes 1,
// a level of 4 stays. An entry with a count of 0 therefore still stands for one enemy, and to
// spawn none it has to be left out of the wave.
void EnemySpawnPointModel::Validate() {
    for (SpawnIterationData& wave : waves) {
        for (SpawnIterationData::SpawnData& entry : wave.enemies) {
            entry.level = entry.level < 1 ? 1 : entry.level;
            entry.count = entry.count < 1 ? 1 : entry.count;
        }
    }
}

void EnemySpawnPointModel::ReadJson(const Kestrel::Json::Reader& reader) {
    WorldObjectDataModel::ReadJson(reader);
    reader("cycles", cycles);
    reader("waves", waves);
    reader("awaitPreviousWaveToDie", awaitPreviousWaveToDie);
    reader("hasSpawnCondition", hasSpawnCondition);
    reader("spawnConditions", spawnConditions);
    reader("isPassiveOnSpawn", isPassiveOnSpawn);
    reader("aggressionConditions", aggressionConditions);
    // Has to come after the waves are read, since it corrects the entries in place; any earlier it
    // would miss the values just loaded.
    Validate();
}

// Makes the three model types known to the registry, so it has to run before enemy assets are
// loaded through it.
void RegisterEnemyDataAssets(Kestrel::DataAssetRegistry& registry) {
    // The levels name their weapons by the modification kinds.
    RegisterComponents();
    registry.Register<EnemyBaseDataModel>();
    registry.Register<EnemyUnitDataModel>();
    registry.Register<EnemySpawnPointModel>();
    RegisterKillEnemyConditionKind();
}

}  // namespace Cobbleton::Combat
