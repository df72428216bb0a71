/*
 * Keeps loaded data chunks in memory by key and moves them as JSON text to and from the
 * persistence layer. A load looks in the cache first, then reads, parses and populates a chunk and
 * caches it; saving serializes chunks into one shared buffer and hands that to the persistence.
 * Snapshots are built from the stored texts, not from the cached objects, so cached changes appear
 * in them only after a save. Applying a snapshot or clearing the storage also drops the cache.
 */
#include "core/storage/DataStorage.h"

#include <cmath>

#include "core/storage/ChunkKey.h"
#include "core/storage/Snapshot.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"

namespace Kestrel {

namespace {

// Returned rather than thrown, so that callers keep their own throw; the reason gains the chunk's
// key while the JSON path stays as it was.
Json::JsonException ChunkError(const std::string& key, const Json::JsonException& error) {
    return Json::JsonException("Chunk \"" + key + "\": " + error.Reason(), error.Path());
}

Json::OrderedJson ParseChunkObject(const std::string& key, const std::string& text) {
    try {
        return Snapshot::Entry::Create(key, text).value;
    } catch (const Json::JsonException& error) {
        throw ChunkError(key, error);
    }
}

}  // namespace

DataStorage::DataStorage(std::shared_ptr<IDataPersistence> persistence,
                         std::shared_ptr<const Json::JsonSettings> serializerSettings)
    : persistence_(std::move(persistence)), serializerSettings_(std::move(serializerSettings)) {
    // The members are tested, not the parameters, which are already moved from and empty here.
    if (!persistence_ || !serializerSettings_) {
        throw ArgumentNullException("DataStorage needs a persistence and serializer settings");
    }
}

// The result points into chunks_, so it must not be kept across a Cache call that appends or a
// ClearCache.
std::shared_ptr<DataChunk>* DataStorage::Cached(const std::string& key) {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &chunks_[found->second].second;
}

void DataStorage::Cache(const std::string& key, std::shared_ptr<DataChunk> chunk) {
    // A known key has its chunk replaced in place: its position in chunks_, and so the save order,
    // stays the same and index_ needs no change.
    if (auto* cached = Cached(key)) {
        *cached = std::move(chunk);
        return;
    }
    // Taken before the append, the size is the position the new pair will get: with two chunks
    // cached, the third is indexed as 2.
    index_.emplace(key, chunks_.size());
    chunks_.emplace_back(key, std::move(chunk));
}

void DataStorage::ClearCache() {
    // Both containers go together, since a leftover index entry would point past the end of
    // chunks_.
    chunks_.clear();
    index_.clear();
}

bool DataStorage::HasChunk(const std::string& key) {
    ValidateChunkKey(key);
    // A chunk that is cached but not yet written counts as present.
    return Cached(key) != nullptr || persistence_->ChunkExists(key);
}

std::shared_ptr<DataChunk> DataStorage::LoadChunkCore(const std::string& key, ChunkFactory create) {
    ValidateChunkKey(key);
    // A hit returns the shared object itself, unsaved changes included, and `create` is not
    // called.
    if (auto* cached = Cached(key)) {
        return *cached;
    }
    const std::string text = persistence_->LoadChunk(key);
    std::shared_ptr<DataChunk> chunk = create();
    try {
        const Json::OrderedJson document = Json::Parse(text);
        // Errors met while populating are offered to the chunk. Malformed text fails earlier, in
        // Json::Parse, and does not reach this handler.
        const Json::Reader::ErrorHandler offerToChunk = [&chunk](const Json::JsonException& error) {
            return chunk->HandleSerializationError(error);
        };
        Json::Reader(document, *serializerSettings_).WithErrorHandler(offerToChunk).Populate(*chunk);
    } catch (const Json::JsonException& error) {
        throw ChunkError(key, error);
    }
    // Cached only once fully populated, so a failed load leaves no half-read chunk behind and the
    // next call reads the text again.
    Cache(key, chunk);
    return chunk;
}

std::shared_ptr<DataChunk> DataStorage::SafeLoadChunkCore(const std::string& key, ChunkFactory create,
                                                          bool& isNew) {
    if (HasChunk(key)) {
        // Set before loading, because an existing chunk that fails to load is still not a new one;
        // the error goes to the caller instead of being replaced by defaults.
        isNew = false;
        return LoadChunkCore(key, create);
    }
    std::shared_ptr<DataChunk> chunk = create();
    chunk->InitializeDefaults();
    // The new chunk lives only in memory until SaveChunk or SaveAll writes it. A second call finds
    // it here and reports isNew as false.
    Cache(key, chunk);
    isNew = true;
    return chunk;
}

void DataStorage::CacheChunk(std::shared_ptr<DataChunk> chunk) {
    if (!chunk) {
        throw ArgumentNullException("CacheChunk needs a chunk");
    }
    // The key has to be taken before the chunk is moved into the cache.
    const std::string key = chunk->ContractKey();
    ValidateChunkKey(key);
    Cache(key, std::move(chunk));
}

void DataStorage::SaveChunk(std::shared_ptr<DataChunk> chunk) {
    // Rejects a null chunk and a bad key before WriteChunk dereferences the pointer. If the write
    // then fails, the chunk stays cached.
    CacheChunk(chunk);
    WriteChunk(*chunk);
}

void DataStorage::Serialize(const std::string& key, const DataChunk& chunk) {
    // The buffer is reused between chunks, and clearing it first also drops what a failed
    // serialization left there.
    writeBuffer_.clear();
    Json::Writer writer(writeBuffer_, serializerSettings_->With(Json::Formatting::Indented));
    // The callback gets its context as a plain pointer, here the key, which outlives the local
    // writer. The const_cast only fits that parameter type; the callback reads the key as const
    // again.
    writer.OnNonFinite(
        [](void* where, const Json::Writer::NonFiniteValue& value) {
            const auto& chunkKey = *static_cast<const std::string*>(where);
            Engine::Debug::LogWarning("Chunk \"" + chunkKey + "\": " +
                                      (value.record.empty() ? std::string() : value.record + ".") +
                                      std::string(value.member) + " is " +
                                      (std::isnan(value.value) ? "NaN" : "infinite") +
                                      ", saved as null: it reads back as the constructor's value");
        },
        const_cast<std::string*>(&key));
    writer.Object(chunk);
}

void DataStorage::WriteChunk(const DataChunk& chunk) {
    const std::string key = chunk.ContractKey();
    Serialize(key, chunk);
    persistence_->SaveChunk(key, writeBuffer_);
}

void DataStorage::SaveAll() {
    // Each chunk goes under the key it is cached under (the key it was loaded from), whatever its
    // data says now: a stage state naming another stage must not overwrite that stage's file. A
    // chunk that cannot be written is reported and skipped, so that the others are still saved.
    const auto report = [](const std::string& key, const std::exception& error) {
        Engine::Debug::LogError("Chunk \"" + key + "\" was not saved: " + error.what());
    };
    // Outside the try below: if the batch cannot be opened, nothing can be saved and the error
    // goes to the caller.
    const auto batch = persistence_->BeginSave();
    for (const auto& [key, chunk] : chunks_) {
        try {
            Serialize(key, *chunk);
            // The next chunk overwrites writeBuffer_, so the batch must be done with the text when
            // Save returns.
            batch->Save(key, writeBuffer_);
        } catch (const std::exception& error) {
            report(key, error);
        }
    }
    // Writes finished only here are reported the same way.
    batch->Commit(report);
}

std::shared_ptr<Snapshot> DataStorage::TakeSnapshot(bool withCacheSave) {
    if (withCacheSave) {
        // SaveAll logs a chunk that fails to serialize and goes on, so the snapshot then shows
        // that chunk's previously stored text, if there is one.
        SaveAll();
    }
    std::vector<Snapshot::Entry> entries;
    for (auto& [folder, chunks] : persistence_->GetChunks()) {
        // The empty folder name stands for the root, whose chunks become top-level entries. Keys
        // "a" and "stage/b" give {"a": {...}, "stage": {"isDirectory": true, "b": {...}}}.
        if (folder.empty()) {
            for (auto& [name, text] : chunks) {
                entries.push_back(Snapshot::Entry{name, ParseChunkObject(name, text)});
            }
            continue;
        }
        Json::OrderedJson directory = Json::OrderedJson::object();
        directory[isDirectoryFlag] = true;
        for (auto& [name, text] : chunks) {
            directory.emplace(name, ParseChunkObject(folder + "/" + name, text));
        }
        entries.push_back(Snapshot::Entry{folder, std::move(directory)});
    }
    return SnapshotUtils::ToSnapshot(std::move(entries), *serializerSettings_);
}

std::string DataStorage::TakeSnapshotJson(bool withCacheSave, bool useFormatting) {
    return TakeSnapshot(withCacheSave)
        ->ToJson(useFormatting ? Json::Formatting::Indented : Json::Formatting::None);
}

void DataStorage::ApplySnapshotJson(std::string_view snapshot) {
    // Read whole before anything changes.
    ApplySnapshot(*Snapshot::Create(snapshot, *serializerSettings_));
}

void DataStorage::ApplySnapshot(const Snapshot& snapshot) {
    // Every chunk is checked before anything is written: a file that is not a JSON object (an
    // empty one for null, a number, a string) would make every later snapshot fail.
    const auto requireObject = [](const Json::OrderedJson& value, const std::string& path) {
        if (!value.is_object()) {
            throw Json::JsonException(std::string("A chunk must be a JSON object, found ") + value.type_name(),
                                      path);
        }
    };
    // The first pass collects keys with empty texts and the second fills them in, so no text is
    // produced until all shapes and keys have been checked.
    ChunkTexts files;
    for (const auto& [key, value] : snapshot.Entries().get_ref<const Json::OrderedJson::object_t&>()) {
        requireObject(value, "/" + key);
        // The marker's presence alone makes an entry a folder; its value is not looked at.
        if (value.contains(isDirectoryFlag)) {
            for (const auto& [name, member] : value.get_ref<const Json::OrderedJson::object_t&>()) {
                if (name != isDirectoryFlag) {
                    requireObject(member, "/" + key + "/" + name);
                    files.emplace_back(key + "/" + name, std::string());
                }
            }
        } else {
            files.emplace_back(key, std::string());
        }
    }
    // A hostile key fails the apply before anything is touched.
    for (const auto& file : files) {
        ValidateChunkKey(file.first);
    }
    // Walks `files` in step with the entries, so this pass must visit and skip exactly what the
    // first did. Entry "a" and folder "b" holding "c" and "d" fill positions 0, 1 and 2.
    std::size_t next = 0;
    for (const auto& [key, value] : snapshot.Entries().get_ref<const Json::OrderedJson::object_t&>()) {
        if (value.contains(isDirectoryFlag)) {
            for (const auto& [name, member] : value.get_ref<const Json::OrderedJson::object_t&>()) {
                if (name != isDirectoryFlag) {
                    files[next++].second = Json::Dump(member, Json::Formatting::Indented);
                }
            }
        } else {
            files[next++].second = Json::Dump(value, Json::Formatting::Indented);
        }
    }
    // Without this, later loads would return the old objects, and a SaveAll would write them over
    // the applied snapshot.
    ClearCache();
    persistence_->ReplaceChunks(files);
}

void DataStorage::ClearStorage() {
    // Storage goes first: if clearing it throws, the cached chunks are still there.
    persistence_->ClearChunks();
    ClearCache();
}

}  // namespace Kestrel
