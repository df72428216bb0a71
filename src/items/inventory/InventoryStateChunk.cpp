/*
 * Saves and restores the inventory as nested JSON objects. The names used in each WriteJson must
 * match those in its ReadJson, or saved values are lost on load. InventoryStateRepository
 * dereferences the state without a check, so both ways of filling the chunk leave it non-null.
 */
#include "items/inventory/InventoryStateChunk.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Items {

void InventoryObjectState::WriteJson(Kestrel::Json::Writer& writer) const { writer("count", count); }

void InventoryObjectState::ReadJson(const Kestrel::Json::Reader& reader) { reader("count", count); }

void InventoryState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("isCleanStart", isCleanStart);
    writer("saveData", saveData);
}

void InventoryState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("isCleanStart", isCleanStart);
    reader("saveData", saveData);
}

void InventoryStateChunk::InitializeDefaults() { inventoryState = std::make_shared<InventoryState>(); }

void InventoryStateChunk::WriteJson(Kestrel::Json::Writer& writer) const { writer("inventoryState", inventoryState); }

void InventoryStateChunk::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("inventoryState", inventoryState);
    // A null state is replaced by a fresh one, which counts as a clean start.
    if (!inventoryState) {
        inventoryState = std::make_shared<InventoryState>();
    }
}

}  // namespace Cobbleton::Items
