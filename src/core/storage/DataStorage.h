/*
 * Declares the chunk storage that sits between game data objects and an IDataPersistence. Chunks
 * are shared with callers, so a change made to a loaded chunk is picked up by the next SaveAll
 * without caching it again.
 */
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/storage/IDataPersistence.h"
#include "core/storage/IDataStorage.h"
#include "platform/json/JsonSettings.h"

namespace Kestrel {

// Nothing here locks, and the cache and write buffer are shared by the methods, so calls must not
// overlap across threads.
class DataStorage final : public IDataStorage {
public:
    // The folder marker of a snapshot.
    static constexpr const char* isDirectoryFlag = "isDirectory";

    DataStorage(std::shared_ptr<IDataPersistence> persistence,
                std::shared_ptr<const Json::JsonSettings> serializerSettings);

    bool HasChunk(const std::string& key) override;
    void CacheChunk(std::shared_ptr<DataChunk> chunk) override;
    void SaveChunk(std::shared_ptr<DataChunk> chunk) override;
    void SaveAll() override;
    std::string TakeSnapshotJson(bool withCacheSave, bool useFormatting) override;
    std::shared_ptr<Snapshot> TakeSnapshot(bool withCacheSave) override;
    void ApplySnapshotJson(std::string_view snapshot) override;
    void ApplySnapshot(const Snapshot& snapshot) override;
    void ClearStorage() override;

protected:
    std::shared_ptr<DataChunk> LoadChunkCore(const std::string& key, ChunkFactory create) override;
    std::shared_ptr<DataChunk> SafeLoadChunkCore(const std::string& key, ChunkFactory create,
                                                 bool& isNew) override;

private:
    // Null when the key is not cached.
    std::shared_ptr<DataChunk>* Cached(const std::string& key);
    void Cache(const std::string& key, std::shared_ptr<DataChunk> chunk);
    void ClearCache();
    // The chunk's text, into writeBuffer_.
    void Serialize(const std::string& key, const DataChunk& chunk);
    // Writes under the chunk's own ContractKey, unlike SaveAll, which uses the cache key.
    void WriteChunk(const DataChunk& chunk);

    // The cache in the order chunks joined it, with an index by key.
    std::vector<std::pair<std::string, std::shared_ptr<DataChunk>>> chunks_;
    // Positions in chunks_; they stay valid because single chunks are not removed.
    std::unordered_map<std::string, std::size_t> index_;
    std::shared_ptr<IDataPersistence> persistence_;
    std::shared_ptr<const Json::JsonSettings> serializerSettings_;
    // Holds one chunk's text at a time, until the next Serialize.
    std::string writeBuffer_;
};

}  // namespace Kestrel
