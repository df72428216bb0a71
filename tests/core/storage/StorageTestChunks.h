/*
 * Sample chunks for the storage tests, built so that what WriteJson puts out under a name is read
 * back by ReadJson under the same name. GameChunk has a fixed contract key, StageChunk derives its
 * key from a member, and TolerantChunk differs from its base only in how it answers a read error.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/DataChunk.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel::Testing {

struct ItemProgress {
    std::string id;
    int count = 0;
    void WriteJson(Json::Writer& writer) const {
        writer("id", id);
        writer("count", count);
    }
    void ReadJson(const Json::Reader& reader) {
        reader("id", id);
        reader("count", count);
    }
};

// A chunk with a member of every shape the game's chunks use.
class GameChunk : public DataChunk {
public:
    std::string ContractKey() const override { return "game"; }
    // The member starts as "constructed", so a test can tell a chunk that went through this call
    // from one that was merely constructed.
    void InitializeDefaults() override { name = "fresh"; }
    void WriteJson(Json::Writer& writer) const override {
        writer("level", level);
        writer("name", name);
        writer("note", note);
        writer("items", items);
        writer("counts", counts);
    }
    void ReadJson(const Json::Reader& reader) override {
        reader("level", level);
        reader("name", name);
        reader("note", note);
        reader("items", items);
        reader("counts", counts);
    }

    int level = 1;
    std::string name = "constructed";
    std::optional<std::string> note;
    std::vector<ItemProgress> items;
    std::map<std::string, int> counts;
};

// A chunk whose key comes from its data, as stage chunks do.
class StageChunk : public DataChunk {
public:
    StageChunk() = default;
    explicit StageChunk(std::string id, int visitCount = 0) : stageId(std::move(id)), visits(visitCount) {}
    // Follows the current stageId: "A" gives "stages/A", a default-constructed chunk gives
    // "stages/", and ReadJson can therefore change the key.
    std::string ContractKey() const override { return "stages/" + stageId; }
    void WriteJson(Json::Writer& writer) const override {
        writer("stageId", stageId);
        writer("visits", visits);
    }
    void ReadJson(const Json::Reader& reader) override {
        reader("stageId", stageId);
        reader("visits", visits);
    }

    std::string stageId;
    int visits = 0;
};

// A chunk that declares every read error handled.
class TolerantChunk : public GameChunk {
public:
    // The key stays "game", inherited from GameChunk.
    bool HandleSerializationError(const Json::JsonException&) override { return true; }
};

}  // namespace Kestrel::Testing
