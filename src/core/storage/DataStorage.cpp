#include "core/storage/DataStorage.h"

#include "core/storage/ChunkKey.h"
#include "core/storage/Snapshot.h"
#include "platform/json/Json.h"

namespace Kestrel {

namespace {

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
    if (!persistence_ || !serializerSettings_) {
        throw ArgumentNullException("DataStorage needs a persistence and serializer settings");
    }
}

std::shared_ptr<DataChunk>* DataStorage::Cached(const std::string& key) {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : &chunks_[found->second].second;
}

void DataStorage::Cache(const std::string& key, std::shared_ptr<DataChunk> chunk) {
    if (auto* cached = Cached(key)) {
        *cached = std::move(chunk);
        return;
    }
    index_.emplace(key, chunks_.size());
    chunks_.emplace_back(key, std::move(chunk));
}

void DataStorage::ClearCache() {
    chunks_.clear();
    index_.clear();
}

bool DataStorage::HasChunk(const std::string& key) {
    ValidateChunkKey(key);
    return Cached(key) != nullptr || persistence_->ChunkExists(key);
}

std::shared_ptr<DataChunk> DataStorage::LoadChunkCore(const std::string& key, ChunkFactory create) {
    ValidateChunkKey(key);
    if (auto* cached = Cached(key)) {
        return *cached;
    }
    const std::string text = persistence_->LoadChunk(key);
    std::shared_ptr<DataChunk> chunk = create();
    try {
        const Json::OrderedJson document = Json::Parse(text);
        const Json::Reader::ErrorHandler offerToChunk = [&chunk](const Json::JsonException& error) {
            return chunk->HandleSerializationError(error);
        };
        Json::Reader(document, *serializerSettings_).WithErrorHandler(offerToChunk).Populate(*chunk);
    } catch (const Json::JsonException& error) {
        throw ChunkError(key, error);
    }
    Cache(key, chunk);
    return chunk;
}

std::shared_ptr<DataChunk> DataStorage::SafeLoadChunkCore(const std::string& key, ChunkFactory create,
                                                          bool& isNew) {
    if (HasChunk(key)) {
        isNew = false;
        return LoadChunkCore(key, create);
    }
    std::shared_ptr<DataChunk> chunk = create();
    chunk->InitializeDefaults();
    Cache(key, chunk);
    isNew = true;
    return chunk;
}

void DataStorage::CacheChunk(std::shared_ptr<DataChunk> chunk) {
    if (!chunk) {
        throw ArgumentNullException("CacheChunk needs a chunk");
    }
    const std::string key = chunk->ContractKey();
    ValidateChunkKey(key);
    Cache(key, std::move(chunk));
}

void DataStorage::SaveChunk(std::shared_ptr<DataChunk> chunk) {
    CacheChunk(chunk);
    WriteChunk(*chunk);
}

void DataStorage::WriteChunk(const DataChunk& chunk) {
    // Written under the chunk's own key, whatever key it is cached under.
    const std::string key = chunk.ContractKey();
    writeBuffer_.clear();
    Json::Writer writer(writeBuffer_, serializerSettings_->With(Json::Formatting::Indented));
    writer.Object(chunk);
    persistence_->SaveChunk(key, writeBuffer_);
}

void DataStorage::SaveAll() {
    for (const auto& [key, chunk] : chunks_) {
        WriteChunk(*chunk);
    }
}

std::shared_ptr<Snapshot> DataStorage::TakeSnapshot(bool withCacheSave) {
    if (withCacheSave) {
        SaveAll();
    }
    std::vector<Snapshot::Entry> entries;
    for (auto& [folder, chunks] : persistence_->GetChunks()) {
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
    ChunkTexts files;
    for (const auto& [key, value] : snapshot.Entries().get_ref<const Json::OrderedJson::object_t&>()) {
        if (value.is_null()) {
            files.emplace_back(key, std::string());
        } else if (value.is_object() && value.contains(isDirectoryFlag)) {
            for (const auto& [name, member] : value.get_ref<const Json::OrderedJson::object_t&>()) {
                if (name != isDirectoryFlag) {
                    files.emplace_back(key + "/" + name, Json::Dump(member, Json::Formatting::Indented));
                }
            }
        } else {
            files.emplace_back(key, Json::Dump(value, Json::Formatting::Indented));
        }
    }
    // A hostile key fails the apply before anything is touched.
    for (const auto& file : files) {
        ValidateChunkKey(file.first);
    }
    ClearCache();
    persistence_->ReplaceChunks(files);
}

void DataStorage::ClearStorage() {
    persistence_->ClearChunks();
    ClearCache();
}

}  // namespace Kestrel
