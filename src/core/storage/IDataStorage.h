#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/storage/DataChunk.h"
#include "core/storage/SimpleTypeName.h"
#include "platform/base/Exceptions.h"

namespace Kestrel {

class Snapshot;

// The local save: chunks loaded once into a cache, changed in place by their owners, written only
// on an explicit save.
class IDataStorage {
public:
    using ChunkFactory = std::shared_ptr<DataChunk> (*)();

    virtual ~IDataStorage() = default;

    // True when the key is cached, otherwise whether its file exists.
    virtual bool HasChunk(const std::string& key) = 0;

    // The cached chunk of the key, or a new T filled from the key's file and cached under the key.
    // A missing file fails with FileNotFoundException, unreadable text with Json::JsonException;
    // nothing is cached then. A cached chunk that is not a T is an InvalidCastException.
    template <class T>
    std::shared_ptr<T> LoadChunk(const std::string& key) {
        return Cast<T>(LoadChunkCore(key, &Make<T>), key);
    }

    // As LoadChunk when HasChunk is true; otherwise a new T with its defaults, cached (not written).
    template <class T>
    std::shared_ptr<T> SafeLoadChunk(const std::string& key) {
        bool isNew = false;
        return SafeLoadChunk<T>(key, isNew);
    }

    template <class T>
    std::shared_ptr<T> SafeLoadChunk(const std::string& key, bool& isNew) {
        return Cast<T>(SafeLoadChunkCore(key, &Make<T>, isNew), key);
    }

    // Caches the chunk under its ContractKey, replacing any chunk cached there; writes nothing.
    virtual void CacheChunk(std::shared_ptr<DataChunk> chunk) = 0;
    // Caches the chunk, then writes it to its file.
    virtual void SaveChunk(std::shared_ptr<DataChunk> chunk) = 0;
    // Writes every cached chunk to its file, in cache order, under the key it is cached under; a
    // chunk that cannot be written is logged with its key and skipped. Each file is replaced
    // atomically; the folders are synced once for the pass.
    virtual void SaveAll() = 0;

    virtual std::string TakeSnapshotJson(bool withCacheSave, bool useFormatting) = 0;
    virtual std::shared_ptr<Snapshot> TakeSnapshot(bool withCacheSave) = 0;
    virtual void ApplySnapshotJson(std::string_view snapshot) = 0;
    virtual void ApplySnapshot(const Snapshot& snapshot) = 0;

    // Deletes every chunk file and empties the cache.
    virtual void ClearStorage() = 0;

protected:
    virtual std::shared_ptr<DataChunk> LoadChunkCore(const std::string& key, ChunkFactory create) = 0;
    virtual std::shared_ptr<DataChunk> SafeLoadChunkCore(const std::string& key, ChunkFactory create,
                                                         bool& isNew) = 0;

private:
    template <class T>
    static std::shared_ptr<DataChunk> Make() {
        return std::make_shared<T>();
    }

    template <class T>
    static std::shared_ptr<T> Cast(std::shared_ptr<DataChunk> chunk, const std::string& key) {
        auto typed = std::dynamic_pointer_cast<T>(std::move(chunk));
        if (!typed) {
            throw InvalidCastException("The chunk cached under \"" + key + "\" is not a " +
                                       std::string(SimpleTypeName<T>()));
        }
        return typed;
    }
};

}  // namespace Kestrel
