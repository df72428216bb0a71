#pragma once

#include <memory>
#include <string>

#include "items/inventory/InventoryStateChunk.h"
#include "platform/di/Inject.h"

namespace Kestrel {
class IDataStorage;
}

namespace Cobbleton::Items {

// Owns the cached chunk "inventory-state".
class IInventoryStateRepository {
public:
    virtual ~IInventoryStateRepository() = default;
    // The cached chunk's state (fetched, or made and saved at once, on first use).
    virtual Items::InventoryState& InventoryState() = 0;
    // A count of 0 removes the id; only the cached chunk changes.
    virtual void CommitChange(const std::string& itemId, int count) = 0;
};

class InventoryStateRepository final : public IInventoryStateRepository {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Kestrel::IDataStorage>>;
    explicit InventoryStateRepository(std::shared_ptr<Kestrel::IDataStorage> dataStorage);

    Items::InventoryState& InventoryState() override;
    void CommitChange(const std::string& itemId, int count) override;

private:
    InventoryStateChunk& Chunk();

    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    std::shared_ptr<InventoryStateChunk> chunk;
};

}  // namespace Cobbleton::Items
