/*
 * Generates a large save once and offers it in three forms: chunks in a storage, files in a
 * temporary directory and parsed JSON documents. MakeStage derives its content from the index
 * alone, so each run measures the same data. Benchmarks reach it through Fixture, which hands all
 * of them the same instance; a change one makes to the storage or the documents is seen by those
 * that run later.
 */
#pragma once
// The 10 MB local save of the storage and save benchmarks: 200 exploration-stage chunks.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/converters/SaveStateConverters.h"
#include "buildings/records/TransformerBuildingState.h"
#include "buildings/records/TransformerItemPriceConditionState.h"
#include "buildings/records/TransformerLevelConditionState.h"
#include "content/records/ChestState.h"
#include "core/storage/DataStorage.h"
#include "core/storage/FileStoragePersistence.h"
#include "items/records/CarryItemState.h"
#include "platform/json/Json.h"
#include "stages/records/ExplorationStageState.h"
#include "stages/records/StageStateChunk.h"
#include "stages/records/TilesBuildingConditionState.h"

namespace BenchSave {

using namespace Cobbleton;
namespace fs = std::filesystem;

// At about 50 KB a stage, 200 of them make the 10 MB.
constexpr int ChunkCount = 200;

// One exploration stage of about 50 KB: tiles with conditions, placed objects of several kinds
// with handlers, pickups.
inline std::shared_ptr<Stages::StageStateChunk> MakeStage(int index) {
    // The index enters only the stage id and the object ids, so stages differ in little else and
    // have nearly the same size. Tile and pickup ids repeat from stage to stage.
    auto state = std::make_shared<Stages::ExplorationStageState>("LOC_" + std::to_string(index));
    state->playtime = 1234.5f;
    for (int t = 0; t < 40; ++t) {
        auto tile = std::make_shared<Stages::TileState>("tile_" + std::to_string(t), t % 2 == 0);
        // Amounts grow with the tile: tile 0 has paid 0 of both, tile 39 has paid 39 wood and 78
        // stone.
        tile->costPaid = {{"wood", t}, {"stone", 2 * t}};
        auto built = std::make_shared<Stages::TilesBuildingConditionState>();
        built->built = {"tile_a", "tile_b"};
        tile->conditionStates.emplace(std::vector<std::shared_ptr<World::ConditionState>>{built});
        state->tiles.push_back(tile);
    }
    for (int o = 0; o < 60; ++o) {
        const std::string id = "obj_" + std::to_string(index) + "_" + std::to_string(o);
        // The remainder deals the 60 objects out evenly, 20 of each kind: 0, 3, 6 are chests, 1,
        // 4, 7 transformers and 2, 5, 8 carried items.
        if (o % 3 == 0) {
            auto chest = std::make_shared<Content::ChestState>("chest_model", id);
            chest->pricePaid = {{"gold", o}, {"iron", 3}};
            state->worldObjectStates.push_back(chest);
        } else if (o % 3 == 1) {
            auto transformer = std::make_shared<Buildings::TransformerBuildingState>("transformer_model", id);
            auto handler = std::make_shared<World::HandlerState>();
            handler->id = "level_" + std::to_string(o);
            auto price = std::make_shared<Buildings::TransformerItemPriceConditionState>();
            price->collectedCount = {{"wood", 4}, {"plank", 1}};
            handler->conditions = {price, std::make_shared<Buildings::TransformerLevelConditionState>()};
            transformer->handlers = {handler};
            transformer->input.emplace(Kestrel::OrderedDictionary<std::string, int>{{"wood", 4}});
            state->worldObjectStates.push_back(transformer);
        } else {
            auto item = std::make_shared<Items::CarryItemState>("box_model", id);
            // Whole numbers spread by the object number: object 5 gets {5000, 250, -1665}.
            item->position = {o * 1000, 250, -o * 333};
            item->rotation = 90000;
            state->worldObjectStates.push_back(item);
        }
    }
    for (int p = 0; p < 60; ++p) {
        auto pickup = std::make_shared<Stages::PickupState>();
        pickup->uniqueId = "p" + std::to_string(p);
        pickup->itemId = "resource_wood";
        pickup->count = p;
        pickup->position = {p, p * 2, p * 3};
        pickup->originId = "tree_" + std::to_string(p);
        state->pickups.push_back(pickup);
    }
    auto chunk = std::make_shared<Stages::StageStateChunk>();
    chunk->state = state;
    return chunk;
}

struct SaveFixture {
    SaveFixture() {
        // Has to come before the first chunk is serialized, since the stages hold their objects
        // and conditions through base-class pointers.
        App::AttachSaveStateConverters();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and it
        // creates a directory with a unique name, which keeps parallel runs apart.
        std::string pattern = (fs::temp_directory_path() / "bench-storage-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        storage = std::make_shared<Kestrel::DataStorage>(
            std::make_shared<Kestrel::FileStoragePersistence>(root / "Storage", "json"),
            std::make_shared<Kestrel::Json::JsonSettings>(Kestrel::Json::StorageSettings));
        std::size_t bytes = 0;
        for (int i = 0; i < ChunkCount; ++i) {
            auto chunk = MakeStage(i);
            storage->CacheChunk(chunk);
            // Uses the same chunk and the same settings as the storage, so document i matches
            // cached stage i. The byte total counts this text, not the space taken on disk.
            const std::string text = Kestrel::Json::Serialize(chunk, Kestrel::Json::StorageSettings);
            bytes += text.size();
            documents.push_back(nlohmann::json::parse(text));
        }
        storage->SaveAll();
        totalBytes = bytes;
    }
    // Deletes the whole temporary directory, including the Storage folder inside it.
    ~SaveFixture() { fs::remove_all(root); }

    fs::path root;
    std::shared_ptr<Kestrel::DataStorage> storage;
    std::vector<nlohmann::json> documents;
    std::size_t totalBytes = 0;
};

inline SaveFixture& Fixture() {
    // Built on the first call, which therefore pays for generating and saving everything and
    // belongs outside a timed loop. Destroyed at normal program exit, which is when the files are
    // removed.
    static SaveFixture fixture;
    return fixture;
}

}  // namespace BenchSave
