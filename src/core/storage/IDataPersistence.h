#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrel {

// Chunk name (or key) to chunk text, in listing order.
using ChunkTexts = std::vector<std::pair<std::string, std::string>>;

// Where chunk texts live. Every key is checked (ValidateChunkKey) before it becomes a path.
class IDataPersistence {
public:
    virtual ~IDataPersistence() = default;
    virtual bool ChunkExists(const std::string& key) = 0;
    virtual void CreateChunk(const std::string& key, std::string_view text) = 0;
    virtual void SaveChunk(const std::string& key, std::string_view text) = 0;
    virtual std::string LoadChunk(const std::string& key) = 0;
    // The pair (empty name, chunks of the storage folder), then one pair per immediate subfolder.
    virtual std::vector<std::pair<std::string, ChunkTexts>> GetChunks() = 0;
    virtual void SetChunks(const ChunkTexts& chunks) = 0;
    virtual void ClearChunks() = 0;
    // Replaces everything stored by exactly these chunks, all at once: on failure the chunks
    // stored before stay whole.
    virtual void ReplaceChunks(const ChunkTexts& chunks) = 0;
};

}  // namespace Kestrel
