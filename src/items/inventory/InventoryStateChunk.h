#pragma once

#include <memory>
#include <string>

#include "core/storage/DataChunk.h"
#include "platform/base/OrderedDictionary.h"

namespace Cobbleton::Items {

struct InventoryObjectState {
    InventoryObjectState() = default;
    explicit InventoryObjectState(int count) : count(count) {}

    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    int count = 0;
};

// The saved inventory: every held item's count (never 0), in the order the items came.
struct InventoryState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    // True until the start items have been granted once.
    bool isCleanStart = true;
    Kestrel::OrderedDictionary<std::string, InventoryObjectState> saveData;
};

// The chunk "inventory-state".
class InventoryStateChunk final : public Kestrel::DataChunk {
public:
    static constexpr const char* Key = "inventory-state";

    std::string ContractKey() const override { return Key; }
    void InitializeDefaults() override;
    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::shared_ptr<InventoryState> inventoryState = std::make_shared<InventoryState>();
};

}  // namespace Cobbleton::Items
