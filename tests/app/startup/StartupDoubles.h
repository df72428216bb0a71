/*
 * Stands in for the storage with two maps that share their chunk pointers and two counters. Loads
 * look in cached alone, while HasChunk also accepts a key found in written. A chunk enters cached
 * by caching, saving or a first safe load, and written by SaveChunk alone, so a test can tell what
 * was really saved.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/storage/DataChunk.h"
#include "core/storage/IDataStorage.h"
#include "core/storage/StorageExceptions.h"

namespace Cobbleton::Testing {

// The local save in memory: chunks by key, each SaveChunk counted and kept as "written".
class MemoryStorage final : public Kestrel::IDataStorage {
public:
    bool HasChunk(const std::string& key) override { return cached.contains(key) || written.contains(key); }
    void CacheChunk(std::shared_ptr<Kestrel::DataChunk> chunk) override { cached[chunk->ContractKey()] = chunk; }
    void SaveChunk(std::shared_ptr<Kestrel::DataChunk> chunk) override {
        ++saves;
        cached[chunk->ContractKey()] = chunk;
        // Both maps hold the same pointer, not a copy, so a change made to the chunk after the
        // save shows in written too.
        written[chunk->ContractKey()] = chunk;
    }
    void SaveAll() override {}
    std::string TakeSnapshotJson(bool, bool) override { return "{}"; }
    std::shared_ptr<Kestrel::Snapshot> TakeSnapshot(bool) override { return nullptr; }
    void ApplySnapshotJson(std::string_view) override {}
    void ApplySnapshot(const Kestrel::Snapshot&) override {}
    void ClearStorage() override {
        ++clears;
        cached.clear();
        written.clear();
    }

    std::map<std::string, std::shared_ptr<Kestrel::DataChunk>> cached;
    std::map<std::string, std::shared_ptr<Kestrel::DataChunk>> written;
    int saves = 0;
    int clears = 0;

protected:
    std::shared_ptr<Kestrel::DataChunk> LoadChunkCore(const std::string& key, ChunkFactory) override {
        if (auto found = cached.find(key); found != cached.end()) {
            return found->second;
        }
        // The plain load has no fallback: it ignores the factory and throws for an absent key.
        throw Kestrel::FileNotFoundException("no chunk " + key);
    }
    std::shared_ptr<Kestrel::DataChunk> SafeLoadChunkCore(const std::string& key, ChunkFactory create,
                                                          bool& isNew) override {
        if (auto found = cached.find(key); found != cached.end()) {
            isNew = false;
            return found->second;
        }
        // A miss builds the chunk, fills in its defaults and caches it, so a second call with the
        // same key gets the same object with isNew false.
        auto chunk = create();
        chunk->InitializeDefaults();
        cached[key] = chunk;
        isNew = true;
        return chunk;
    }
};

}  // namespace Cobbleton::Testing
