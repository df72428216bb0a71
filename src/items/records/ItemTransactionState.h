#pragma once

#include <optional>
#include <string>

#include "items/records/ItemSourceType.h"
#include "platform/json/JsonFwd.h"

namespace Cobbleton::Items {

// An item transfer in flight, kept by the stage state until it lands.
struct ItemTransactionState {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string transactionId;
    std::string receiverId;
    std::string itemId;
    int count = 0;
    std::optional<std::string> originId;
    ItemSourceType type = ItemSourceType::ResourceContainer;
};

}  // namespace Cobbleton::Items
