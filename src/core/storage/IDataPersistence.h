#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestrel {

// Chunk name (or key) to chunk text, in listing order.
using ChunkTexts = std::vector<std::pair<std::string, std::string>>;

// Writes of one pass: each write is atomic on its own; Commit makes the pass durable at once
// (one sync per folder rather than one per chunk). A write may be finished only by a later Save or
// by Commit, so that the files of a pass are synced together: Save throws when the chunk's own
// write fails at once; a write that fails while being finished is handed to Commit's `failed`
// (key, error), or, without one, Commit throws the first such failure once the others are done.
// Save is done with the text when it returns.
class IChunkBatch {
public:
    using FailureHandler = std::function<void(const std::string& key, const std::exception& error)>;

    virtual ~IChunkBatch() = default;
    virtual void Save(const std::string& key, std::string_view text) = 0;
    virtual void Commit(const FailureHandler& failed = {}) = 0;
};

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
    // A pass of SaveChunk writes; the default batch simply calls SaveChunk.
    virtual std::unique_ptr<IChunkBatch> BeginSave();
};

inline std::unique_ptr<IChunkBatch> IDataPersistence::BeginSave() {
    class Direct final : public IChunkBatch {
    public:
        explicit Direct(IDataPersistence& persistence) : persistence_(persistence) {}
        void Save(const std::string& key, std::string_view text) override { persistence_.SaveChunk(key, text); }
        void Commit(const FailureHandler&) override {}

    private:
        IDataPersistence& persistence_;
    };
    return std::make_unique<Direct>(*this);
}

}  // namespace Kestrel
