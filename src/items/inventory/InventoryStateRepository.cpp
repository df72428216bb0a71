/*
 * Gives access to one inventory chunk, loaded from storage on first use and kept from then on.
 */
#include "items/inventory/InventoryStateRepository.h"

#include <utility>

#include "core/storage/IDataStorage.h"

namespace Cobbleton::Items {

InventoryStateRepository::InventoryStateRepository(std::shared_ptr<Kestrel::IDataStorage> dataStorage)
    : dataStorage(std::move(dataStorage)) {}

InventoryStateChunk& InventoryStateRepository::Chunk() {
    if (!chunk) {
        if (dataStorage->HasChunk(InventoryStateChunk::Key)) {
            chunk = dataStorage->LoadChunk<InventoryStateChunk>(InventoryStateChunk::Key);
        } else {
            chunk = std::make_shared<InventoryStateChunk>();
            chunk->InitializeDefaults();
            // Storage and this repository share the same chunk object.
            dataStorage->SaveChunk(chunk);
        }
    }
    return *chunk;
}

Items::InventoryState& InventoryStateRepository::InventoryState() { return *Chunk().inventoryState; }

// The count is the new total, not a difference: 5 committed over a saved 3 leaves 5. Nothing here
// asks storage to save the change.
void InventoryStateRepository::CommitChange(const std::string& itemId, int count) {
    auto& saveData = InventoryState().saveData;
    if (count == 0) {
        saveData.erase(itemId);
    } else {
        saveData.insert_or_assign(itemId, InventoryObjectState(count));
    }
}

}  // namespace Cobbleton::Items
