/*
 * Compares the stored save version with the build's and records the build's version in the
 * storage.
 */
#include "core/storage/DataVersionController.h"

#include "core/storage/DataVersionChunk.h"

namespace Kestrel {

DataVersionController::DataVersionController(std::shared_ptr<IDataStorage> dataStorage,
                                             std::shared_ptr<const DataVersionSettings> versionSettings)
    : dataStorage_(std::move(dataStorage)), versionSettings_(std::move(versionSettings)) {}

bool DataVersionController::HasVersionUpdate() {
    // A save without a version chunk reports no update.
    if (!dataStorage_->HasChunk(DataVersionChunk::Key)) {
        return false;
    }
    auto chunk = dataStorage_->LoadChunk<DataVersionChunk>(DataVersionChunk::Key);
    // Compares plain text, so "5" and "5-rc1" differ, and a newer save counts too.
    return chunk->dataVersion != versionSettings_->dataVersion;
}

void DataVersionController::CommitDataVersion() {
    auto chunk = std::make_shared<DataVersionChunk>();
    chunk->dataVersion = versionSettings_->dataVersion;
    // Replaces the cached version chunk; it is written at the next SaveAll.
    dataStorage_->CacheChunk(chunk);
}

}  // namespace Kestrel
